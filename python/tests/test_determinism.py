"""The same seed and the same actions give the same episode, bit for bit; the
computer's episode is the game's own headless match of that seed."""
import json
import subprocess

import numpy as np
import pytest

import football
from conftest import run_episode


def random_actions(seed):
    rng = np.random.default_rng(seed)

    def policy(env, obs):
        return rng.integers(0, len(football.ACTIONS) - 1, size=env.action_space.shape)
    return policy


def test_same_seed_and_actions_give_the_same_observations(make):
    env = make("DrillCounterAttack", seed=11, control="all")
    first, first_rewards, *_ = run_episode(env, random_actions(5))
    # Again, after another episode in between: nothing carries over.
    run_episode(env, random_actions(6), seed=12)
    again, again_rewards, *_ = run_episode(env, random_actions(5), seed=11)
    assert len(first) == len(again)
    for a, b in zip(first, again):
        assert a.tobytes() == b.tobytes()
    assert first_rewards == again_rewards
    other, *_ = run_episode(env, random_actions(5), seed=13)
    assert any(a.tobytes() != b.tobytes() for a, b in zip(first, other))


def test_seeds_without_a_seed_go_on_from_the_last(make):
    env = make("DrillEmptyGoal", seed=40)
    assert env.reset()[1]["seed"] == 40
    assert env.reset()[1]["seed"] == 41
    assert env.reset(seed=7)[1]["seed"] == 7
    assert env.reset()[1]["seed"] == 8


def test_the_computers_episode_is_the_headless_match(make, football_binary, tmp_path):
    # Frame for frame: one frame a step. The headless run counts game seconds,
    # so the second its goal picture stands still adds frames; the episode
    # plays as many, the picture played through alike. The first seed whose
    # half minute has one goal (which seed that is changes with the
    # computer's play).
    for seed in range(1, 100):
        report = subprocess.run([football_binary, "--headless", "--seed", str(seed), "--seconds", "30",
                                 "--data-dir", str(tmp_path), "--report", "-"],
                                check=True, capture_output=True, text=True).stdout
        expected = json.loads(report)
        if sum(expected["score"]) == 1:
            break
    else:
        pytest.fail("no seed of 1-99 has a goal in its first half minute")
    frames = expected["frames"]
    assert frames > 30 * 60, "the goal's picture stood still for some frames"
    env = make(seed=seed, frame_skip=1)
    _, info = env.reset()
    while info["frames"] < frames:
        _, _, _, _, info = env.step(football.computer_policy(env))
    assert info["frames"] == frames
    assert list(info["score"]) == expected["score"] and sum(expected["score"]) == 1
    assert env.position_hash() == expected["position_hash"]
