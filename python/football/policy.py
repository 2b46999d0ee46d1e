"""Baseline agents."""
import numpy as np

from .env import ACTIONS, COMPUTER


def computer_policy(env, observation=None):
    """The game's own computer players as an agent: the action that lets the computer play, for the
    coming step, the player(s) the agent drives, as it plays every player nobody drives (the
    selected player's behaviour, the ball carrier's, the off-ball one's). An episode played with
    it throughout is the game's own computer-against-computer match of that seed.

    `env` is an Env or a VectorEnv (the action then has its leading axis); `observation` is not
    needed (the game's computer sees the match itself) and is taken so that it can stand where a
    policy of observations stands."""
    del observation
    space = env.action_space
    if getattr(space, "n", None) == len(ACTIONS) and space.shape == ():
        return COMPUTER
    nvec = getattr(space, "nvec", None)
    if nvec is None:
        raise ValueError("computer_policy: the computer's action is a discrete one; this environment takes "
                         "raw actions (make it with action=\"discrete\")")
    return np.full(space.shape, COMPUTER, dtype=np.int64)


def random_policy(env, observation=None):
    """An agent that draws each action from the action space (the benchmark's)."""
    del observation
    return env.action_space.sample()
