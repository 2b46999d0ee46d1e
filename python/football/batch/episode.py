"""Episodes of a Python policy, played in a process of its own:

    python3 -m football.batch.episode < JOB

JOB is one JSON object: the policy ("module:function"), the environment's
arguments ("env": scenario, team, level, frame_skip...), "seeds", and
optionally "seconds" (stop an episode after that much game time). One JSON
line a seed goes to standard output as each episode ends. A policy that
raises, or whose action the environment refuses, ends its episode as an
"error" row with what went wrong; the next seed plays on.

The policy is called as policy(env, observation) and returns the action, as
football.computer_policy does.
"""
import importlib
import json
import socket
import sys
import time
import traceback


class PolicyError(Exception):
    pass


def load_policy(name):
    module_name, _, function = name.partition(":")
    try:
        module = importlib.import_module(module_name)
    except Exception as e:
        raise PolicyError(f"policy {name}: cannot import {module_name}: {type(e).__name__}: {e}") from e
    policy = getattr(module, function, None)
    if not callable(policy):
        raise PolicyError(f"policy {name}: {module_name} has no function {function}")
    return policy


def where(error):
    """The innermost place of a traceback, as file:line."""
    frames = traceback.extract_tb(error.__traceback__)
    return f" (at {frames[-1].filename}:{frames[-1].lineno})" if frames else ""


def total(reward):
    try:
        return float(reward)
    except TypeError:
        return [float(r) for r in reward]


def add(a, b):
    return a + b if isinstance(a, float) else [x + y for x, y in zip(a, b)]


def play(env, policy, seed, seconds=None):
    """One episode: its row (without the job's set-up)."""
    started = time.monotonic()
    obs, info = env.reset(seed=seed)
    row = {"seed": seed, "outcome": "clean", "detail": "", "steps": 0, "reward": None, "terminated": False,
           "truncated": False}
    reward_sum = None
    while True:
        try:
            action = policy(env, obs)
        except Exception as e:
            row.update(outcome="error", detail=f"the policy raised {type(e).__name__}: {e}{where(e)}")
            break
        try:
            obs, reward, terminated, truncated, info = env.step(action)
        except (ValueError, TypeError) as e:
            row.update(outcome="error", detail=f"the policy's action {action!r:.80} was refused: {e}")
            break
        row["steps"] += 1
        reward_sum = total(reward) if reward_sum is None else add(reward_sum, total(reward))
        if terminated or truncated:
            row["terminated"], row["truncated"] = bool(terminated), bool(truncated)
            break
        if seconds is not None and info.get("game_seconds", 0) >= seconds:
            row["truncated"] = True
            break
    score = info.get("score") or (None, None)
    row.update({
        "reward": reward_sum, "score_a": score[0], "score_b": score[1], "game_seconds": info.get("game_seconds"),
        "frames": info.get("frames"), "ending": info.get("outcome"), "position_hash": env.position_hash(),
        "wall_seconds": time.monotonic() - started, "host": socket.gethostname(),
    })
    return row


def main():
    job = json.load(sys.stdin)
    try:
        import football
        policy = load_policy(job["policy"])
        env = football.Env(**job["env"])
    except (PolicyError, ValueError, ImportError) as e:
        print(f"football.batch.episode: {e}", file=sys.stderr)
        return 2
    with env:
        if job.get("check_only"):
            return 0
        for seed in job["seeds"]:
            print(json.dumps(play(env, policy, seed, job.get("seconds")), default=str), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
