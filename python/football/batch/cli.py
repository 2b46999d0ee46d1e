"""python3 -m football.batch: many seeded matches at once, on Dask.

    matches   play a table of headless matches, one row a seed
    evaluate  a Python policy over many episodes: its goal rate
    soak      full matches under the checking mode; fails unless all are clean

Without --scheduler a local cluster of worker processes starts for the run
(--workers, default one a core); with --scheduler ADDRESS the run uses a
cluster started with dask-scheduler and dask-worker. Rows stream into --out
(.csv or .jsonl) as they arrive; a run started again with the same --out
skips the seeds already there.
"""
import argparse
import collections
import dataclasses
import hashlib
import os
import shutil
import sys
import tempfile
import time

from . import cluster, episodes, evaluate, match, results, rows

TEAMS = ("cpu", "p1", "p2")
LEVELS = ("easy", "normal", "hard")


def whole(text, name, least=0):
    try:
        value = int(text)
    except ValueError:
        raise argparse.ArgumentTypeError(f"{name} expects a whole number, not \"{text}\"") from None
    if value < least:
        raise argparse.ArgumentTypeError(f"{name} expects a whole number from {least}, not {value}")
    return value


def seed_list(text):
    """"1-1000", "3", "1,4,9-12": each seed once, in the order given."""
    seeds = []
    for part in text.split(","):
        first, dash, last = part.strip().partition("-")
        try:
            low = int(first)
            high = int(last) if dash else low
        except ValueError:
            raise argparse.ArgumentTypeError(f"--seeds: \"{part}\" is not a seed or a range like 1-100") from None
        if low < 0 or high >= 2 ** 64:
            raise argparse.ArgumentTypeError(f"--seeds: seeds run from 0 to {2 ** 64 - 1}")
        if high < low:
            raise argparse.ArgumentTypeError(f"--seeds: the range {part} runs backwards")
        seeds.extend(range(low, high + 1))
    return list(dict.fromkeys(seeds))


def positive_seconds(text):
    try:
        value = float(text)
    except ValueError:
        raise argparse.ArgumentTypeError(f"expects a number of seconds, not \"{text}\"") from None
    if not 0 <= value <= 86400:
        raise argparse.ArgumentTypeError(f"expects seconds from 0 to 86400, not {text}")
    return value


def side(text):
    if text in TEAMS or policy_name(text):
        return text
    raise argparse.ArgumentTypeError(f"\"{text}\" is not cpu, p1, p2 or a Python policy module:function")


def policy_argument(text):
    if policy_name(text):
        return text
    raise argparse.ArgumentTypeError(f"\"{text}\" is not a Python policy module:function")


def policy_name(text):
    module, colon, function = text.partition(":")
    return bool(colon) and all(part.isidentifier() for part in module.split(".")) and function.isidentifier()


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
    checkout's build/football."""
    here = os.path.dirname(os.path.abspath(__file__))
    for _ in range(6):
        here = os.path.dirname(here)
        candidate = os.path.join(here, "football")
        if os.path.isfile(candidate) and os.access(candidate, os.X_OK):
            return candidate
    root = checkout_root()
    return os.path.join(root, "build", "football") if root else "football"


def assets_of(binary):
    """Where the program finds its data: beside it or one folder up, else
    the checkout's."""
    folder = os.path.dirname(os.path.abspath(binary))
    for candidate in (os.path.join(folder, "assets"), os.path.join(os.path.dirname(folder), "assets")):
        if os.path.isdir(os.path.join(candidate, "scenes")):
            return candidate
    root = checkout_root()
    return os.path.join(root, "assets") if root else None


def add_cluster_options(p, program=True):
    where = p.add_argument_group("where the matches run")
    where.add_argument("--scheduler", metavar="ADDRESS",
                       help="a running Dask scheduler (e.g. tcp://10.0.0.5:8786); without it a local cluster "
                            "starts for the run, listening on 127.0.0.1 only")
    where.add_argument("--workers", metavar="N", type=lambda t: whole(t, "--workers", 1),
                       help=f"worker processes of the local cluster (default: the cores, "
                            f"{cluster.default_workers()})")
    if not program:
        return
    where.add_argument("--binary", metavar="PATH",
                       help="the game program, a path on the workers (default: this build's football)")
    where.add_argument("--assets", metavar="DIR", help="the game's data folder, a path on the workers "
                                                       "(default: the one the program finds)")


