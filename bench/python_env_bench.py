#!/usr/bin/env python3
"""The Python environment's speed: a random agent in the full match at
frame_skip 6 (0.1 game seconds a step), as steps per CPU second of one Env,
and, with VectorEnv, steps per wall second on 1, 2, 4 and all cores; the
"pixels" observation on its own line.

    PYTHONPATH=build/python /usr/bin/python3 bench/python_env_bench.py [--steps N] [--no-pixels]

The step's own cost beside the engine's frames is printed too: the same
steps driven from C++ alone (`core_only`) and through Env.step with the
random agent's sampling (`env`).
"""
import argparse
import os
import sys
import time

import numpy as np

import football


def cpu_and_wall():
    return time.process_time(), time.perf_counter()


def one_env(steps, observation="vector", pixels_size=(320, 180)):
    env = football.Env(seed=1, observation=observation, pixels_size=pixels_size)
    env.action_space.seed(1)
    env.reset()
    sample = env.action_space.sample
    cpu0, wall0 = cpu_and_wall()
    frames0 = 0
    done_frames = 0
    for _ in range(steps):
        _, _, terminated, truncated, info = env.step(sample())
        if terminated or truncated:
            done_frames += info["frames"]
            env.reset()
    cpu1, wall1 = cpu_and_wall()
    frames = done_frames + env._core.info()["frames"] - frames0
    env.close()
    cpu = cpu1 - cpu0
    return {"steps": steps, "cpu_s": cpu, "wall_s": wall1 - wall0, "steps_per_cpu_s": steps / cpu,
            "us_per_step": 1e6 * cpu / steps, "frames_per_step": frames / steps}


def core_only(steps):
    """The same random steps with the actions drawn beforehand: what the step costs without the
    agent's own Python."""
    env = football.Env(seed=1)
    rng = np.random.default_rng(1)
    actions = [int(a) for a in rng.integers(0, len(football.ACTIONS), size=steps)]
    env.reset()
    step = env._core.step
    cpu0, _ = cpu_and_wall()
    for a in actions:
        _, _, terminated, truncated, _ = step(a)
        if terminated or truncated:
            env.reset()
    cpu = cpu_and_wall()[0] - cpu0
    env.close()
    return {"steps": steps, "steps_per_cpu_s": steps / cpu, "us_per_step": 1e6 * cpu / steps}


def vector_env(n, threads, steps):
    VectorEnv = getattr(football, "VectorEnv", None)
    if VectorEnv is None:
        return None
    env = VectorEnv(n, threads=threads, seed=1)
    env.action_space.seed(1)
    env.reset(seed=list(range(1, n + 1)))
    cpu0, wall0 = cpu_and_wall()
    for _ in range(steps):
        env.step(env.action_space.sample())
    cpu1, wall1 = cpu_and_wall()
    env.close()
    total = n * steps
    return {"envs": n, "threads": threads, "steps": total, "steps_per_wall_s": total / (wall1 - wall0),
            "steps_per_cpu_s": total / (cpu1 - cpu0)}


def show(name, figures):
    print(name, " ".join(f"{k}={v:.4g}" if isinstance(v, float) else f"{k}={v}" for k, v in figures.items()),
          flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--steps", type=int, default=6000, help="steps of each measurement (default 6000)")
    parser.add_argument("--no-pixels", action="store_true", help="leave the pixels observation out")
    parser.add_argument("--pixel-steps", type=int, default=300, help="steps of the pixels measurement")
    args = parser.parse_args()

    show("env_random_full_match", one_env(args.steps))
    show("core_only_full_match", core_only(args.steps))
    cores = os.cpu_count() or 1
    per_env = max(args.steps // 4, 200)
    base = None
    for threads in sorted({1, 2, 4, cores}):
        figures = vector_env(threads, threads, per_env)
        if figures is None:
            print("vector_env: not built in this version", flush=True)
            break
        base = base or figures["steps_per_wall_s"]
        figures["scaling"] = figures["steps_per_wall_s"] / (base * threads)
        show(f"vector_env_{threads}", figures)
    if not args.no_pixels:
        try:
            show("env_random_full_match_pixels_320x180", one_env(args.pixel_steps, "pixels", (320, 180)))
            show("env_random_full_match_pixels_96x72", one_env(args.pixel_steps, "pixels", (96, 72)))
        except RuntimeError as e:
            print("pixels: cannot draw here:", e, file=sys.stderr)


if __name__ == "__main__":
    main()
