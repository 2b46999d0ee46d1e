#!/usr/bin/env python3
"""Writes assets/scenes/MathController.json, the match scene.

The pitch lies along x (105 m) and across z (68 m), centre at the origin.
Team_A plays from the left half (x < 0) toward +x, Team_B from the right.
Run it again after changing the layout below; the scene file is committed.
"""
import json
import os

LENGTH, WIDTH = 105.0, 68.0
HALF_L, HALF_W = LENGTH / 2, WIDTH / 2
GOAL_WIDTH, GOAL_HEIGHT, GOAL_DEPTH = 7.32, 2.44, 2.0

# Field positions of the left side (attacking +x); the right side mirrors x.
# slot: (role line, defence spot (x, z), attack spot (x, z)). 4-4-2.
SLOTS = {
    0: ("deffender", (-50.0, 0.0), (-44.0, 0.0)),
    1: ("deffender", (-38.0, -22.0), (-18.0, -26.0)),
    2: ("deffender", (-40.0, -8.0), (-24.0, -10.0)),
    3: ("deffender", (-40.0, 8.0), (-24.0, 10.0)),
    4: ("deffender", (-38.0, 22.0), (-18.0, 26.0)),
    5: ("middle", (-24.0, -24.0), (2.0, -26.0)),
    6: ("middle", (-26.0, -8.0), (-2.0, -10.0)),
    7: ("middle", (-26.0, 8.0), (-2.0, 10.0)),
    8: ("middle", (-24.0, 24.0), (2.0, 26.0)),
    9: ("attack", (-10.0, -8.0), (24.0, -10.0)),
    10: ("attack", (-10.0, 8.0), (24.0, 10.0)),
}

TEAMS = [
    # name, side, mirror sign, facing (degrees about up), object prefix
    ("Team_A", "left", 1.0, 90.0, "A"),
    ("Team_B", "right", -1.0, -90.0, "B"),
]


def vec(x, y, z):
    return [round(x, 3), round(y, 3), round(z, 3)]


def markers(side, sign):
    out = []
    for slot, (_, defence, attack) in SLOTS.items():
        for kind, (x, z) in (("defense", defence), ("attack", attack)):
            out.append({
                "name": f"{side}_{slot}_{kind}",
                "position": vec(sign * x, 0.0, z),
                "components": [{
                    "type": "CampPosition", "side": side, "marcation": f"marcation_{slot}",
                    "camptype": kind, "mananger": "FieldPositions",
                }],
            })
    return out


PROFILES = {"deffender": "defender", "middle": "midfielder", "attack": "forward"}


def profile(slot, role):
    name = "goalkeeper" if slot == 0 else PROFILES[role]
    return f"skills/profiles/{name}.json"


def players():
    out = []
    for team, side, sign, facing, prefix in TEAMS:
        for slot, (role, (x, z), _) in SLOTS.items():
            out.append({
                "template": "templates/Player.json",
                "name": f"{prefix}_{slot}",
                "position": vec(sign * x, 0.0, z),
                "rotation": vec(0.0, facing, 0.0),
                "set": {"PlayerTeam": {"team": team, "placeAction": role,
                                        "placeMarcation": f"marcation_{slot}"},
                        "PlayerSkills": {"perfil": profile(slot, role)}},
            })
    return out


def team_record(team, side, input_type, goal, selector):
    return {
        "team": team, "side": side, "inputType": input_type, "selectionMode": "automatric",
        "goalPosition": goal, "autoFoundPlayers": True, "multSelection": selector,
        "playerInput": {
            "InputSkillAttack": "Y", "InputSkillDefense": "X", "InputPass": "A", "InputKick": "B",
            "InputStamina": "RT", "InputStrafe": "LT", "InputSelection": "LB", "InputJump": "RB",
        },
    }


MARGIN = 4.0          # run-off around the pitch, walkable
WALL_HEIGHT = 1.2     # advertising boards that keep the ball in play
BALL_RADIUS = 0.11


def box(size, center=(0.0, 0.0, 0.0), trigger=False):
    c = {"type": "BoxCollider", "size": vec(*size), "center": vec(*center)}
    if trigger:
        c["isTrigger"] = True
    return c


def goal(name, sign, tag):
    # The volume sits behind the goal line, inside the net; posts and bar are solid.
    post = 0.12
    frame = []
    for z in (-GOAL_WIDTH / 2 - post / 2, GOAL_WIDTH / 2 + post / 2):
        frame.append({"name": "Post" if z < 0 else "Post2", "position": vec(0.0, GOAL_HEIGHT / 2, z),
                      "components": [box((post, GOAL_HEIGHT, post))]})
    frame.append({"name": "Bar", "position": vec(0.0, GOAL_HEIGHT + post / 2, 0.0),
                  "components": [box((post, post, GOAL_WIDTH + 2 * post))]})
    frame.append({"name": "BackNet", "position": vec(sign * (GOAL_DEPTH + 0.1), GOAL_HEIGHT / 2, 0.0),
                  "components": [box((0.1, GOAL_HEIGHT, GOAL_WIDTH))]})
    for z in (-GOAL_WIDTH / 2 - 0.05, GOAL_WIDTH / 2 + 0.05):
        frame.append({"name": "SideNet" if z < 0 else "SideNet2",
                      "position": vec(sign * GOAL_DEPTH / 2, GOAL_HEIGHT / 2, z),
                      "components": [box((GOAL_DEPTH, GOAL_HEIGHT, 0.1))]})
    frame.append({"name": "RoofNet", "position": vec(sign * GOAL_DEPTH / 2, GOAL_HEIGHT + 0.05, 0.0),
                  "components": [box((GOAL_DEPTH, 0.1, GOAL_WIDTH))]})
    return {
        "name": name, "position": vec(sign * HALF_L, 0.0, 0.0),
        "children": [{
            "name": "Volume", "tag": tag,
            "position": vec(sign * (GOAL_DEPTH / 2 + BALL_RADIUS), GOAL_HEIGHT / 2, 0.0),
            "components": [box((GOAL_DEPTH - 2 * BALL_RADIUS, GOAL_HEIGHT, GOAL_WIDTH), trigger=True)],
        }] + frame,
    }


