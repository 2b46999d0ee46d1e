#!/usr/bin/env python3
"""Writes the drill scenes into assets/scenes/ (Drill*.json).

A drill is the match scene (scripts/make_match_scene.py) with only a few of
its players, standing where the drill wants them, the ball placed (or given
to a player), and the drill's rules on the "MatchFlow" object (DrillRules):
Team_A attacks the right goal (+x); the drill ends on a goal, when Team_B
takes the ball, or when its time is up. Everything else (the pitch, goals,
cameras, HUD, computer players) is the match's own, so a drill changes with
the match scene: run this again after make_match_scene.py.
"""
import json
import os

import make_match_scene as match
from scene_parts import vec

HALF_L = 52.5
# The keeper stands on his goal line, a metre out.
KEEPER = ("B_0", (HALF_L - 1.0, 0.0))

# name: (description, seconds, the ball (x, z) or the player who has it,
#        Team_A's players {name: (x, z)}, Team_B's players {name: (x, z)}).
# Mates stand within a person's pass (10.5 m) of the ball.
DRILLS = {
    # Just outside the computer's shooting spot (up to 18 m out), which would
    # shoot for him on the kick-off frame (the computer's).
    "DrillEmptyGoalClose": (
        "One forward with the ball 19 m in front of an empty goal.",
        15.0, "A_9", {"A_9": (33.5, 0.0)}, {}),
    "DrillEmptyGoal": (
        "One forward with the ball on the centre spot, the goal empty.",
        30.0, "A_9", {"A_9": (0.0, 0.0)}, {}),
    "DrillRunToScore": (
        "One forward with the ball on the centre spot, an empty goal ahead and five defenders "
        "starting behind him.",
        30.0, "A_9", {"A_9": (0.0, 0.0)},
        {"B_2": (-6.0, -8.0), "B_3": (-6.0, 8.0), "B_6": (-10.0, 0.0), "B_5": (-12.0, -16.0),
         "B_8": (-12.0, 16.0)}),
    "DrillRunToScoreWithKeeper": (
        "One forward with the ball on the centre spot, a keeper in goal and five defenders "
        "starting behind him.",
        30.0, "A_9", {"A_9": (0.0, 0.0)},
        {KEEPER[0]: KEEPER[1], "B_2": (-6.0, -8.0), "B_3": (-6.0, 8.0), "B_6": (-10.0, 0.0),
         "B_5": (-12.0, -16.0), "B_8": (-12.0, 16.0)}),
    "DrillPassAndShootWithKeeper": (
        "Two forwards near the box, the one with the ball pressed by a defender, against a keeper.",
        20.0, "A_9", {"A_9": (32.0, -6.0), "A_10": (34.0, 4.0)},
        {KEEPER[0]: KEEPER[1], "B_2": (35.0, -9.0)}),
    "DrillThreeOnOneWithKeeper": (
        "Three attackers, the middle one with the ball, against one defender and a keeper.",
        20.0, "A_9", {"A_9": (28.0, 0.0), "A_8": (28.0, 8.0), "A_10": (29.0, -8.0)},
        {KEEPER[0]: KEEPER[1], "B_2": (36.0, 0.0)}),
    "DrillCounterAttack": (
        "Four attackers break from the halfway line, the ball with a midfielder, against three "
        "defenders and a keeper.",
        40.0, "A_7", {"A_7": (0.0, 0.0), "A_9": (5.0, -8.0), "A_10": (5.0, 8.0), "A_8": (-2.0, 16.0)},
        {KEEPER[0]: KEEPER[1], "B_2": (30.0, -7.0), "B_3": (30.0, 7.0), "B_6": (18.0, 0.0)}),
}


def place(obj, x, z, team):
    obj["position"] = vec(x, 0.0, z)
    obj["rotation"] = vec(0.0, 90.0 if team == "Team_A" else -90.0, 0.0)


def drill(name, description, seconds, ball, team_a, team_b):
    scene = match.scene()
    wanted = {**team_a, **team_b}
    objects = []
    ball_at = wanted[ball] if isinstance(ball, str) else ball
    for obj in scene["objects"]:
        if obj.get("template") == "templates/Player.json":
            spot = wanted.get(obj["name"])
            if spot is None:
                continue
            place(obj, spot[0], spot[1], obj["set"]["PlayerTeam"]["team"])
        elif obj["name"] == "Ball":
            ballc = next(c for c in obj["components"] if c["type"] == "BallController")
            if isinstance(ball, str):
                x, z = wanted[ball]
                # In front of him, where a carried ball sits.
                obj["position"] = vec(x + 0.65, match.BALL_RADIUS, z)
                ballc["owner"] = ball
            else:
                obj["position"] = vec(ball[0], match.BALL_RADIUS, ball[1])
        elif obj["name"] == "MainCamera":
            # Where the following camera stands for the ball's place, from the first frame.
            x, y, z = obj["position"]
            obj["position"] = vec(x + ball_at[0], y, z + ball_at[1])
        elif obj["name"] == "MatchFlow":
            clock = next(c for c in obj["components"] if c["type"] == "MatchClock")
            # The clock shows the drill's own time.
            clock["matchSeconds"] = seconds
            clock["shownMinutes"] = seconds / 60.0
            obj["components"].append({"type": "DrillRules", "clock": "MatchFlow", "attackers": "Team_A",
                                      "seconds": seconds})
        objects.append(obj)
    missing = set(wanted) - {o["name"] for o in objects}
    if missing:
        raise SystemExit(f"{name}: the match scene has no players {sorted(missing)}")
    scene["objects"] = objects
    scene["name"] = name
    scene["description"] = (f"A drill: {description} It ends on a goal, when Team_B takes the ball, or after "
                            f"{seconds:g} s. Generated by scripts/make_drill_scenes.py.")
    return scene


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "scenes")
    for name, (description, seconds, ball, team_a, team_b) in DRILLS.items():
        path = os.path.join(root, name + ".json")
        with open(path, "w") as f:
            json.dump(drill(name, description, seconds, ball, team_a, team_b), f, indent=1)
            f.write("\n")
        print("wrote", os.path.normpath(path))


if __name__ == "__main__":
    main()
