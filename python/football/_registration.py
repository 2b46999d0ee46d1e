"""The environments registered with Gymnasium when it is installed: one id a
scenario, "football/<scenario>-v0" (e.g. "football/DrillEmptyGoalClose-v0"),
each taking Env's other arguments."""


def register_with_gymnasium(gymnasium=None):
    """Registers every scenario; False when Gymnasium is not installed."""
    if gymnasium is None:
        try:
            import gymnasium
        except ImportError:
            return False
    from .env import scenarios
    registered = getattr(gymnasium, "registry", {})
    for name in scenarios():
        env_id = f"football/{name}-v0"
        if env_id not in registered:
            gymnasium.register(id=env_id, entry_point="football.env:Env", kwargs={"scenario": name})
    return True
