"""The row of a match: its seed, how the run was set up, what became of it
and the report's figures, flat, so that a CSV file holds it as well as a
JSON-lines one (which also keeps the whole report under "report")."""
import shlex
import socket

CONFIG = ("scene", "seconds", "minutes", "team_a", "team_b", "level", "check", "input_script")
# Each team's figures, as the report's stats hold them, a_ for Team_A, b_ for Team_B.
TEAM_FIGURES = ("goals", "shots", "passes", "passes_completed", "possession", "owned_s", "pressed_s", "tackles",
                "slides", "trips", "holds", "distance_m")
FIGURES = ("score_a", "score_b", "full_time", "frames", "game_seconds", "wall_seconds", "position_hash",
           "possession_changes", "longest_ball_still_s",
           *(f"a_{k}" for k in TEAM_FIGURES), *(f"b_{k}" for k in TEAM_FIGURES), "longest_away_s")
# run_seconds: the program's whole run as the worker timed it, its start and
# the scene's load included (the report's wall_seconds counts the frames).
COLUMNS = ("seed", *CONFIG, "outcome", "detail", *FIGURES, "run_seconds", "host", "command")
# What a match can end as.
OUTCOMES = ("clean", "broken_rule", "crash", "timeout", "error")


def one_line(text):
    """Details stay on one line, so that every row is one line of its file."""
    return " | ".join(part.strip() for part in str(text).splitlines() if part.strip())


def failed(config, seed, outcome, detail, cmd=None):
    """A row without a report."""
    row = {"seed": seed, **config, "outcome": outcome, "detail": one_line(detail)}
    row.update({k: None for k in FIGURES})
    row["run_seconds"] = None
    row["host"] = socket.gethostname()
    row["command"] = shlex.join(cmd) if cmd else None
    return row


def from_report(config, seed, outcome, detail, report, cmd):
    row = failed(config, seed, outcome, detail, cmd)
    if report is None:
        return row
    score = report.get("score") or [None, None]
    stats = report.get("stats") or {}
    teams = stats.get("teams") or [{}, {}]
    players = stats.get("players") or []
    row.update({
        "score_a": score[0], "score_b": score[1],
        "full_time": any(e.get("type") == "full_time" for e in report.get("events", [])),
        "frames": report.get("frames"), "game_seconds": report.get("game_seconds"),
        "wall_seconds": report.get("wall_seconds"), "position_hash": report.get("position_hash"),
        "possession_changes": stats.get("possession_changes"),
        "longest_ball_still_s": stats.get("longest_ball_still_s"),
        "longest_away_s": max((p.get("longest_away_s", 0) for p in players), default=None),
    })
    for prefix, team in zip(("a_", "b_"), teams):
        for k in TEAM_FIGURES:
            row[prefix + k] = team.get(k)
    row["report"] = report
    return row
