"""Bad input is refused with a Python exception that names the argument and
what it takes; nothing crashes the interpreter, nothing half-made runs."""
import json
import shutil

import numpy as np
import pytest

import football


@pytest.mark.parametrize("arguments, message", [
    ({"scenario": "NoSuchDrill"}, r"scenario: unknown scenario \"NoSuchDrill\"; one of \"MathController\""),
    ({"scenario": "MainMenu"}, r"scenario: unknown scenario \"MainMenu\""),
    ({"scenario": 3}, r"scenario: 3 is not a scene name"),
    ({"team": "Team_C"}, r"team: unknown value 'Team_C'; one of 'Team_A', 'Team_B', 'both'"),
    ({"control": "some"}, r"control: unknown value 'some'; one of 'selected', 'all'"),
    ({"observation": "picture"}, r"observation: .*'vector', 'dict', 'minimap', 'pixels'"),
    ({"reward": "goals"}, r"reward: .*'scoring', 'checkpoints'"),
    ({"level": "expert"}, r"level: .*'easy', 'normal', 'hard'"),
    ({"action": "analog"}, r"action: .*'discrete', 'raw'"),
    ({"frame_skip": 0}, r"frame_skip: 0 is not a whole number from 1 to 600"),
    ({"frame_skip": 2.5}, r"frame_skip: 2.5 is not a whole number"),
    ({"frame_skip": True}, r"frame_skip: True is not a whole number"),
    ({"seed": -1}, r"seed: -1 is not a whole number from 0 to 18446744073709551615"),
    ({"seed": 2 ** 64}, r"seed: .* is not a whole number"),
    ({"pixels_size": (8, 8)}, r"pixels_size: 8 is not a whole number from 16 to 4096"),
    ({"pixels_size": 320}, r"pixels_size: 320 is not \(width, height\)"),
])
def test_arguments_are_refused_by_name(arguments, message):
    with pytest.raises(ValueError, match=message):
        football.Env(**{"scenario": "DrillEmptyGoalClose", **arguments})


@pytest.mark.parametrize("arguments, action, message", [
    ({}, 18, r"action: 18 is out of range; a discrete action is 0 to 17"),
    ({}, -1, r"action: -1 is out of range"),
    ({}, 2 ** 70, r"action: too large"),
    ({}, 1.0, r"action: discrete actions are integers, not dtype float64"),
    ({}, "shot", r"action: .*integers"),
    ({}, None, r"action: .*"),
    ({}, [1, 2], r"action: wrong shape \(2,\); expected \(\)"),
    ({"team": "both"}, 3, r"action: wrong shape \(\); expected \(2,\)"),
    ({"team": "both"}, [3, 18], r"action: 18 is out of range"),
    ({"control": "all", "scenario": "DrillThreeOnOneWithKeeper"}, [1, 2], r"expected \(3,\)"),
    ({"action": "raw"}, np.zeros(15), r"action: wrong shape \(15,\); expected \(16,\)"),
    ({"action": "raw"}, np.full(16, np.nan), r"action: a raw action holds NaN or infinity"),
    ({"action": "raw"}, np.full(16, np.inf), r"action: a raw action holds NaN or infinity"),
    ({"action": "raw"}, np.full(16, 2.0), r"action: a raw action's values are -1 to 1"),
    ({"action": "raw"}, np.array(["a"] * 16), r"action: a raw action is numbers"),
])
def test_actions_are_refused_by_shape_range_and_value(make, arguments, action, message):
    env = make(**{"scenario": "DrillEmptyGoalClose", "seed": 1, **arguments})
    env.reset()
    with pytest.raises(ValueError, match=message):
        env.step(action)
    # A refused action changed nothing: the episode goes on from where it stood.
    assert env.step(env.action_space.sample())[4]["frames"] == 1 + env.frame_skip


def test_step_after_the_end_needs_a_reset(make):
    env = make("DrillEmptyGoalClose", seed=1)
    env.reset()
    terminated = truncated = False
    while not (terminated or truncated):
        _, _, terminated, truncated, _ = env.step(football.ACTIONS.index("shot"))
    with pytest.raises(RuntimeError, match=r"step: the episode has ended; call reset\(\)"):
        env.step(0)
    env.reset()
    env.step(0)


def test_reset_refuses_bad_seeds_and_options(make):
    env = make("DrillEmptyGoalClose", seed=1)
    with pytest.raises(ValueError, match="seed: 'x' is not a whole number"):
        env.reset(seed="x")
    with pytest.raises(ValueError, match="options: unknown option"):
        env.reset(options={"players": 3})


def test_a_broken_scene_file_is_named_and_nothing_of_it_runs(tmp_path):
    assets = tmp_path / "assets"
    shutil.copytree(football.env._football.asset_root(), assets)
    scene = assets / "scenes" / "DrillEmptyGoalClose.json"
    data = json.loads(scene.read_text())
    data["objects"][0]["components"][0]["size"] = "wide"
    scene.write_text(json.dumps(data))
    with pytest.raises(RuntimeError, match=r"scenario \"DrillEmptyGoalClose\": the scene cannot be loaded:\n"
                                           r"(.|\n)*DrillEmptyGoalClose.json"):
        football.Env("DrillEmptyGoalClose", assets=assets)
    # The environment that failed holds nothing: another may open.
    football.Env("DrillEmptyGoal", assets=assets).close()