def add_match_options(p):
    m = p.add_argument_group("the matches")
    m.add_argument("--seconds", type=positive_seconds, metavar="S",
                   help="game seconds to simulate, as the game's --seconds (default: the game's)")
    m.add_argument("--minutes", type=lambda t: whole(t, "--minutes", 1), metavar="M",
                   help="the match length in minutes, put in as the stored setting (default: the game's)")
    m.add_argument("--scene", metavar="NAME", help="the scene to play (default: the match, MathController)")
    m.add_argument("--team-a", type=side, default="cpu", metavar="WHO",
                   help="who drives Team A: cpu, p1, p2 (with --input-script) or a Python policy "
                        "module:function (default cpu)")
    m.add_argument("--team-b", type=side, default="cpu", metavar="WHO", help="who drives Team B (as --team-a)")
    m.add_argument("--level", choices=LEVELS, help="the computer's level of play (default: the game's)")
    m.add_argument("--check", action="store_true", help="check every frame (the game's --check)")
    m.add_argument("--input-script", metavar="FILE", help="drive the named inputs from this file (read here and "
                                                         "sent to the workers)")
    m.add_argument("--timeout", type=positive_seconds, metavar="T",
                   help="wall seconds a match may take before it counts as hung (default: 1 per 10 game "
                        "seconds, at least 120)")
    m.add_argument("--keep", metavar="DIR", help="keep each match's report and messages in DIR (on the workers)")


def parser():
    top = argparse.ArgumentParser(prog="python3 -m football.batch", description=__doc__.split("\n\n")[0],
                                  formatter_class=argparse.RawDescriptionHelpFormatter,
                                  epilog=__doc__.split("\n\n", 1)[1])
    sub = top.add_subparsers(dest="command", required=True, metavar="COMMAND")

    p = sub.add_parser("matches", help="play a table of seeded headless matches, one row a seed",
                       description="Plays a headless match a seed and writes one row each: the seed, the set-up, "
                                   "the outcome (clean, broken_rule, crash, timeout, error) with its detail, the "
                                   "score and the report's figures.")
    p.add_argument("--seeds", type=seed_list, required=True, help="seeds, e.g. 1-1000 or 1,4,9-12")
    p.add_argument("--out", required=True, metavar="FILE",
                   help="the results file, .csv or .jsonl (- for JSON lines on standard output)")
    add_match_options(p)
    add_cluster_options(p)

    p = sub.add_parser("evaluate", help="a Python policy over many episodes: its goal rate",
                       description="Plays N episodes (seeds FIRST to FIRST+N-1) of a drill or the match with a "
                                   "Python policy driving one side (the computer the other) and prints the goal "
                                   "rate (episodes in which the policy's side scored) with its 95 % interval. The "
                                   "policy is a function module:function called as policy(env, observation) that "
                                   "returns the action, as football.computer_policy does.")
    p.add_argument("policy", type=policy_argument, metavar="POLICY", help="module:function")
    p.add_argument("--scenario", default="MathController", metavar="NAME",
                   help="the drill or the match, by scene name (default MathController)")
    p.add_argument("--episodes", type=lambda t: whole(t, "--episodes", 1), default=100, metavar="N",
                   help="episodes to play (default 100)")
    p.add_argument("--first-seed", type=lambda t: whole(t, "--first-seed"), default=1, metavar="SEED",
                   help="the first episode's seed (default 1)")
    p.add_argument("--team", choices=("Team_A", "Team_B"), default="Team_A", help="the policy's side")
    p.add_argument("--level", choices=LEVELS, default="normal", help="the computer's level of play")
    p.add_argument("--frame-skip", type=lambda t: whole(t, "--frame-skip", 1), default=6, metavar="K",
                   help="frames a step (default 6: 0.1 game s)")
    p.add_argument("--seconds", type=positive_seconds, metavar="S",
                   help="stop an episode after S game seconds (default: at its own end)")
    p.add_argument("--chunk", type=lambda t: whole(t, "--chunk", 1), default=10, metavar="K",
                   help="episodes a task plays, in one Python process (default 10)")
    p.add_argument("--timeout", type=positive_seconds, default=300.0, metavar="T",
                   help="wall seconds an episode may take before it counts as hung (default 300)")
    p.add_argument("--out", metavar="FILE", help="also write a row an episode to FILE (.csv or .jsonl); resumes")
    add_cluster_options(p, program=False)

    p = sub.add_parser("soak", help="full matches under the checking mode; fails unless every one is clean",
                       description="Plays N seeded matches to full time under --check and prints how many ended "
                                   "clean, crashed, ended with another failure, hung or broke a rule (by kind), "
                                   "then each one that did not end clean. Exits 1 unless all were clean.")
    p.add_argument("count", type=lambda t: whole(t, "the number of matches"), metavar="N")
    p.add_argument("--minutes", type=lambda t: whole(t, "--minutes", 1), default=90, metavar="M",
                   help="the length of each match (default 90)")
    p.add_argument("--first", type=lambda t: whole(t, "--first"), default=1, metavar="SEED",
                   help="seeds run from SEED to SEED+N-1 (default 1)")
    p.add_argument("--timeout", type=positive_seconds, metavar="T",
                   help="wall seconds a match may take before it counts as hung (default: 1 per 10 game "
                        "seconds, at least 120)")
    p.add_argument("--keep", metavar="DIR", help="keep each match's report and messages in DIR")
    p.add_argument("--jobs", type=lambda t: whole(t, "--jobs", 1), dest="workers_alias", metavar="J",
                   help="the same as --workers")
    p.add_argument("--out", metavar="FILE", help="also write the rows to FILE (.csv or .jsonl); resumes")
    add_cluster_options(p)
    return top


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


