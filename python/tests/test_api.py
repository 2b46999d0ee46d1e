"""The environment's interface: Gymnasium's shape, the spaces of every kind of
observation and action, and the scenarios."""
import os
import subprocess
import sys
import types

import numpy as np
import pytest

import football
from football import spaces

DRILLS = ["DrillCounterAttack", "DrillEmptyGoal", "DrillEmptyGoalClose", "DrillPassAndShootWithKeeper",
          "DrillRunToScore", "DrillRunToScoreWithKeeper", "DrillThreeOnOneWithKeeper"]


def test_a_fresh_import_reaches_the_modules_and_names_on_first_use():
    # The package loads its modules lazily; `football.env` must still be there
    # for code written when it loaded them at once.
    code = "import football; assert football.env.Env is football.Env; assert football.vector.VectorEnv"
    env = dict(os.environ, PYTHONPATH=os.path.dirname(os.path.dirname(football.__file__)))
    subprocess.run([sys.executable, "-c", code], check=True, env=env, timeout=60)


def test_scenarios_are_the_match_then_the_drills():
    assert football.scenarios() == ["MathController"] + DRILLS


@pytest.mark.parametrize("arguments, action_shape, observation_shape", [
    ({}, (), (football.VECTOR_SIZE,)),
    ({"team": "both"}, (2,), (2, football.VECTOR_SIZE)),
    ({"control": "all"}, (11,), (football.VECTOR_SIZE,)),
    ({"control": "all", "team": "both", "scenario": "DrillRunToScore"}, (6,), (2, football.VECTOR_SIZE)),
    ({"action": "raw"}, (football.RAW_SIZE,), (football.VECTOR_SIZE,)),
    ({"action": "raw", "team": "both"}, (2, football.RAW_SIZE), (2, football.VECTOR_SIZE)),
    ({"observation": "minimap"}, (), football.MINIMAP_SHAPE),
    ({"observation": "minimap", "team": "both"}, (2,), (2,) + football.MINIMAP_SHAPE),
])
def test_spaces_fit_what_reset_and_step_give(make, arguments, action_shape, observation_shape):
    env = make(seed=1, **arguments)
    assert env.action_space.shape == action_shape
    assert env.observation_space.shape == observation_shape
    obs, info = env.reset()
    assert env.observation_space.contains(obs)
    assert set(info) >= {"score", "game_seconds", "frames", "events", "seed"}
    env.action_space.seed(3)
    action = env.action_space.sample()
    assert env.action_space.contains(action)
    obs, reward, terminated, truncated, info = env.step(action)
    assert env.observation_space.contains(obs)
    assert isinstance(terminated, bool) and isinstance(truncated, bool)
    if len(env.agents) == 1:
        assert isinstance(reward, float)
    else:
        assert np.asarray(reward).shape == (2,)
    assert info["frames"] == 1 + env.frame_skip
    assert info["game_seconds"] == pytest.approx(env.frame_skip / 60.0 + 1 / 60.0)


def test_discrete_actions_are_the_documented_table(make):
    env = make("DrillEmptyGoalClose", seed=1)
    assert env.action_space == spaces.Discrete(18)
    assert football.ACTIONS == ("idle", "left", "top_left", "top", "top_right", "right", "bottom_right", "bottom",
                                "bottom_left", "stop_moving", "short_pass", "shot", "sprint", "release_sprint",
                                "slide", "strafe", "release_strafe", "computer")
    assert football.ACTIONS[football.COMPUTER] == "computer"


