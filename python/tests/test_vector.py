"""VectorEnv: n environments on a pool of threads are n single environments,
bit for bit, auto-reset included; several environments live in one process."""
import numpy as np
import pytest

import football

SCENARIO = "DrillThreeOnOneWithKeeper"


def actions_for(steps, shape, seed):
    rng = np.random.default_rng(seed)
    return [rng.integers(0, len(football.ACTIONS) - 1, size=shape) for _ in range(steps)]


def alone(seed, actions, **kwargs):
    """One environment's observations, rewards and ends for `actions`, its episodes going on by
    `stride` seeds as a VectorEnv's do."""
    stride = kwargs.pop("stride")
    with football.Env(SCENARIO, seed=seed, **kwargs) as env:
        obs, _ = env.reset()
        seen, rewards, ends, finals = [obs], [], [], []
        for a in actions:
            obs, reward, terminated, truncated, _ = env.step(a)
            rewards.append(reward)
            ends.append((terminated, truncated))
            if terminated or truncated:
                finals.append(obs)
                obs, _ = env.reset(seed=env.episode_seed + stride)
            seen.append(obs)
    return seen, rewards, ends, finals


@pytest.mark.parametrize("threads", [1, 3])
def test_a_vector_of_environments_is_so_many_alone(threads):
    n, steps = 3, 150
    seeds = [21, 35, 8]
    with football.VectorEnv(n, threads=threads, scenario=SCENARIO, control="all") as envs:
        assert envs.action_space.shape == (n, 3) and envs.observation_space.shape == (n, football.VECTOR_SIZE)
        obs, info = envs.reset(seed=seeds)
        assert info["seed"].tolist() == seeds
        per_env = [actions_for(steps, (3,), 100 + i) for i in range(n)]
        seen, rewards, ends, finals = [[o] for o in obs], [[] for _ in range(n)], [[] for _ in range(n)], \
            [[] for _ in range(n)]
        for t in range(steps):
            obs, reward, terminated, truncated, info = envs.step(np.stack([per_env[i][t] for i in range(n)]))
            for i in range(n):
                seen[i].append(obs[i])
                rewards[i].append(reward[i])
                ends[i].append((bool(terminated[i]), bool(truncated[i])))
                if info["_final_observation"][i]:
                    finals[i].append(info["final_observation"][i])
    assert any(len(f) for f in finals)  # some episodes ended and started again
    for i in range(n):
        expected = alone(seeds[i], per_env[i], control="all", stride=n)
        assert [o.tobytes() for o in seen[i]] == [o.tobytes() for o in expected[0]]
        assert rewards[i] == expected[1] and ends[i] == expected[2]
        assert [o.tobytes() for o in finals[i]] == [o.tobytes() for o in expected[3]]


def test_environments_in_one_process_do_not_meet(make):
    # Two open at once, stepped in turn: each plays as it would alone.
    first, second = make(SCENARIO, seed=4), make("DrillRunToScore", seed=5)
    first.reset()
    second.reset()
    for t in range(12):
        a, *_ = first.step(t % 9)
        b, *_ = second.step((t * 5) % 9)
    hashes = first.position_hash(), second.position_hash()
    first.close()
    second.close()
    for scenario, seed, action, h in [(SCENARIO, 4, lambda t: t % 9, hashes[0]),
                                      ("DrillRunToScore", 5, lambda t: (t * 5) % 9, hashes[1])]:
        with football.Env(scenario, seed=seed) as env:
            env.reset()
            for t in range(12):
                env.step(action(t))
            assert env.position_hash() == h


def test_seeds_go_on_by_n_and_are_refused_when_wrong():
    with football.VectorEnv(2, scenario="DrillEmptyGoalClose", seed=10) as envs:
        assert envs.reset()[1]["seed"].tolist() == [10, 11]
        assert envs.reset()[1]["seed"].tolist() == [12, 13]
        assert envs.reset(seed=3)[1]["seed"].tolist() == [3, 4]
        with pytest.raises(ValueError, match="seed: 3 seeds for 2 environments"):
            envs.reset(seed=[1, 2, 3])
        with pytest.raises(ValueError, match=r"action: wrong shape \(3,\); expected \(2,\)"):
            envs.step(np.zeros(3, np.int64))
        with pytest.raises(ValueError, match="action: 20 is out of range"):
            envs.step(np.array([1, 20]))
        assert football.computer_policy(envs).tolist() == [football.COMPUTER] * 2
    with pytest.raises(ValueError, match="threads: 3 is not a whole number from 1 to 2"):
        football.VectorEnv(2, threads=3, scenario="DrillEmptyGoalClose")


def test_pictures_on_threads_are_the_pictures_alone():
    kwargs = dict(scenario="DrillEmptyGoalClose", observation="pixels", pixels_size=(48, 27))
    try:
        envs = football.VectorEnv(2, threads=2, seed=6, **kwargs)
    except RuntimeError as e:
        if "nothing can be drawn here" in str(e):
            pytest.skip(str(e))
        raise
    with envs:
        envs.reset()
        for _ in range(5):
            pictures, *_ = envs.step(np.array([football.ACTIONS.index("right")] * 2))
    for i in range(2):
        with football.Env(seed=6 + i, **kwargs) as env:
            env.reset()
            for _ in range(5):
                alone_picture, *_ = env.step(football.ACTIONS.index("right"))
        assert pictures[i].tobytes() == alone_picture.tobytes()
