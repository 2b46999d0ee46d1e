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
import shutil
import sys
import tempfile

from . import cluster, commands, episodes, results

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
    if text in TEAMS or episodes.is_policy(text):
        return text
    raise argparse.ArgumentTypeError(f"\"{text}\" is not cpu, p1, p2 or a Python policy module:function")


def policy_argument(text):
    if episodes.is_policy(text):
        return text
    raise argparse.ArgumentTypeError(f"\"{text}\" is not a Python policy module:function")


def add_cluster_options(p, program=True):
    where = p.add_argument_group("where the matches run")
    where.add_argument("--scheduler", metavar="ADDRESS",
                       help="a running Dask scheduler (e.g. tcp://127.0.0.1:8786); without it a local cluster "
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
    p.add_argument("--chunk", type=lambda t: whole(t, "--chunk", 1), metavar="K",
                   help="episodes a task plays, in one Python process (default: about four tasks a worker, "
                        "at most 50 episodes a task)")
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


def main(argv=None):
    args = parser().parse_args(argv)
    work = tempfile.mkdtemp(prefix="football_batch_run_")
    try:
        run = {"matches": commands.matches, "soak": commands.soak, "evaluate": commands.evaluate}[args.command]
        return run(args, work)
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
