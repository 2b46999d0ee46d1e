"""The commands: matches, evaluate and soak, each made of a job, a results
file and what it prints at the end."""
import collections
import os
import shutil
import sys
import time

from . import cluster, episodes, match, policy_rows, results, rows
from .jobs import Job, chunk_failure, run_job


def checkout_root():
    """The source tree this package was copied from or lives in (the folder
    holding assets/scenes), or None."""
    here = os.path.dirname(os.path.abspath(__file__))
    for _ in range(6):
        here = os.path.dirname(here)
        if os.path.isdir(os.path.join(here, "assets", "scenes")):
            return here
    return None


def default_binary():
    """The program of the build this package was copied into, else the
    checkout's build/football, else the installed one on the PATH."""
    here = os.path.dirname(os.path.abspath(__file__))
    for _ in range(6):
        here = os.path.dirname(here)
        candidate = os.path.join(here, "football")
        if os.path.isfile(candidate) and os.access(candidate, os.X_OK):
            return candidate
    root = checkout_root()
    if root:
        return os.path.join(root, "build", "football")
    return shutil.which("football") or "football"


def assets_of(binary):
    """Where the program finds its data: beside it or one folder up, else
    the checkout's."""
    folder = os.path.dirname(os.path.abspath(binary))
    for candidate in (os.path.join(folder, "assets"), os.path.join(os.path.dirname(folder), "assets")):
        if os.path.isdir(os.path.join(candidate, "scenes")):
            return candidate
    root = checkout_root()
    return os.path.join(root, "assets") if root else None


def binary_job(plan):
    return Job("match", plan, match.play, match.preflight, lambda row: row,
               lambda seed, outcome, detail: rows.failed(plan.config(), seed, outcome, detail))


def staged(args, work):
    """For a local cluster the matches run a copy of the program and of its
    data: a long run goes on untouched while the tree is rebuilt or the scene
    regenerated. A cluster elsewhere takes the paths as they are."""
    binary = args.binary or default_binary()
    assets = args.assets
    if args.scheduler:
        return binary, assets, None
    binary = os.path.abspath(binary)
    if not (os.path.isfile(binary) and os.access(binary, os.X_OK)):
        raise cluster.BatchError(f"{binary} is not a program (build it, or give --binary)", refused=True)
    assets = assets or assets_of(binary)
    original_assets = assets
    copy = os.path.join(work, "football")
    shutil.copy2(binary, copy)
    if assets:
        if not os.path.isdir(assets):
            raise cluster.BatchError(f"--assets: {assets} is not a folder", refused=True)
        shutil.copytree(assets, os.path.join(work, "assets"))
        assets = os.path.join(work, "assets")
    return copy, assets, (binary, original_assets)


def match_plan(args, staging, input_text=None, **more):
    """The matches' plan from the options; `input_text` is an input script's
    text given as it is (else --input-script names its file)."""
    binary, assets, origin = staging
    seconds = args.seconds if getattr(args, "seconds", None) is not None else None
    game_seconds = seconds if seconds is not None else 90.0
    timeout = args.timeout if args.timeout is not None else max(120.0, game_seconds / 10)
    script = input_text
    if getattr(args, "input_script", None):
        try:
            with open(args.input_script, encoding="utf-8") as f:
                script = f.read()
        except OSError as e:
            raise cluster.BatchError(f"--input-script: {args.input_script}: {e.strerror}", refused=True) from e
    return match.MatchPlan(binary=binary, assets=assets, scene=getattr(args, "scene", None), seconds=seconds,
                           minutes=args.minutes, team_a=getattr(args, "team_a", "cpu"),
                           team_b=getattr(args, "team_b", "cpu"), level=getattr(args, "level", None),
                           check=getattr(args, "check", False), input_script=script, timeout=timeout,
                           keep=os.path.abspath(args.keep) if args.keep else None, origin=origin,
                           **more)


def open_out(path, columns, config):
    if not path:
        return None
    out = results.ResultFile(path, columns, config)
    if out.repaired:
        print(f"football.batch: {path}: its last line was cut short; that row is played again", file=sys.stderr)
    return out


def package_path():
    """Where the policy's module may be: here, Python's path of this process,
    and the folder holding the football package."""
    package_parent = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    return tuple(dict.fromkeys([package_parent, os.getcwd(), *[p for p in sys.path if p]]))


def episode_plan(policy, env_args, seconds, timeout):
    return episodes.EpisodePlan(policy=policy, env=tuple(sorted(env_args.items())), seconds=seconds,
                                timeout=timeout, python_path=package_path())


