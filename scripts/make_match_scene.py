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
# slot: (role line, defence spot (x, z), attack spot (x, z)). 4-4-2. The block
# moves up 10 m (defenders) to 18 m (forwards) when the team has the ball, so
# that players are back in shape soon after the ball changes hands.
SLOTS = {
    0: ("deffender", (-50.0, 0.0), (-44.0, 0.0)),
    1: ("deffender", (-34.0, -22.0), (-24.0, -26.0)),
    2: ("deffender", (-37.0, -8.0), (-27.0, -9.0)),
    3: ("deffender", (-37.0, 8.0), (-27.0, 9.0)),
    4: ("deffender", (-34.0, 22.0), (-24.0, 26.0)),
    5: ("middle", (-20.0, -22.0), (-6.0, -26.0)),
    6: ("middle", (-22.0, -8.0), (-8.0, -10.0)),
    7: ("middle", (-22.0, 8.0), (-8.0, 10.0)),
    8: ("middle", (-20.0, 22.0), (-6.0, 26.0)),
    9: ("attack", (-4.0, -8.0), (14.0, -10.0)),
    10: ("attack", (-4.0, 8.0), (14.0, 10.0)),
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
                        "PlayerSkills": {"perfil": profile(slot, role)},
                        "FigureRenderer": figure(team, slot, len(out))},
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
BOARD_THICKNESS = 0.4
BALL_RADIUS = 0.11
PICKUP_RADIUS = 0.15  # a touch beyond the ball: noticed just before the body meets a player


def box(size, center=(0.0, 0.0, 0.0), trigger=False):
    c = {"type": "BoxCollider", "size": vec(*size), "center": vec(*center)}
    if trigger:
        c["isTrigger"] = True
    return c


def goal(name, sign, tag):
    # The volume sits behind the goal line, inside the net; posts, bar and net
    # are solid. The drawn frame's mouth faces the field.
    post = 0.12
    solid = []
    for z in (-GOAL_WIDTH / 2 - post / 2, GOAL_WIDTH / 2 + post / 2):
        solid.append({"name": "Post" if z < 0 else "Post2", "position": vec(0.0, GOAL_HEIGHT / 2, z),
                      "components": [box((post, GOAL_HEIGHT, post))]})
    solid.append({"name": "Bar", "position": vec(0.0, GOAL_HEIGHT + post / 2, 0.0),
                  "components": [box((post, post, GOAL_WIDTH + 2 * post))]})
    solid.append({"name": "BackNet", "position": vec(sign * (GOAL_DEPTH + 0.1), GOAL_HEIGHT / 2, 0.0),
                  "components": [box((0.1, GOAL_HEIGHT, GOAL_WIDTH))]})
    for z in (-GOAL_WIDTH / 2 - 0.05, GOAL_WIDTH / 2 + 0.05):
        solid.append({"name": "SideNet" if z < 0 else "SideNet2",
                      "position": vec(sign * GOAL_DEPTH / 2, GOAL_HEIGHT / 2, z),
                      "components": [box((GOAL_DEPTH, GOAL_HEIGHT, 0.1))]})
    solid.append({"name": "RoofNet", "position": vec(sign * GOAL_DEPTH / 2, GOAL_HEIGHT + 0.05, 0.0),
                  "components": [box((GOAL_DEPTH, 0.1, GOAL_WIDTH))]})
    return {
        "name": name, "position": vec(sign * HALF_L, 0.0, 0.0),
        "children": [{
            "name": "Volume", "tag": tag,
            "position": vec(sign * (GOAL_DEPTH / 2 + BALL_RADIUS), GOAL_HEIGHT / 2, 0.0),
            "components": [box((GOAL_DEPTH - 2 * BALL_RADIUS, GOAL_HEIGHT, GOAL_WIDTH), trigger=True)],
        }, {
            "name": "Frame", "rotation": vec(0.0, -sign * 90.0, 0.0),
            "components": [{"type": "GoalRenderer", "width": GOAL_WIDTH, "height": GOAL_HEIGHT,
                            "depth": GOAL_DEPTH}],
        }] + solid,
    }


