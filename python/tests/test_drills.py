"""Each drill starts as its scene says and ends as documented: on a goal, when
the defenders take the ball (terminated), or when its time is up (truncated)."""
import numpy as np
import pytest

import football
from conftest import run_episode

HEAD, SLOT = 12, 11


def present(obs, team):
    block = obs[HEAD + team * 11 * SLOT: HEAD + (team + 1) * 11 * SLOT].reshape(11, SLOT)
    return {slot for slot in range(11) if block[slot, 0] == 1.0}


def owner(obs):
    for team in (0, 1):
        block = obs[HEAD + team * 11 * SLOT: HEAD + (team + 1) * 11 * SLOT].reshape(11, SLOT)
        for slot in range(11):
            if block[slot, 10] == 1.0:
                return team, slot
    return None


# scenario, Team_A's slots, Team_B's slots, who has the ball, seconds
DRILLS = [
    ("DrillEmptyGoalClose", {9}, set(), (0, 9), 15),
    ("DrillEmptyGoal", {9}, set(), (0, 9), 30),
    ("DrillRunToScore", {9}, {2, 3, 5, 6, 8}, (0, 9), 30),
    ("DrillRunToScoreWithKeeper", {9}, {0, 2, 3, 5, 6, 8}, (0, 9), 30),
    ("DrillPassAndShootWithKeeper", {9, 10}, {0, 2}, (0, 9), 20),
    ("DrillThreeOnOneWithKeeper", {8, 9, 10}, {0, 2}, (0, 9), 20),
    ("DrillCounterAttack", {7, 8, 9, 10}, {0, 2, 3, 6}, (0, 7), 40),
]


@pytest.mark.parametrize("scenario, attackers, defenders, has_ball, seconds", DRILLS)
def test_drill_starts_as_its_scene_says_and_ends_with_an_outcome(make, scenario, attackers, defenders, has_ball,
                                                                 seconds):
    env = make(scenario, seed=2)
    obs, _ = env.reset()
    assert present(obs, 0) == attackers and present(obs, 1) == defenders
    assert owner(obs) == has_ball
    assert obs[11] == pytest.approx(seconds - 1 / 60, abs=1e-4)
    observations, rewards, terminated, truncated, info = run_episode(env, football.computer_policy)
    assert info["outcome"] in ("goal", "conceded", "lost", "time_up")
    assert truncated == (info["outcome"] == "time_up") and terminated != truncated
    assert sum(rewards) == {"goal": 1.0, "conceded": -1.0}.get(info["outcome"], 0.0)
    assert info["game_seconds"] <= seconds + 1e-3
    with pytest.raises(RuntimeError, match="reset"):
        env.step(football.COMPUTER)


@pytest.mark.parametrize("scenario, actions, outcome, terminated, reward", [
    # A shot from 19 m into the empty goal.
    ("DrillEmptyGoalClose", ["shot"], "goal", True, 1.0),
    # Nobody to take the ball from a forward who stands still: the time runs out.
    ("DrillEmptyGoal", ["idle"], "time_up", False, 0.0),
    # Five defenders close in on him.
    ("DrillRunToScore", ["idle"], "lost", True, 0.0),
])
def test_drill_ends_on_a_goal_a_lost_ball_or_its_time(make, scenario, actions, outcome, terminated, reward):
    env = make(scenario, seed=3)
    plan = iter(actions)
    _, rewards, ended_terminated, ended_truncated, info = run_episode(
        env, lambda env, obs: football.ACTIONS.index(next(plan, "idle")))
    assert info["outcome"] == outcome
    assert (ended_terminated, ended_truncated) == (terminated, not terminated)
    assert sum(rewards) == reward
    if outcome == "time_up":
        assert env.observation_space.contains(np.zeros(football.VECTOR_SIZE, np.float32))


def test_a_drill_scored_through_its_checkpoints_pays_two(make):
    # From the centre spot toward the empty goal, sprinting, then a shot: every
    # checkpoint on the way, and those left, with the goal.
    env = make("DrillEmptyGoal", seed=1, reward="checkpoints")
    obs, _ = env.reset()
    total, rewards = 0.0, []
    for step in range(300):
        action = "sprint" if step == 0 else "right" if obs[0] < 38 else "shot"
        obs, reward, terminated, truncated, info = env.step(football.ACTIONS.index(action))
        rewards.append(reward)
        if terminated or truncated:
            break
    assert info["outcome"] == "goal"
    assert sum(rewards) == pytest.approx(2.0)
    assert rewards[-1] >= 1.0
    # Most checkpoints were paid as he ran, a tenth each.
    assert sum(r for r in rewards[:-1]) >= 0.5
