"""The actions drive the game as a person's pad would: directions in the
agent's own frame, sticky sprint, taps for a pass or a shot, raw sticks and
buttons, a pad for every player, and the computer's turn."""
import numpy as np
import pytest

import football

A = football.ACTIONS.index
HEAD, SLOT = 12, 11


def player(obs, team, slot):
    """present, x, z, facing x, facing z, velocity x, velocity z, stamina, able, selected, has the ball"""
    start = HEAD + (team * 11 + slot) * SLOT
    return obs[start:start + SLOT]


def play(env, action, steps):
    for _ in range(steps):
        obs, *_ = env.step(action)
    return obs


@pytest.mark.parametrize("team", ["Team_A", "Team_B"])
@pytest.mark.parametrize("direction, heading", [("right", (1, 0)), ("top", (0, 1)), ("bottom_left", (-1, -1))])
def test_a_direction_runs_the_player_that_way_in_his_sides_frame(make, team, direction, heading):
    env = make("DrillEmptyGoal", team=team, seed=1)
    obs, _ = env.reset()
    start = player(obs, 0, 9)[1:3].copy() if team == "Team_A" else None
    if team == "Team_B":
        # Team_B has nobody in this drill: it drives nothing, and sees Team_A as its opponents.
        assert player(obs, 1, 9)[0] == 1.0 and player(obs, 0, 9)[0] == 0.0
        return
    obs = play(env, A(direction), 20)
    moved = player(obs, 0, 9)[1:3] - start
    want = np.array(heading, np.float32) / np.linalg.norm(heading)
    assert np.dot(moved, want) / np.linalg.norm(moved) > 0.95
    assert np.linalg.norm(moved) > 6.0  # about 6 m/s


def test_team_b_sees_the_pitch_turned_half_a_circle(make):
    env = make("DrillThreeOnOneWithKeeper", team="both", seed=5)
    env.reset()
    obs = play(env, np.array([A("top_right"), A("left")]), 8)
    a, b = obs
    # The ball and everybody in Team_B's view are Team_A's turned about the centre spot.
    np.testing.assert_allclose(b[[0, 2]], -a[[0, 2]])
    np.testing.assert_allclose(b[1], a[1])
    for slot in range(11):
        pa, pb = player(a, 0, slot), player(b, 1, slot)
        np.testing.assert_allclose(pb[[1, 2, 3, 4, 5, 6]], -pa[[1, 2, 3, 4, 5, 6]])
        np.testing.assert_array_equal(pb[[0, 7, 8, 9, 10]], pa[[0, 7, 8, 9, 10]])
    assert a[9:11].tolist() == b[10:8:-1].tolist()


def test_sprint_is_sticky_and_costs_stamina_until_released(make):
    env = make("DrillEmptyGoal", seed=2)
    env.reset()
    env.step(A("right"))
    run = play(env, A("idle"), 10)
    env.step(A("sprint"))
    sprint = play(env, A("idle"), 10)
    released = env.step(A("release_sprint"))[0]
    released = play(env, A("idle"), 10)
    speed = lambda o: np.linalg.norm(player(o, 0, 9)[5:7])  # noqa: E731
    assert speed(sprint) > 1.25 * speed(run)
    assert player(sprint, 0, 9)[7] < player(run, 0, 9)[7]
    assert speed(released) < 1.1 * speed(run)


def test_a_pass_reaches_the_mate_it_aims_at(make):
    env = make("DrillPassAndShootWithKeeper", seed=3)
    obs, _ = env.reset()
    # A_9 turns toward A_10 (across, to +z), then passes.
    env.step(A("top"))
    play(env, A("idle"), 4)
    _, _, _, _, info = env.step(A("short_pass"))
    events = list(info["events"])
    for _ in range(30):
        _, _, terminated, truncated, info = env.step(A("stop_moving"))
        events += info["events"]
        if terminated or truncated:
            break
    kinds = [(e["type"], e["player"]) for e in events]
    assert ("pass", "A_9") in kinds
    assert kinds.index(("pass", "A_9")) < kinds.index(("possession", "A_10"))


def test_a_raw_action_is_the_stick_and_the_buttons(make):
    env = make("DrillEmptyGoalClose", seed=4, action="raw")
    obs, _ = env.reset()
    stick_right = np.zeros(football.RAW_SIZE, np.float32)
    stick_right[0] = 1.0
    start = player(obs, 0, 9)[1]
    obs = play(env, stick_right, 10)
    assert player(obs, 0, 9)[1] > start + 2.0
    kick = np.zeros(football.RAW_SIZE, np.float32)
    kick[2 + football.RAW_BUTTONS.index("B")] = 1.0
    env.step(kick)  # held for a step, then let go: the kick
    _, reward, terminated, _, info = env.step(np.zeros(football.RAW_SIZE, np.float32))
    for _ in range(30):
        if terminated:
            break
        _, reward, terminated, _, info = env.step(np.zeros(football.RAW_SIZE, np.float32))
    assert info["outcome"] == "goal" and reward == 1.0


def test_control_all_drives_each_player_on_his_own_pad(make):
    env = make("DrillThreeOnOneWithKeeper", control="all", seed=6)
    obs, _ = env.reset()
    assert env.controlled_players == ("A_8", "A_9", "A_10")
    before = [player(obs, 0, s)[1:3].copy() for s in (8, 9, 10)]
    # A_8 runs up, A_9 stays, A_10 runs down the pitch.
    obs = play(env, np.array([A("top"), A("stop_moving"), A("left")]), 11)
    after = [player(obs, 0, s)[1:3] for s in (8, 9, 10)]
    assert after[0][1] - before[0][1] > 3.0
    assert np.linalg.norm(after[1] - before[1]) < 0.5
    assert before[2][0] - after[2][0] > 3.0


def test_the_computer_plays_whom_the_agent_drives_for_a_step(make):
    # The computer's A_9 runs with the ball at the goal; the agent's stands.
    env = make("DrillEmptyGoal", seed=7)
    obs, _ = env.reset()
    start = player(obs, 0, 9)[1]
    obs = play(env, A("stop_moving"), 10)
    assert abs(player(obs, 0, 9)[1] - start) < 1.0
    labels = []
    for _ in range(10):
        obs, _, _, _, info = env.step(football.COMPUTER)
        labels.append(football.ACTIONS[info["computer_action"]])
    assert player(obs, 0, 9)[1] > start + 3.0
    # What the computer did, in the action set (for imitation): he ran at the goal, toward +x.
    assert set(labels) <= {"right", "top_right", "bottom_right", "sprint", "stop_moving", "shot"}
    assert labels.count("right") + labels.count("top_right") + labels.count("bottom_right") >= 5
    # And the agent has him back at once.
    x = player(obs, 0, 9)[1]
    obs, _, _, _, info = env.step(A("stop_moving"))
    assert "computer_action" not in info
    obs = play(env, A("stop_moving"), 9)
    assert abs(player(obs, 0, 9)[1] - x) < 2.0
    assert football.computer_policy(env) == football.COMPUTER


def test_the_computer_policy_fits_every_discrete_action_space(make):
    env = make("DrillRunToScore", control="all", team="both", seed=1)
    action = football.computer_policy(env)
    assert env.action_space.contains(action) and set(action.tolist()) == {football.COMPUTER}
    env.close()
    raw = make("DrillRunToScore", action="raw", seed=1)
    with pytest.raises(ValueError, match="computer_policy: the computer's action is a discrete one"):
        football.computer_policy(raw)