def boards():
    # Four walls around the run-off, so the ball always stays in play.
    lx, lz = HALF_L + MARGIN, HALF_W + MARGIN
    t = BOARD_THICKNESS
    walls = [("BoardNorth", (0.0, lz), (2 * lx, t)), ("BoardSouth", (0.0, -lz), (2 * lx, t)),
             ("BoardEast", (lx, 0.0), (t, 2 * lz)), ("BoardWest", (-lx, 0.0), (t, 2 * lz))]
    return [{"name": n, "position": vec(x, WALL_HEIGHT / 2, z),
             "components": [box((sx, WALL_HEIGHT, sz)),
                            {"type": "MeshRenderer", "shape": "Box", "size": vec(sx, WALL_HEIGHT, sz),
                             "color": [0.92, 0.92, 0.95, 1]}]}
            for n, (x, z), (sx, sz) in walls]


# ---- what is drawn -----------------------------------------------------------

KITS = {
    # shirt, shorts, socks; the goalkeeper's shirt
    "Team_A": ([0.80, 0.10, 0.12, 1], [0.96, 0.96, 0.96, 1], [0.80, 0.10, 0.12, 1], [0.15, 0.65, 0.25, 1]),
    "Team_B": ([0.12, 0.30, 0.80, 1], [0.08, 0.10, 0.22, 1], [0.96, 0.96, 0.96, 1], [0.95, 0.80, 0.10, 1]),
}
SKIN = [[0.87, 0.68, 0.54, 1], [0.62, 0.44, 0.32, 1], [0.95, 0.78, 0.66, 1], [0.45, 0.30, 0.21, 1]]
HAIR = [[0.20, 0.13, 0.08, 1], [0.05, 0.04, 0.03, 1], [0.55, 0.38, 0.18, 1], [0.12, 0.08, 0.05, 1]]
GRASS_MARGIN = 9.0   # grass beyond the lines, reaching under the stands
STAND_GAP = 8.0      # from the lines to the front of a stand


def figure(team, slot, index):
    shirt, shorts, socks, keeper = KITS[team]
    return {"shirtColor": keeper if slot == 0 else shirt, "shortsColor": shorts, "socksColor": socks,
            "skinColor": SKIN[index % len(SKIN)], "hairColor": HAIR[(index * 3) % len(HAIR)],
            "number": slot + 1}


CROWD_FRAMES = [f"venue/crowd_{i}.png" for i in range(4)]
CROWD_FPS = 3.0  # of four frames: a second later the stands show another one


def stand(name, x, z, yaw, length, rows, roof, seat):
    return {"name": name, "position": vec(x, 0.0, z), "rotation": vec(0.0, yaw, 0.0),
            "components": [{"type": "StandRenderer", "length": length, "rows": rows, "roof": roof,
                            "seatColor": seat},
                           {"type": "CrowdAnimation", "textures": CROWD_FRAMES, "fps": CROWD_FPS}]}


def venue():
    side_z = HALF_W + STAND_GAP
    end_x = HALF_L + STAND_GAP
    return [
        {"name": "Sun", "rotation": vec(50.0, -30.0, 0.0),
         "components": [{"type": "Light", "intensity": 1.05, "shadowStrength": 0.7}]},
        # Stands face the field: the far side tall and roofed, the camera's side low.
        stand("StandFar", 0.0, side_z, 180.0, LENGTH + 12.0, 16, True, [0.16, 0.30, 0.62, 1]),
        stand("StandNear", 0.0, -side_z, 0.0, LENGTH + 12.0, 6, False, [0.16, 0.30, 0.62, 1]),
        stand("StandLeft", -end_x, 0.0, 90.0, WIDTH + 12.0, 12, True, [0.62, 0.12, 0.14, 1]),
        stand("StandRight", end_x, 0.0, -90.0, WIDTH + 12.0, 12, True, [0.62, 0.12, 0.14, 1]),
    ]


