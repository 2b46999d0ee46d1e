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
import importlib

# Where each name lives. The modules, and the C++ extension under them, are
# imported on first use: the batch runner (football.batch) plays the game
# program's matches without loading the extension at all.
_HOMES = {
    **dict.fromkeys(("ACTIONS", "COMPUTER", "MINIMAP_SHAPE", "RAW_BUTTONS", "RAW_SIZE", "SLOTS", "VECTOR_SIZE",
                     "Env", "scenarios"), "env"),
    "VectorEnv": "vector",
    "computer_policy": "policy",
    "random_policy": "policy",
    "register_with_gymnasium": "_registration",
}

__all__ = ["ACTIONS", "COMPUTER", "MINIMAP_SHAPE", "RAW_BUTTONS", "RAW_SIZE", "SLOTS", "VECTOR_SIZE", "Env", "VectorEnv",
           "computer_policy", "random_policy", "register_with_gymnasium", "scenarios"]


def __getattr__(name):
    home = _HOMES.get(name)
    if home is None:
        raise AttributeError(f"module 'football' has no attribute {name!r}")
    value = getattr(importlib.import_module(f".{home}", __name__), name)
    globals()[name] = value
    return value


def __dir__():
    return sorted(set(globals()) | set(__all__))


def _register():
    """With Gymnasium installed the scenarios are registered as the package is
    imported (which then loads the extension)."""
    try:
        import gymnasium
    except ImportError:
        return
    from ._registration import register_with_gymnasium
    register_with_gymnasium(gymnasium)


_register()