def boards():
    # Four walls around the run-off, so the ball always stays in play.
    lx, lz = HALF_L + MARGIN, HALF_W + MARGIN
    walls = [("BoardNorth", (0.0, lz), (2 * lx, 0.4)), ("BoardSouth", (0.0, -lz), (2 * lx, 0.4)),
             ("BoardEast", (lx, 0.0), (0.4, 2 * lz)), ("BoardWest", (-lx, 0.0), (0.4, 2 * lz))]
    return [{"name": n, "position": vec(x, WALL_HEIGHT / 2, z),
             "components": [box((sx, WALL_HEIGHT, sz))]} for n, (x, z), (sx, sz) in walls]


def scene():
    objects = [
        {"name": "Pitch", "position": vec(0, 0, 0),
         "components": [
             box((LENGTH + 2 * MARGIN + 2, 1.0, WIDTH + 2 * MARGIN + 2), center=(0.0, -0.5, 0.0)),
             {"type": "NavMeshSurface", "size": [LENGTH, WIDTH], "margin": MARGIN - 0.5},
         ]},
        # The ball entering "GoalA" is a goal for Team_A, which attacks the right goal.
        goal("GoalLeft", -1.0, "GoalB"),
        goal("GoalRight", 1.0, "GoalA"),
        # Shooting spots in front of each goal for computer ball carriers.
        {"name": "ShootingSpotLeft", "tag": "DD", "position": vec(-(HALF_L - 14.0), 1.0, 0.0),
         "components": [box((10.0, 2.0, 16.0), trigger=True)]},
        {"name": "ShootingSpotRight", "tag": "DD", "position": vec(HALF_L - 14.0, 1.0, 0.0),
         "components": [box((10.0, 2.0, 16.0), trigger=True)]},
        {"name": "MidCamp", "position": vec(0, 0, 0)},
        # Mass and drag are tuned so that a pass of strength twice the distance rolls to a
        # mate 5-10 m away and a long kick from a shooting spot stays under the bar.
        {"name": "Ball", "layer": "SoccerBall", "position": vec(0, BALL_RADIUS, 0),
         "components": [
             {"type": "Rigidbody", "mass": 2.0, "drag": 0.3, "angularDrag": 0.5},
             {"type": "SphereCollider", "radius": BALL_RADIUS, "bounciness": 0.4},
             {"type": "BallController", "Pasueimage2": "GoalPicture", "fovTriger": "Ball"}]},
        {"name": "GameManager", "components": [{
            "type": "GameManager", "placesManager": "FieldPositions", "indicator": "Indicator",
            "midCampTransform": "MidCamp",
            "teamMananger1": team_record("Team_A", "left", "Controller1", "GoalLeft", "SelectionA"),
            "teamMananger2": team_record("Team_B", "right", "ControllerCPU", "GoalRight", "SelectionB"),
        }]},
        {"name": "SelectionA", "components": [{
            "type": "MultiSelection", "gameMananger": "GameManager", "team": "Team_A",
            "selectorPrefab": "templates/Selector.json"}]},
        {"name": "SelectionB", "components": [{
            "type": "MultiSelection", "gameMananger": "GameManager", "team": "Team_B",
            "selectorPrefab": "templates/Selector.json"}]},
        {"name": "Indicator", "components": [{"type": "PlayerIndicator", "offset": vec(0, 2.4, 0)}]},
        {"name": "FieldPositions",
         "components": [{"type": "CampPositionsManager", "LeftSide": "FieldPositions/Left",
                         "RightSide": "FieldPositions/Right"}],
         "children": [
             {"name": "Left", "active": False, "children": markers("left", 1.0)},
             {"name": "Right", "active": False, "children": markers("right", -1.0)},
         ]},
        {"name": "MainCamera", "tag": "MainCamera", "position": vec(0, 34, -58),
         "rotation": vec(30, 0, 0), "components": [{"type": "Camera", "fieldOfView": 50}]},
        {"name": "GoalPicture", "components": [{"type": "Canvas", "sortingOrder": 10}],
         "children": [
             {"name": "Banner", "components": [
                 {"type": "RectTransform", "anchorMin": [0.0, 0.4], "anchorMax": [1.0, 0.6],
                  "sizeDelta": [0, 0]},
                 {"type": "Image", "color": [0.05, 0.25, 0.1, 0.85]}]},
             {"name": "Label", "components": [
                 {"type": "RectTransform", "anchorMin": [0.0, 0.4], "anchorMax": [1.0, 0.6],
                  "sizeDelta": [0, 0]},
                 {"type": "Text", "text": "GOAL!", "fontSize": 96, "color": [1, 1, 1, 1]}]},
         ]},
    ] + boards() + players()
    return {
        "name": "MathController",
        "description": "The match: two teams of eleven on a 105 x 68 m pitch. Generated by "
                       "scripts/make_match_scene.py.",
        "layers": ["SoccerPlayer", "SoccerBall"],
        "objects": objects,
    }


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "scenes")
    path = os.path.join(root, "MathController.json")
    with open(path, "w") as f:
        json.dump(scene(), f, indent=1)
        f.write("\n")
    print("wrote", os.path.normpath(path))


if __name__ == "__main__":
    main()