def spec_key(kind, spec):
    """Task keys name the whole set-up: two runs that differ never share a
    result on one scheduler."""
    return f"{kind}-{hashlib.sha1(repr(spec).encode()).hexdigest()[:12]}"


def match_spec(args, staging, **more):
    binary, assets, origin = staging
    seconds = args.seconds if getattr(args, "seconds", None) is not None else None
    game_seconds = seconds if seconds is not None else 90.0
    timeout = args.timeout if args.timeout is not None else max(120.0, game_seconds / 10)
    script = None
    if getattr(args, "input_script", None):
        try:
            with open(args.input_script, encoding="utf-8") as f:
                script = f.read()
        except OSError as e:
            raise cluster.BatchError(f"--input-script: {args.input_script}: {e.strerror}", refused=True) from e
    return match.MatchSpec(binary=binary, assets=assets, scene=getattr(args, "scene", None), seconds=seconds,
                           minutes=args.minutes, team_a=getattr(args, "team_a", "cpu"),
                           team_b=getattr(args, "team_b", "cpu"), level=getattr(args, "level", None),
                           check=getattr(args, "check", False), input_script=script, timeout=timeout,
                           keep=os.path.abspath(args.keep) if args.keep else None, origin=origin,
                           **more)


@dataclasses.dataclass
class Job:
    """A run's tasks: task(spec, item) on the workers for each item (a seed, or
    a tuple of seeds), preflight(spec) once first (None, or why the run
    cannot start), finish(raw) making each row here, failure(item, outcome,
    detail) the raw rows of an item whose task never came back."""
    kind: str
    spec: object
    task: object
    preflight: object
    finish: object
    failure: object
    chunk: int = 1

    def items(self, seeds):
        """A seed a task for the game program; tuples of seeds for a policy."""
        if self.kind == "match":
            return list(seeds)
        return [tuple(seeds[i:i + self.chunk]) for i in range(0, len(seeds), self.chunk)]


def binary_job(spec):
    return Job("match", spec, match.play, match.preflight, lambda row: row,
               lambda seed, outcome, detail: rows.failed(spec.config(), seed, outcome, detail))


def chunk_failure(seeds, outcome, detail):
    return [episodes.failed(s, outcome, detail) for s in (seeds if isinstance(seeds, tuple) else (seeds,))]


def run_job(args, job, seeds, out, on_row=None):
    """Plays the seeds not yet in `out` (a ResultFile or None); returns the
    rows this run made."""
    todo = [s for s in seeds if out is None or s not in out.done]
    made = []

    def arrived(raw):
        row = job.finish(raw)
        if out is None or out.write(row):
            made.append(row)
            if on_row:
                on_row(row)

    if not todo:
        return made
    key = spec_key(job.kind, job.spec)
    with cluster.connect(args.scheduler, args.workers) as (client, _):
        # The run's set-up tried once on a worker: a bad option, an unknown
        # scene, a missing program or policy stops it before any row.
        problem = client.submit(job.preflight, job.spec, key=f"preflight-{key}", pure=False).result()
        if problem:
            raise cluster.BatchError(problem, refused=True)
        cluster.run_tasks(client, job.task, job.spec, job.items(todo), key, job.failure, arrived,
                          unit="episode" if job.kind == "episode" else "match")
    return made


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


