"""The runner from Python: a script plays its table of matches the way
`python3 -m football.batch matches` does and gets the rows back.

    from football.batch import run_matches
    rows = run_matches(range(1, 17), seconds=300, minutes=6, workers=4)
"""
import argparse
import shutil
import tempfile

from . import commands, jobs


def run_matches(seeds, *, seconds=None, minutes=None, scene=None, team_a="cpu", team_b="cpu", level=None,
                check=False, input_script=None, timeout=None, analyse=None, binary=None, assets=None,
                workers=None, scheduler=None, on_row=None):
    """Plays a headless match a seed; returns the rows in the order of the
    seeds, each with the match's whole report under "report" (when the
    program wrote one) and, with `analyse` (a function of the trace's file
    name and the report, run on the worker), its result under "analysis".
    `input_script` is the script's text. Raises cluster.BatchError when the
    run cannot start or the cluster fails."""
    seeds = list(dict.fromkeys(int(s) for s in seeds))
    args = argparse.Namespace(seconds=None if seconds is None else float(seconds), minutes=minutes, scene=scene,
                              team_a=team_a, team_b=team_b, level=level, check=check, input_script=None,
                              timeout=timeout, keep=None, binary=binary, assets=assets, workers=workers,
                              scheduler=scheduler)
    work = tempfile.mkdtemp(prefix="football_batch_run_")
    try:
        plan = commands.match_plan(args, commands.staged(args, work), input_text=input_script, analyse=analyse)
        made = jobs.run_job(args, commands.binary_job(plan), seeds, None, on_row)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    by_seed = {row["seed"]: row for row in made}
    return [by_seed[s] for s in seeds]
