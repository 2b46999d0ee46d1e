"""football: the game's match as environments for learning agents.

    import football
    env = football.Env("DrillEmptyGoalClose")
    obs, info = env.reset(seed=1)
    obs, reward, terminated, truncated, info = env.step(football.ACTIONS.index("shot"))

Env follows Gymnasium's interface (reset, step, action_space, observation_space, close)
without needing it; with Gymnasium installed the scenarios are registered as
"football/<scenario>-v0". docs/python.md documents the arguments, the actions and the
observations.
"""
from .env import (ACTIONS, COMPUTER, MINIMAP_SHAPE, RAW_BUTTONS, RAW_SIZE, SLOTS, VECTOR_SIZE, Env,
                  scenarios)
from .policy import computer_policy, random_policy
from .vector import VectorEnv
from ._registration import register_with_gymnasium

__all__ = ["ACTIONS", "COMPUTER", "MINIMAP_SHAPE", "RAW_BUTTONS", "RAW_SIZE", "SLOTS", "VECTOR_SIZE", "Env", "VectorEnv",
           "computer_policy", "random_policy", "register_with_gymnasium", "scenarios"]

register_with_gymnasium()