def policy_match_job(args, config):
    """A match one side of which a Python policy plays, the other the computer."""
    sides = [(team, who) for team, who in (("Team_A", args.team_a), ("Team_B", args.team_b))
             if episodes.is_policy(who)]
    others = [who for who in (args.team_a, args.team_b) if not episodes.is_policy(who)]
    if len(sides) != 1 or others != ["cpu"]:
        raise cluster.BatchError("a Python policy plays one side against the computer (cpu) on the other",
                                 refused=True)
    refused = [name for name, given in (("--minutes", args.minutes), ("--check", args.check),
                                        ("--input-script", args.input_script), ("--keep", args.keep))
               if given]
    if refused:
        raise cluster.BatchError(f"{', '.join(refused)}: not for a match a Python policy plays", refused=True)
    team, policy = sides[0]
    env_args = {"scenario": args.scene or "MathController", "team": team, "level": args.level or "normal"}
    game_seconds = args.seconds if args.seconds is not None else 90.0
    plan = episode_plan(policy, env_args, game_seconds,
                        args.timeout if args.timeout is not None else max(120.0, game_seconds / 10))
    return Job("policy-match", plan, episodes.play_seeds, episodes.preflight,
               lambda raw: policy_rows.match_row(config, team, policy, plan.env, raw), chunk_failure, chunk=1)


def matches(args, work):
    config = {"scene": args.scene, "seconds": args.seconds, "minutes": args.minutes, "team_a": args.team_a,
              "team_b": args.team_b, "level": args.level, "check": args.check,
              "input_script": bool(args.input_script)}
    if any(episodes.is_policy(t) for t in (args.team_a, args.team_b)):
        job = policy_match_job(args, config)
    else:
        job = binary_job(match_plan(args, staged(args, work)))
        config = job.plan.config()
    out = open_out(args.out, rows.COLUMNS, config)
    started = time.monotonic()
    try:
        skipped = sum(1 for s in args.seeds if s in out.done)
        made = run_job(args, job, args.seeds, out)
    finally:
        out.close()
    counts = collections.Counter(r["outcome"] for r in made)
    where = args.scheduler or f"{args.workers or cluster.default_workers()} local workers"
    print(f"matches: {len(made)} played on {where} in {time.monotonic() - started:.1f} s"
          f"{f', {skipped} already in {args.out}' if skipped else ''}: "
          + (", ".join(f"{counts[k]} {k}" for k in rows.OUTCOMES if counts[k]) or "none"), file=sys.stderr)
    return 0


def evaluate(args, work):
    del work
    env_args = {"scenario": args.scenario, "team": args.team, "level": args.level, "frame_skip": args.frame_skip}
    plan = episode_plan(args.policy, env_args, args.seconds, args.timeout)
    config = {"policy": args.policy, "scenario": args.scenario, "team": args.team, "level": args.level,
              "frame_skip": args.frame_skip, "seconds": args.seconds}
    job = Job("episode", plan, episodes.play_seeds, episodes.preflight,
              lambda raw: policy_rows.episode_row(config, raw), chunk_failure, chunk=args.chunk)
    seeds = list(range(args.first_seed, args.first_seed + args.episodes))
    out = open_out(args.out, policy_rows.COLUMNS, config)
    try:
        made = run_job(args, job, seeds, out)
    finally:
        if out:
            out.close()
    table = {r["seed"]: r for r in made}
    if out:
        table = {**{int(s): r for s, r in out.done.items()}, **table}
    played = [table[s] for s in seeds if s in table]
    print("\n".join(policy_rows.summary(args.policy, args.scenario, args.team, played)))
    return 0


def soak(args, work):
    args.workers = args.workers or args.workers_alias
    args.seconds = float(args.minutes * 60 * 2)  # room for the frozen pauses after goals
    if args.timeout is None:
        args.timeout = max(120.0, args.minutes * 60 / 10)
    args.check = True
    plan = match_plan(args, staged(args, work), full_time=True)
    seeds = list(range(args.first, args.first + args.count))
    out = open_out(args.out, rows.COLUMNS, plan.config())
    started = time.monotonic()
    try:
        made = run_job(args, binary_job(plan), seeds, out)
    finally:
        if out:
            out.close()
    wall = time.monotonic() - started
    table = {r["seed"]: r for r in made}
    if out:
        table = {**{int(s): r for s, r in out.done.items()}, **table}
    return soak_summary(args, plan, seeds, table, wall)


def soak_summary(args, plan, seeds, table, wall):
    workers = args.scheduler or args.workers or cluster.default_workers()
    print(f"soak: {len(seeds)} matches of {args.minutes} minutes ({args.minutes * 60} game seconds; seeds "
          f"{seeds[0] if seeds else args.first} to {seeds[-1] if seeds else args.first - 1}), on {workers} "
          f"workers, {wall:.0f} s of wall time")
    counts = collections.Counter()
    kinds = collections.Counter()
    failures = []
    for seed in seeds:
        row = table.get(seed) or {"outcome": "error", "detail": "no result"}
        outcome = row["outcome"]
        counts[outcome] += 1
        if outcome == "clean":
            continue
        if outcome == "broken_rule":
            kinds[row["detail"].split(":", 1)[0]] += 1
        failures.append(f"  seed {seed}: {outcome} {row['detail']}")
    labels = [("clean", "clean"), ("crashes", "crash"), ("non-zero exits", "error"),
              (f"hangs (over {plan.timeout:g} s)", "timeout"), ("broken rules", "broken_rule")]
    for label, key in labels:
        print(f"  {label:<28} {counts[key]:6d}")
    for kind in sorted(kinds):
        print(f"    {kind:<26} {kinds[kind]:6d}")
    if failures:
        print("failed matches:")
        print("\n".join(failures))
        return 1
    return 0