def episode_spec(policy, env_args, seconds, timeout):
    return episodes.EpisodeSpec(policy=policy, env=tuple(sorted(env_args.items())), seconds=seconds,
                                timeout=timeout, python_path=package_path())


def policy_match_job(args, config):
    """A match one side of which a Python policy plays, the other the computer."""
    sides = [(team, who) for team, who in (("Team_A", args.team_a), ("Team_B", args.team_b)) if policy_name(who)]
    others = [who for who in (args.team_a, args.team_b) if not policy_name(who)]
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
    spec = episode_spec(policy, env_args, game_seconds,
                        args.timeout if args.timeout is not None else max(120.0, game_seconds / 10))
    return Job("policy-match", spec, episodes.play_seeds, episodes.preflight,
               lambda raw: evaluate.match_row(config, team, policy, spec.env, raw), chunk_failure, chunk=1)


def cmd_matches(args, work):
    config = {"scene": args.scene, "seconds": args.seconds, "minutes": args.minutes, "team_a": args.team_a,
              "team_b": args.team_b, "level": args.level, "check": args.check,
              "input_script": bool(args.input_script)}
    if any(policy_name(t) for t in (args.team_a, args.team_b)):
        job = policy_match_job(args, config)
    else:
        job = binary_job(match_spec(args, staged(args, work)))
        config = job.spec.config()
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


def cmd_evaluate(args, work):
    del work
    env_args = {"scenario": args.scenario, "team": args.team, "level": args.level, "frame_skip": args.frame_skip}
    spec = episode_spec(args.policy, env_args, args.seconds, args.timeout)
    config = {"policy": args.policy, "scenario": args.scenario, "team": args.team, "level": args.level,
              "frame_skip": args.frame_skip, "seconds": args.seconds}
    job = Job("episode", spec, episodes.play_seeds, episodes.preflight,
              lambda raw: evaluate.episode_row(config, raw), chunk_failure, chunk=args.chunk)
    seeds = list(range(args.first_seed, args.first_seed + args.episodes))
    out = open_out(args.out, evaluate.COLUMNS, config)
    try:
        made = run_job(args, job, seeds, out)
    finally:
        if out:
            out.close()
    table = {r["seed"]: r for r in made}
    if out:
        table = {**{int(s): r for s, r in out.done.items()}, **table}
    print("\n".join(evaluate.summary(args.policy, args.scenario, args.team, [table[s] for s in seeds if s in table])))
    return 0


def cmd_soak(args, work):
    args.workers = args.workers or args.workers_alias
    args.seconds = float(args.minutes * 60 * 2)  # room for the frozen pauses after goals
    if args.timeout is None:
        args.timeout = max(120.0, args.minutes * 60 / 10)
    args.check = True
    spec = match_spec(args, staged(args, work), full_time=True)
    seeds = list(range(args.first, args.first + args.count))
    out = open_out(args.out, rows.COLUMNS, spec.config())
    started = time.monotonic()
    try:
        made = run_job(args, binary_job(spec), seeds, out)
    finally:
        if out:
            out.close()
    wall = time.monotonic() - started
    table = {r["seed"]: r for r in made}
    if out:
        table = {**{int(s): r for s, r in out.done.items()}, **table}
    return soak_summary(args, spec, seeds, table, wall)


def soak_summary(args, spec, seeds, table, wall):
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
              (f"hangs (over {spec.timeout:g} s)", "timeout"), ("broken rules", "broken_rule")]
    for label, key in labels:
        print(f"  {label:<28} {counts[key]:6d}")
    for kind in sorted(kinds):
        print(f"    {kind:<26} {kinds[kind]:6d}")
    if failures:
        print("failed matches:")
        print("\n".join(failures))
        return 1
    return 0


def main(argv=None):
    args = parser().parse_args(argv)
    work = tempfile.mkdtemp(prefix="football_batch_run_")
    try:
        return {"matches": cmd_matches, "soak": cmd_soak, "evaluate": cmd_evaluate}[args.command](args, work)
    except results.ResultFileError as e:
        print(f"football.batch: {e}", file=sys.stderr)
        return 2
    except cluster.BatchError as e:
        print(f"football.batch: {e}", file=sys.stderr)
        return 2 if e.refused else 1
    except KeyboardInterrupt:
        print("football.batch: stopped; the rows written so far stay (run again with the same --out to go on)",
              file=sys.stderr)
        return 130
    finally:
        shutil.rmtree(work, ignore_errors=True)