def scene():
    objects = [
        {"name": "Pitch", "position": vec(0, 0, 0),
         "components": [
             box((LENGTH + 2 * MARGIN + 2, 1.0, WIDTH + 2 * MARGIN + 2), center=(0.0, -0.5, 0.0)),
             {"type": "NavMeshSurface", "size": [LENGTH, WIDTH], "margin": MARGIN - 0.5},
         ],
         "children": [{
            # The drawing runs its length along its forward: turned onto x.
            "name": "Surface", "rotation": vec(0.0, 90.0, 0.0),
            "components": [{"type": "PitchRenderer", "length": LENGTH, "width": WIDTH,
                            "margin": GRASS_MARGIN}]}]},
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
             {"type": "BallController", "Pasueimage2": "GoalPicture", "fovTriger": "Ball/PickUp"}],
         "children": [
             # The pick-up trigger the players' pick-up volumes notice; protection switches it
             # off while the body's own collider keeps the ball on the pitch.
             {"name": "PickUp", "layer": "SoccerBall", "components": [
                 {"type": "SphereCollider", "radius": PICKUP_RADIUS, "isTrigger": True}]},
             # The drawn ball rolls by itself with the ball's movement.
             {"name": "Visual", "components": [
                 {"type": "MeshRenderer", "shape": "Sphere", "size": vec(0.22, 0.22, 0.22),
                  "pattern": "Panels", "color": [0.97, 0.97, 0.97, 1]},
                 {"type": "RollingSphere", "radius": 0.11}]}]},
        {"name": "GameManager", "components": [{
            "type": "GameManager", "placesManager": "FieldPositions", "indicator": "Indicator",
            "midCampTransform": "MidCamp",
            "teamMananger1": team_record("Team_A", "left", "Controller1", "GoalLeft", "SelectionA"),
            "teamMananger2": team_record("Team_B", "right", "ControllerCPU", "GoalRight", "SelectionB"),
        }]},
        # Each seed starts the players a little off their marks: no two matches alike.
        {"name": "KickOff", "components": [{"type": "KickOffSpread", "radius": 0.75, "turnDegrees": 10.0}]},
        # The match's rules for the checking mode (--check): everybody inside the
        # boards' inner faces, nobody stuck on his way somewhere.
        {"name": "Checks", "components": [
            {"type": "PlayAreaCheck",
             "size": [round(2 * (HALF_L + MARGIN - BOARD_THICKNESS / 2), 3),
                      round(2 * (HALF_W + MARGIN - BOARD_THICKNESS / 2), 3)],
             "floor": -0.5, "ceiling": 3.0},
            {"type": "StuckCheck", "stuckSeconds": 10.0, "moveDistance": 0.5, "arrivedDistance": 1.0}]},
        # Counts the match for the report and the end-of-match panel.
        {"name": "Statistics", "components": [{"type": "MatchStatistics"}]},
        {"name": "SelectionA", "components": [{
            "type": "MultiSelection", "gameMananger": "GameManager", "team": "Team_A",
            "selectorPrefab": "templates/Selector.json"}]},
        {"name": "SelectionB", "components": [{
            "type": "MultiSelection", "gameMananger": "GameManager", "team": "Team_B",
            "selectorPrefab": "templates/Selector.json"}]},
        # The arrow is shown while a pass is aimed at the player it floats over (the game
        # manager hides the whole indicator until then).
        {"name": "Indicator", "components": [{"type": "PlayerIndicator", "offset": vec(0, 2.4, 0)}],
         "children": [{"name": "Arrow", "components": [
             {"type": "MeshRenderer", "shape": "Arrow", "size": vec(0.45, 0.7, 0.45),
              "color": [0.25, 1.0, 0.35, 1], "unlit": True, "castShadows": False}]}]},
        {"name": "FieldPositions",
         "components": [{"type": "CampPositionsManager", "LeftSide": "FieldPositions/Left",
                         "RightSide": "FieldPositions/Right"}],
         "children": [
             {"name": "Left", "active": False, "children": markers("left", 1.0)},
             {"name": "Right", "active": False, "children": markers("right", -1.0)},
         ]},
        {"name": "MainCamera", "tag": "MainCamera", "position": vec(0, 34, -58),
         "rotation": vec(30, 0, 0),
         "components": [{"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.3,
                         "farClipPlane": 800}]},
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
    ] + venue() + boards() + players()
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
