#!/usr/bin/python3
"""The batch runner's speed: N matches of M minutes on a local cluster of one
worker and, at the same time, played by the program directly one after
another (the runner's cost a match: both see the same load of a shared
machine); then on a local cluster of W workers (the scaling).

    PYTHONPATH=build/python bench/batch_speed.py [--matches 200] [--minutes 5] [--workers all]
                                                 [--binary build/football] [--skip-direct]

The load average is printed before and after each part. On a busy machine
the workers' share of the cores shrinks; the rows' own wall times tell that
apart from the runner: the busy share is the time the programs ran over the
workers' time, the slowdown a match's mean time against one worker's.
"""
import argparse
import concurrent.futures
import csv
import json
import os
import subprocess
import sys
import tempfile
import time

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))


def load():
    return "load average %.1f %.1f %.1f" % os.getloadavg()


def direct(args, seeds):
    """The program run by hand the way a row's match runs: a data folder with
    the match length, a report file."""
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, "settings.json"), "w") as f:
            json.dump({"MatchMinutes": args.minutes}, f)
        report = os.path.join(folder, "report.json")
        for seed in seeds:
            # In a session of its own, as the runner starts it: with the
            # kernel's automatic grouping by session that gets the same
            # share of a busy machine.
            subprocess.run([args.binary, "--headless", "--seed", str(seed), "--seconds", str(args.minutes * 120.0),
                            "--team-a", "cpu", "--team-b", "cpu", "--data-dir", folder, "--report", report],
                           check=True, stdout=subprocess.DEVNULL, start_new_session=True)


def batch(args, seeds, workers, out):
    subprocess.run([sys.executable, "-m", "football.batch", "matches", "--seeds", f"{seeds[0]}-{seeds[-1]}",
                    "--seconds", str(args.minutes * 120.0), "--minutes", str(args.minutes), "--workers",
                    str(workers), "--binary", args.binary, "--out", out], check=True)


def match_seconds(out):
    """The programs' runs as the workers timed them."""
    with open(out, newline="") as f:
        return [float(row["run_seconds"]) for row in csv.DictReader(f)]


def timed(label, fn):
    start = time.monotonic()
    fn()
    wall = time.monotonic() - start
    print(f"{label}: {wall:.1f} s; {load()}", flush=True)
    return wall


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--matches", type=int, default=200)
    p.add_argument("--minutes", type=int, default=5)
    p.add_argument("--workers", type=int, default=len(os.sched_getaffinity(0)))
    p.add_argument("--binary", default=os.path.join(ROOT, "build", "football"))
    p.add_argument("--skip-direct", action="store_true")
    args = p.parse_args()
    seeds = list(range(1, args.matches + 1))
    with tempfile.TemporaryDirectory() as folder, concurrent.futures.ThreadPoolExecutor(2) as pool:
        print(f"one worker and the program alone: {load()}", flush=True)
        one = pool.submit(timed, "one worker", lambda: batch(args, seeds, 1, os.path.join(folder, "one.csv")))
        hand = None if args.skip_direct else pool.submit(timed, "the program alone", lambda: direct(args, seeds))
        one, hand = one.result(), hand and hand.result()
        print(f"{args.workers} workers: {load()}", flush=True)
        many = timed(f"{args.workers} workers",
                     lambda: batch(args, seeds, args.workers, os.path.join(folder, "many.csv")))
        alone = match_seconds(os.path.join(folder, "one.csv"))
        together = match_seconds(os.path.join(folder, "many.csv"))
    print(f"\n{args.matches} matches of {args.minutes} minutes")
    print(f"  one worker       {one:8.1f} s  ({one / args.matches:.3f} s a match)")
    print(f"  {args.workers:2d} workers       {many:8.1f} s  scaling {one / many:.2f}x of {args.workers} "
          f"({100 * one / many / args.workers:.0f} % of linear)")
    print(f"  busy share       one worker {100 * sum(alone) / one:.0f} %, {args.workers} workers "
          f"{100 * sum(together) / (many * args.workers):.0f} %; a match {sum(together) / len(together):.3f} s "
          f"against {sum(alone) / len(alone):.3f} s alone ({sum(together) / sum(alone):.2f}x)")
    if hand:
        print(f"  the program alone {hand:7.1f} s  ({hand / args.matches:.3f} s a match)")
        print(f"  the runner's cost {100 * (one - hand) / hand:+.1f} % a match in all: the programs' runs "
              f"{100 * (sum(alone) - hand) / hand:+.1f} %, and {one - sum(alone):.1f} s outside them (the run's "
              f"start and stop, the tasks' handling)")


if __name__ == "__main__":
    main()