def test_dict_observation_holds_the_vector_by_name(make):
    with football.Env("DrillThreeOnOneWithKeeper", seed=4) as vector_env:
        vector_env.reset()
        for _ in range(10):
            vector, *_ = vector_env.step(football.COMPUTER)
    env = make("DrillThreeOnOneWithKeeper", seed=4, observation="dict")
    env.reset()
    for _ in range(10):
        named, *_ = env.step(football.COMPUTER)
    assert env.observation_space.contains(named)
    head, slot = 12, football.SLOTS
    np.testing.assert_array_equal(named["ball_position"], vector[0:3])
    np.testing.assert_array_equal(named["ball_velocity"], vector[3:6])
    assert named["score"].tolist() == vector[9:11].tolist()
    assert named["time_left"] == vector[11]
    for k, side in enumerate(("team_", "opponents_")):
        block = vector[head + k * slot * 11: head + (k + 1) * slot * 11].reshape(slot, 11)
        np.testing.assert_array_equal(named[side + "present"], block[:, 0])
        np.testing.assert_array_equal(named[side + "position"], block[:, 1:3])
        np.testing.assert_array_equal(named[side + "facing"], block[:, 3:5])
        np.testing.assert_array_equal(named[side + "velocity"], block[:, 5:7])
        np.testing.assert_array_equal(named[side + "stamina"], block[:, 7])
        np.testing.assert_array_equal(named[side + "able"], block[:, 8])
        selected = np.flatnonzero(block[:, 9])
        assert named[side + "selected"] == (selected[0] if len(selected) else -1)
    owner = {(0, 0): 0, (1, 0): 1, (0, 1): 2}[(int(vector[7]), int(vector[8]))]
    assert named["ball_owner_team"] == owner


def test_context_manager_and_close_free_the_environment():
    with football.Env("DrillEmptyGoalClose", seed=1) as env:
        env.reset()
    with pytest.raises(RuntimeError, match="closed"):
        env.step(0)
    # The process may open another once the first is closed.
    football.Env("DrillEmptyGoalClose", seed=1).close()


def test_render_gives_the_camera_picture_only_in_rgb_array_mode(make):
    env = make("DrillEmptyGoalClose", seed=1)
    assert env.render() is None


def test_registers_every_scenario_with_gymnasium():
    registered = {}
    fake = types.SimpleNamespace(registry=registered,
                                 register=lambda id, entry_point, kwargs: registered.__setitem__(id, (entry_point,
                                                                                                      kwargs)))
    assert football.register_with_gymnasium(fake)
    assert registered["football/MathController-v0"] == ("football.env:Env", {"scenario": "MathController"})
    assert sorted(registered) == sorted(f"football/{name}-v0" for name in football.scenarios())
    # Without Gymnasium nothing is registered and nothing fails.
    saved = sys.modules.get("gymnasium")
    sys.modules["gymnasium"] = None
    try:
        assert football.register_with_gymnasium() is False
    finally:
        if saved is None:
            del sys.modules["gymnasium"]
        else:
            sys.modules["gymnasium"] = saved


def test_minimap_marks_each_player_and_the_ball_where_they_stand(make):
    env = make("DrillThreeOnOneWithKeeper", seed=2, observation="minimap")
    minimap, _ = env.reset()
    height, width, planes = football.MINIMAP_SHAPE
    assert minimap.dtype == np.uint8 and planes == 4

    def cell(x, z):  # the agent's frame: x to the right, +z at the top
        return int((34.0 - z) / 68.0 * height), int((x + 52.5) / 105.0 * width)
    # Three attackers and two defenders, 2 x 2 cells each; the ball; the selected attacker.
    assert np.count_nonzero(minimap[:, :, 0]) == 3 * 4
    assert np.count_nonzero(minimap[:, :, 1]) == 2 * 4
    assert np.count_nonzero(minimap[:, :, 2]) == 4 and np.count_nonzero(minimap[:, :, 3]) == 4
    row, col = cell(51.5, 0.0)  # the keeper on his line
    assert minimap[row, col, 1] == 255
    env.close()
    # Team_B's minimap is Team_A's turned half a circle.
    both = make("DrillThreeOnOneWithKeeper", seed=2, observation="minimap", team="both")
    a, b = both.reset()[0]
    np.testing.assert_array_equal(np.count_nonzero(a[:, :, 0]), np.count_nonzero(b[:, :, 1]))


def test_pixels_are_the_match_cameras_picture(make):
    try:
        env = make("DrillEmptyGoalClose", seed=1, observation="pixels", pixels_size=(64, 36),
                   render_mode="rgb_array")
        picture, _ = env.reset()
    except RuntimeError as e:
        if "nothing can be drawn here" in str(e):
            pytest.skip(str(e))
        raise
    assert picture.shape == (36, 64, 3) and picture.dtype == np.uint8
    # Grass below the horizon, more green than red.
    lower = picture[24:].reshape(-1, 3).astype(int)
    assert (lower[:, 1] > lower[:, 0]).mean() > 0.8
    after, *_ = env.step(football.ACTIONS.index("right"))
    assert after.shape == picture.shape
    np.testing.assert_array_equal(env.render(), after)
