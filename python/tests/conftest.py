"""Fixtures of the environment's tests. One environment is open at a time in a
process, so every test closes what it opens (the `make` fixture does)."""
import os

import pytest

import football


@pytest.fixture
def make():
    """make(**arguments) -> an Env, closed when the test ends."""
    made = []

    def build(*args, **kwargs):
        env = football.Env(*args, **kwargs)
        made.append(env)
        return env

    yield build
    for env in made:
        env.close()


@pytest.fixture
def football_binary():
    path = os.environ.get("FOOTBALL_BINARY")
    if not path or not os.path.exists(path):
        pytest.skip("FOOTBALL_BINARY names no program (CTest sets it)")
    return path


def run_episode(env, policy, seed=None, limit=100000):
    """Plays one episode; returns (observations, rewards, the last step's terminated, truncated, info)."""
    obs, info = env.reset(seed=seed)
    observations, rewards = [obs], []
    for _ in range(limit):
        obs, reward, terminated, truncated, info = env.step(policy(env, obs))
        observations.append(obs)
        rewards.append(reward)
        if terminated or truncated:
            return observations, rewards, terminated, truncated, info
    raise AssertionError("the episode did not end")
