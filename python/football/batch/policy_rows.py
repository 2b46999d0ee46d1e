"""A policy's rows and figures: one row an episode, the goal rate over them
with its 95 % interval, and the rows of a match a policy played (in the
columns of the game program's matches)."""
import math

from . import rows

CONFIG = ("policy", "scenario", "team", "level", "frame_skip", "seconds")
COLUMNS = ("seed", *CONFIG, "outcome", "detail", "scored", "goals_for", "goals_against", "score_a", "score_b",
           "ending", "steps", "reward", "truncated", "game_seconds", "frames", "position_hash", "wall_seconds",
           "host")


def episode_row(config, raw):
    row = {k: None for k in COLUMNS}
    row.update(config)
    row.update({k: v for k, v in raw.items() if k in COLUMNS})
    a, b = raw.get("score_a"), raw.get("score_b")
    if a is not None and b is not None:
        ours, theirs = (a, b) if config["team"] == "Team_A" else (b, a)
        row.update(goals_for=ours, goals_against=theirs, scored=ours > 0)
    return row


def match_row(config, team, policy, env_args, raw):
    """An episode of the full match in the columns of rows.COLUMNS."""
    row = rows.failed(config, raw["seed"], raw["outcome"], raw.get("detail", ""))
    for k in ("score_a", "score_b", "frames", "game_seconds", "wall_seconds", "position_hash", "host"):
        if raw.get(k) is not None:
            row[k] = raw[k]
    if raw.get("outcome") == "clean":
        row["full_time"] = bool(raw.get("terminated"))  # the match's episode ends at full time
    args = " ".join(f"{k}={v!r}" for k, v in env_args)
    row["command"] = f"python3 -m football.batch.episode: policy {policy} as {team}, " \
                     f"football.Env({args}), seed {raw['seed']}"
    return row


def wilson(successes, n, z=1.96):
    """The 95 % (Wilson score) interval of a rate."""
    if n == 0:
        return (0.0, 1.0)
    p = successes / n
    centre = (p + z * z / (2 * n)) / (1 + z * z / n)
    half = z * math.sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / (1 + z * z / n)
    return (max(0.0, centre - half), min(1.0, centre + half))


def summary(policy, scenario, team, table):
    """The figures of the rows: lines of text."""
    played = [r for r in table if r.get("outcome") == "clean"]
    failed = [r for r in table if r.get("outcome") != "clean"]
    scored = sum(1 for r in played if truthy(r.get("scored")))
    goals = sum(int(r.get("goals_for") or 0) for r in played)
    lines = [f"evaluate: {policy} on {scenario} as {team}, {len(table)} episodes"]
    if played:
        low, high = wilson(scored, len(played))
        lines.append(f"  goal rate {scored / len(played):.3f} (95 % interval {low:.3f} to {high:.3f}) over "
                     f"{len(played)} episodes played through; {goals / len(played):.2f} goals an episode")
    else:
        lines.append("  no episode was played through")
    if failed:
        lines.append(f"  {len(failed)} episodes did not end well (left out of the rate):")
        alike = {}
        for r in sorted(failed, key=lambda r: int(r["seed"])):
            alike.setdefault((r["outcome"], r.get("detail") or ""), []).append(int(r["seed"]))
        for (outcome, detail), seeds in alike.items():
            lines.append(f"    {seed_ranges(seeds)}: {outcome} {detail}".rstrip())
    return lines


def truthy(value):
    return value is True or value == "true"


def seed_ranges(seeds):
    """"seed 4" or "seeds 1-3, 7"."""
    parts, start = [], None
    for i, seed in enumerate(seeds):
        if start is None:
            start = seed
        if i + 1 == len(seeds) or seeds[i + 1] != seed + 1:
            parts.append(str(start) if start == seed else f"{start}-{seed}")
            start = None
    return ("seed " if len(seeds) == 1 else "seeds ") + ", ".join(parts)
