#!/usr/bin/env python3
"""Writes assets/scenes/MathController.json, the match scene.

The pitch lies along x (105 m) and across z (68 m), centre at the origin.
Team_A plays from the left half (x < 0) toward +x, Team_B from the right.
Run it again after changing the layout below; the scene file is committed.
"""
import json
import math
import os

from scene_parts import (BUTTON, DIM, GOAL_DEPTH, GOAL_HEIGHT, GOAL_WIDTH, HALF_L, HALF_W, KIT_A, KIT_B, KITS,
                         KITS_ASSET, LENGTH, PANEL, WHITE, WIDTH, ads, button, camera, canvas, crowd_sound, fill,
                         goal_frame, image, kits_asset, label, menu_object, navigation, node, rect, text_key, vec,
                         venues)

# Field positions of the left side (attacking +x); the right side mirrors x.
# slot: (role line, defence spot (x, z), attack spot (x, z)). A 4-4-2 whose wide
# midfielders play as wingers (forwards, so that passes go out to them), about
# 28 m from the back line to the forwards when defending; with the ball the
# block moves up 8 to 32 m (the wingers up level with the forwards), the full
# backs and wingers out on the flanks. The block also moves with the ball
# (FormationShift below).
SLOTS = {
    0: ("deffender", (-50.0, 0.0), (-44.0, 0.0)),
    1: ("deffender", (-30.0, -19.0), (-21.0, -25.0)),
    2: ("deffender", (-32.0, -6.5), (-24.0, -8.0)),
    3: ("deffender", (-32.0, 6.5), (-24.0, 8.0)),
    4: ("deffender", (-30.0, 19.0), (-21.0, 25.0)),
    5: ("attack", (-18.0, -20.0), (14.0, -26.0)),
    6: ("middle", (-20.0, -6.0), (-10.0, -8.0)),
    7: ("middle", (-20.0, 6.0), (-10.0, 8.0)),
    8: ("attack", (-18.0, 20.0), (14.0, 26.0)),
    9: ("attack", (-4.0, -6.0), (14.0, -7.0)),
    10: ("attack", (-4.0, 6.0), (14.0, 7.0)),
}

# The block moves with the ball (FormationShift): along the pitch by this share of the ball's
# distance from halfway, at most so far back (a defending team holds its line) and forward (an
# attacking one follows its carrier up), across by this share of its distance from the middle; a
# team with the ball also comes a quarter of the way toward it; the two mates nearest the carrier
# offer him a pass 14 m away, as far ahead as out to their side.
FORMATION_SHIFT = {"along": 0.8, "alongBack": 5.0, "alongForward": 28.0, "across": 0.35, "acrossLimit": 10.0,
                   "pullDefending": 0.0, "pullAttacking": 0.25, "inside": [50.0, 32.0], "supportMates": 2,
                   "supportDistance": 14.0, "supportAhead": 1.0}

# The computer's levels of play: how wide it shoots and passes, how far and how quickly its keeper
# reaches for a shot, how hard it presses (the presser sprints beyond this distance of the ball and
# looks where the ball is this often) and how far its players reach for a pass. Normal is the play
# the match figures describe; easy lets a person win (its players close a carrier down without
# tackling him or taking his ball by running into it, and pass without looking along the pass), hard
# makes him play well. A person's kick near the computer's goal is helped between the posts, the
# more the easier.
LEVELS = {
    "easyRules": {"shotSpread": 26, "passError": 15, "keeperSaveReach": 1.0, "keeperReaction": 0.6,
                  "pressSprintDistance": 1000, "pressReaction": 0.6, "receiveReach": 0.6,
                  "pressTackles": False, "pressStandOff": 2.5, "touchTackles": False, "passLaneAlongPass": False,
                  "letFastBallsBy": 7.0, "personShotAssist": 60},
    "normalRules": {"shotSpread": 15, "passError": 0, "keeperSaveReach": 2.4, "keeperReaction": 0.2,
                    "pressSprintDistance": 5, "pressReaction": 0, "receiveReach": 1.3, "personShotAssist": 15},
    "hardRules": {"shotSpread": 11, "passError": 0, "keeperSaveReach": 2.8, "keeperReaction": 0.12,
                  "pressSprintDistance": 3, "pressReaction": 0, "receiveReach": 1.5},
}

TEAMS = [
    # name, side, mirror sign, facing (degrees about up), object prefix
    ("Team_A", "left", 1.0, 90.0, "A"),
    ("Team_B", "right", -1.0, -90.0, "B"),
]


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
    # The wingers keep a midfielder's legs.
    name = "goalkeeper" if slot == 0 else "midfielder" if slot in (5, 8) else PROFILES[role]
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
                        "AIController": {"goalkeeper": slot == 0},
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
# Behind the goals more: two players must be able to pass each other between
# a goal's back net and the boards.
END_MARGIN = 6.0
WALL_HEIGHT = 1.2     # advertising boards that keep the ball in play
BOARD_THICKNESS = 0.4
FENCE_HEIGHT = 12.0   # with the (undrawn) net above them, for a ball kicked high (one cleared 7 m)
# A computer carrier shoots as he runs into one of these volumes in front of each goal:
# centred SHOOT_OUT from the goal line, SHOOT_DEPTH deep along the pitch, SHOOT_WIDTH across
# (up to 18 m out and 20 m wide: a carrier who got the ball close in, or came from the side, shoots
# too, rather than walking it in; farther out he shoots now and then when the way is clear).
SHOOT_OUT, SHOOT_DEPTH, SHOOT_WIDTH = 9.0, 18.0, 20.0
BALL_RADIUS = 0.11
# 1.5 kg: a long kick leaves at 13 m/s and rises to 1.5 m (under the bar from anywhere); at 2 kg
# a shot from 20 m took two seconds and every keeper got to it.
BALL_MASS = 1.5
# The kicker or passer cannot take his own ball back for this long (he took it back in the frame he
# kicked it, the ball still in his pick-up volume).
SENDER_RETAKE_DELAY = 0.4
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
    # Agents go round what stands on the ground (posts and nets), and through the mouth.
    for part in solid:
        size = part["components"][0]["size"]
        if part["name"] not in ("Bar", "RoofNet"):
            part["components"].append({"type": "NavMeshObstacle", "size": [size[0], size[2]]})
    return {
        "name": name, "position": vec(sign * HALF_L, 0.0, 0.0),
        "children": [{
            "name": "Volume", "tag": tag,
            "position": vec(sign * (GOAL_DEPTH / 2 + BALL_RADIUS), GOAL_HEIGHT / 2, 0.0),
            "components": [box((GOAL_DEPTH - 2 * BALL_RADIUS, GOAL_HEIGHT, GOAL_WIDTH), trigger=True)],
        }, goal_frame(sign)] + solid,
    }


def boards():
    # Four walls around the run-off, so the ball always stays in play.
    lx, lz = HALF_L + END_MARGIN, HALF_W + MARGIN
    t = BOARD_THICKNESS
    walls = [("BoardNorth", (0.0, lz), (2 * lx, t)), ("BoardSouth", (0.0, -lz), (2 * lx, t)),
             ("BoardEast", (lx, 0.0), (t, 2 * lz)), ("BoardWest", (-lx, 0.0), (t, 2 * lz))]
    return [{"name": n, "position": vec(x, WALL_HEIGHT / 2, z),
             "components": [box((sx, FENCE_HEIGHT, sz), center=(0.0, (FENCE_HEIGHT - WALL_HEIGHT) / 2, 0.0)),
                            {"type": "MeshRenderer", "shape": "Box", "size": vec(sx, WALL_HEIGHT, sz),
                             "color": [0.92, 0.92, 0.95, 1]}]}
            for n, (x, z), (sx, sz) in walls]


def goal_line_boards():
    """Boards along each goal line beside the goal, and an undrawn net above
    the goal's mouth: the ball comes back into play instead of lying behind a
    goal line, and nobody plays behind one. The run-off behind the goals is
    closed off (two players no longer need to pass each other there)."""
    t = BOARD_THICKNESS
    post = 0.12
    inner = GOAL_WIDTH / 2 + post          # the outside of a post
    outer = HALF_W + MARGIN - t / 2        # the side boards' inner face
    length = outer - inner
    out = []
    for end, sign in (("West", -1.0), ("East", 1.0)):
        x = sign * (HALF_L + t / 2)        # the inner face on the goal line
        for side, zs in (("South", -1.0), ("North", 1.0)):
            z = zs * (inner + length / 2)
            out.append({"name": f"GoalLine{end}{side}", "position": vec(x, WALL_HEIGHT / 2, z),
                        "components": [box((t, FENCE_HEIGHT, length), center=(0.0, (FENCE_HEIGHT - WALL_HEIGHT) / 2, 0.0)),
                                       {"type": "NavMeshObstacle", "size": [t, length]},
                                       {"type": "MeshRenderer", "shape": "Box", "size": vec(t, WALL_HEIGHT, length),
                                        "color": [0.92, 0.92, 0.95, 1]}]})
        above = FENCE_HEIGHT - (GOAL_HEIGHT + post)
        out.append({"name": f"GoalLine{end}Above",
                    "position": vec(x, GOAL_HEIGHT + post + above / 2, 0.0),
                    "components": [box((t, above, 2 * inner))]})
    return out + corner_boards()


# How much of each leg of a corner of the boards the corner board cuts off.
CORNER_CUT = 3.0


def corner_boards():
    """A board across each corner where a goal line's boards meet the side
    boards, 45 degrees to both: in a square corner a ball lay out of every
    player's reach, and the two players who went for it pressed into each
    other there for good."""
    t = BOARD_THICKNESS
    ends, sides = HALF_L, HALF_W + MARGIN - t / 2   # the inner faces that meet
    length = CORNER_CUT * math.sqrt(2.0) + 2 * t    # into the boards it joins
    out = []
    for end, sx in (("West", -1.0), ("East", 1.0)):
        for side, sz in (("South", -1.0), ("North", 1.0)):
            # The middle of the cut, then out by half the board, so that its
            # inner face lies on the cut.
            x = sx * (ends - CORNER_CUT / 2 + t / (2 * math.sqrt(2.0)))
            z = sz * (sides - CORNER_CUT / 2 + t / (2 * math.sqrt(2.0)))
            out.append({"name": f"Corner{end}{side}", "position": vec(x, WALL_HEIGHT / 2, z),
                        "rotation": vec(0.0, 45.0 * sx * sz, 0.0),
                        "components": [box((length, FENCE_HEIGHT, t), center=(0.0, (FENCE_HEIGHT - WALL_HEIGHT) / 2, 0.0)),
                                       {"type": "NavMeshObstacle", "size": [length, t]},
                                       {"type": "MeshRenderer", "shape": "Box", "size": vec(length, WALL_HEIGHT, t),
                                        "color": [0.92, 0.92, 0.95, 1]}]})
    return out


# ---- what is drawn -----------------------------------------------------------

# The kits worn until the team choice stores others (MatchKits puts those on).
TEAM_KITS = {"Team_A": KITS[KIT_A][1:], "Team_B": KITS[KIT_B][1:]}
SKIN = [[0.87, 0.68, 0.54, 1], [0.62, 0.44, 0.32, 1], [0.95, 0.78, 0.66, 1], [0.45, 0.30, 0.21, 1]]
HAIR = [[0.20, 0.13, 0.08, 1], [0.05, 0.04, 0.03, 1], [0.55, 0.38, 0.18, 1], [0.12, 0.08, 0.05, 1],
        [0.78, 0.62, 0.32, 1]]
HAIR_STYLES = ["short", "crop", "curly", "short", "shaved", "crop", "short"]


def figure(team, slot, index):
    shirt, shorts, socks, keeper = TEAM_KITS[team]
    return {"shirtColor": keeper if slot == 0 else shirt, "shortsColor": shorts, "socksColor": socks,
            "skinColor": SKIN[index % len(SKIN)], "hairColor": HAIR[(index * 3) % len(HAIR)],
            "hairStyle": HAIR_STYLES[(index * 5) % len(HAIR_STYLES)], "number": slot + 1}


# ---- the camera, the sounds and the screens over the match -------------------

# The camera looks down the pitch (+x) from behind the left goal and pulls back
# and up as the two selected players move apart, at most `maxZoom`. Each shape
# of screen has its own set-up (the one with the largest minAspect the
# screen's width over height reaches): name, minAspect, offset from the ball,
# vertical field of view, narrowest horizontal one, most pull-back.
CAMERA_SETUPS = [
    ("upright", 0.0, (-11.0, 13.0, 0.0), 46.0, 28.0, 3.0),
    ("standard", 1.0, (-17.0, 10.5, 0.0), 40.0, 0.0, 5.0),
    ("wide", 1.6, (-17.0, 10.5, 0.0), 38.0, 0.0, 5.0),
]
INDICATOR_HEIGHT = 2.6  # the pass arrow floats over the aimed mate's head
PASS_COLOR = [0.45, 1.0, 0.5, 1]
CAMERA_LEAD = 4.0  # metres down the pitch from the ball to what the camera looks at
KICK_OFF_ZOOM = 5.0  # the two centre forwards start 20 m apart


def match_camera():
    name, _, offset, fov, min_fov, max_zoom = CAMERA_SETUPS[-1]
    zoom = min(KICK_OFF_ZOOM, max_zoom)
    x, y, z = CAMERA_LEAD + offset[0] - zoom, offset[1] + zoom + BALL_RADIUS, offset[2]
    pitch = math.degrees(math.atan2(y - BALL_RADIUS, CAMERA_LEAD - x))
    setups = [{"name": n, "minAspect": a, "targetOffsetPos": vec(*o), "fieldOfView": f,
               "minHorizontalFieldOfView": h, "maxZoom": m} for n, a, o, f, h, m in CAMERA_SETUPS]
    return camera((x, y, z), (pitch, 90.0, 0.0), fov=fov, min_horizontal_fov=min_fov, extra=[{
        "type": "CameraController", "target": "CameraTarget", "targetOffsetPos": vec(*offset),
        "dampPosition": 2.5, "dampRotation": 2.5, "automaticZoom": True, "maxZoom": max_zoom}, {
        "type": "CameraSetups", "setups": setups, "controller": "MainCamera", "camera": "MainCamera"}])


def camera_target():
    # The camera follows the ball led on down the pitch: the play ahead of the ball in view.
    return {"name": "CameraTarget", "position": vec(CAMERA_LEAD, BALL_RADIUS, 0.0),
            "components": [{"type": "CameraTarget", "follow": "Ball", "lead": vec(CAMERA_LEAD, 0.0, 0.0),
                            "farthestX": HALF_L}]}


def sounds():
    return {"name": "Sounds", "components": [
        {"type": "AudioSource", "volume": 0.9},
        {"type": "MatchSounds", "source": "Sounds", "kick": "sounds/kick.wav", "whistle": "sounds/whistle.wav",
         "fullTimeWhistle": "sounds/whistle_long.wav", "cheer": "sounds/cheer.wav", "clock": "MatchFlow"}]}


GAUGE, GAP = 76, 16
# The gauges' captions with the ball and without it: the abilities they show.
ATTACK_CAPTIONS = ("Kick", "Hold")
DEFENCE_CAPTIONS = ("Pass", "Slide")
VALUE_COLOR = [0.30, 0.88, 0.45, 1]


def gauge(path, name, x, caption, icon, team=None):
    """One ability gauge: a dark disc, the value ring, the icon and its cooldown shade, and
    its caption: one word, or a pair (with the ball, without it) that follows the ball."""
    full = f"{path}/{name}"
    words = caption if isinstance(caption, str) else caption[1]
    caption_node = label("Caption", words, rect((0.5, 0), pos=(0, -12), size=(110, 20)), size=15, color=DIM)
    if not isinstance(caption, str):
        caption_node["components"].append({"type": "GaugeCaption", "team": team, "text": f"{full}/Caption",
                                           "withBall": text_key(caption[0]), "withoutBall": text_key(caption[1])})
    return node(name, [
        rect((0, 0), pos=(x, 0), size=(GAUGE, GAUGE), pivot=(0, 0)),
        image([0.04, 0.05, 0.09, 0.72], "ui/disc.png"),
        {"type": "UISkillAbility", "img_icon": f"{full}/Icon", "img_value": f"{full}/Value",
         "img_cooldown": f"{full}/Icon/Cooldown"}], [
        node("Value", [rect((0, 0), (1, 1), size=(0, 0)),
                       image(VALUE_COLOR, "ui/ring.png", imageType="Filled", fillMethod="Radial360",
                             fillOrigin=2, fillClockwise=True)]),
        node("Icon", [rect((0.5, 0.5), size=(54, 54)), image(WHITE, icon)], [
            node("Cooldown", [rect((0, 0), (1, 1), size=(0, 0)),
                              image([0.0, 0.0, 0.0, 0.62], "ui/disc.png", imageType="Filled",
                                    fillMethod="Radial360", fillOrigin=2, fillClockwise=False, fillAmount=0)])]),
        caption_node])


def team_gauges(name, team, corner):
    path = f"HUD/{name}"
    width = 3 * GAUGE + 2 * GAP
    x = 28 if corner == 0 else -28
    group = node(name, [rect((corner, 0), pos=(x, 40), size=(width, GAUGE), pivot=(corner, 0))], [
        gauge(path, "Stamina", 0, "Stamina", "skills/icons/stamina.png"),
        gauge(path, "Attack", GAUGE + GAP, ATTACK_CAPTIONS, "skills/icons/kick.png", team),
        gauge(path, "Defense", 2 * (GAUGE + GAP), DEFENCE_CAPTIONS, "skills/icons/slide.png", team)])
    record = {"team": team, "container": path, "UIStamina": f"{path}/Stamina", "UIAttack": f"{path}/Attack",
              "UIDeffense": f"{path}/Defense"}
    return group, record


def hud():
    group_a, record_a = team_gauges("TeamA", "Team_A", 0)
    group_b, record_b = team_gauges("TeamB", "Team_B", 1)
    scoreboard = node("Scoreboard", [rect((0.5, 1), pos=(0, -14), size=(250, 60), pivot=(0.5, 1)), image(PANEL)], [
        node("KitA", [rect((0, 0.5), pos=(12, 0), size=(16, 40), pivot=(0, 0.5)), image(KITS[KIT_A][1])]),
        node("KitB", [rect((1, 0.5), pos=(-12, 0), size=(16, 40), pivot=(1, 0.5)), image(KITS[KIT_B][1])]),
        node("Score", [rect((0, 0), (1, 1), size=(-60, 0)), {"type": "Text", "text": "0 0", "fontSize": 42},
                       {"type": "Score", "text": "HUD/Scoreboard/Score"}])])
    # The clock beside the score, one row at the top: the far goal stays in view under it.
    clock = node("Clock", [rect((0.5, 1), pos=(131, -14), size=(96, 60), pivot=(0, 1)), image(PANEL)], [
        label("Time", "00:00", rect((0, 0), (1, 1), size=(0, 0)), size=24)])
    # Phones have no Start button: a pause button in the corner.
    pause = button("Pause", "II", "MatchFlow", "OpenPause", rect((1, 1), pos=(-20, -20), size=(56, 56), pivot=(1, 1)),
                   size=26)
    c = canvas("HUD", [scoreboard, clock, group_a, group_b, pause], order=0)
    c["components"].append({"type": "TouchControlsSwitch", "on": True})
    c["components"].append({"type": "UIPlayerAbilities", "abilitiesTeamA": record_a, "abilitiesTeamB": record_b,
                            "showAIHud": False})
    return c


def goal_picture():
    return canvas("GoalPicture", [
        node("Banner", [rect((0, 0.4), (1, 0.6), size=(0, 0)), image([0.05, 0.25, 0.1, 0.85])]),
        label("Label", "GOAL!", rect((0, 0.42), (1, 0.6), size=(0, 0)), size=96),
        label("Hint", "Press any button to play on", rect((0, 0.4), (1, 0.45), size=(0, 0)), size=22, color=DIM),
    ], order=10)


def centred_box(name, size, children):
    return node(name, [rect((0.5, 0.5), size=size), image(PANEL)], children)


def pause_panel():
    box = centred_box("Box", (440, 300), [
        label("Title", "Paused", rect((0.5, 1), pos=(0, -52), size=(400, 60)), size=46),
        button("Continue", "Continue", "MatchFlow", "Resume", rect((0.5, 0.5), pos=(0, -6), size=(320, 58))),
        button("Menu", "Back to the menu", "Menu", "BackToMenu", rect((0.5, 0.5), pos=(0, -80), size=(320, 58))),
    ])
    c = canvas("PausePanel", [node("Dim", fill([0, 0, 0, 0.5])), box], order=20, active=False)
    c["components"] += [navigation("PausePanel/Box", ["Continue", "Menu"], back="Continue"),
                        {"type": "TouchControlsSwitch", "on": False}]
    return c


def full_time_panel():
    box = centred_box("Box", (620, 470), [
        label("Title", "Full time", rect((0.5, 1), pos=(0, -46), size=(560, 60)), size=46),
        node("Score", [rect((0.5, 1), pos=(0, -108), size=(300, 64)), {"type": "Text", "text": "0 0", "fontSize": 56},
                       {"type": "Score", "text": "FullTime/Box/Score"}]),
        node("Stats", [rect((0.5, 1), pos=(0, -150), size=(560, 190), pivot=(0.5, 1)),
                       {"type": "FullTimeStats", "names": "FullTime/Box/Stats/Names",
                        "teamA": "FullTime/Box/Stats/TeamA", "teamB": "FullTime/Box/Stats/TeamB"}], [
            label("Names", "", rect((0, 0), (0.5, 1), size=(0, 0)), size=22, color=DIM, align="Left"),
            label("TeamA", "", rect((0.5, 0), (0.75, 1), size=(0, 0)), size=22),
            label("TeamB", "", rect((0.75, 0), (1, 1), size=(0, 0)), size=22)]),
        button("Again", "Play again", "Menu", "playGame", rect((0.5, 0), pos=(-150, 54), size=(260, 58))),
        button("Menu", "Back to the menu", "Menu", "BackToMenu", rect((0.5, 0), pos=(150, 54), size=(260, 58))),
    ])
    c = canvas("FullTime", [node("Dim", fill([0, 0, 0, 0.45])), box], order=30, active=False)
    c["components"] += [navigation("FullTime/Box", ["Again", "Menu"]), {"type": "TouchControlsSwitch", "on": False}]
    return c


def scene():
    objects = [
        {"name": "Pitch", "position": vec(0, 0, 0),
         "components": [
             box((LENGTH + 2 * END_MARGIN + 2, 1.0, WIDTH + 2 * MARGIN + 2), center=(0.0, -0.5, 0.0)),
             {"type": "NavMeshSurface", "size": [LENGTH + 2 * (END_MARGIN - MARGIN), WIDTH], "margin": MARGIN - 0.5},
         ]},
        # The ball entering "GoalA" is a goal for Team_A, which attacks the right goal.
        goal("GoalLeft", -1.0, "GoalB"),
        goal("GoalRight", 1.0, "GoalA"),
        # Shooting spots in front of each goal for computer ball carriers.
        # Each names the goal it is in front of: a carrier shoots only from the spot before the goal he attacks.
        {"name": "ShootingSpotLeft", "tag": "DD", "position": vec(-(HALF_L - SHOOT_OUT), 1.0, 0.0),
         "components": [box((SHOOT_DEPTH, 2.0, SHOOT_WIDTH), trigger=True),
                        {"type": "ShootingSpot", "goal": "GoalLeft"}]},
        {"name": "ShootingSpotRight", "tag": "DD", "position": vec(HALF_L - SHOOT_OUT, 1.0, 0.0),
         "components": [box((SHOOT_DEPTH, 2.0, SHOOT_WIDTH), trigger=True),
                        {"type": "ShootingSpot", "goal": "GoalRight"}]},
        {"name": "MidCamp", "position": vec(0, 0, 0)},
        # Mass and drag are tuned so that a pass of strength twice the distance reaches a
        # mate 5-10 m away, and a shot from a shooting spot stays under the bar and keeps
        # ahead of its sprinting shooter all the way to the goal (with more drag he ran
        # onto his own shot and walked the ball into the net).
        {"name": "Ball", "layer": "SoccerBall", "position": vec(0, BALL_RADIUS, 0),
         "components": [
             {"type": "Rigidbody", "mass": BALL_MASS, "drag": 0.1, "angularDrag": 0.5},
             {"type": "SphereCollider", "radius": BALL_RADIUS, "bounciness": 0.4},
             {"type": "BallController", "Pasueimage2": "GoalPicture", "fovTriger": "Ball/PickUp",
              "senderRetakeDelay": SENDER_RETAKE_DELAY}],
         "children": [
             # The pick-up trigger the players' pick-up volumes notice; protection switches it
             # off while the body's own collider keeps the ball on the pitch.
             {"name": "PickUp", "layer": "SoccerBall", "components": [
                 {"type": "SphereCollider", "radius": PICKUP_RADIUS, "isTrigger": True}]},
             # The drawn ball rolls by itself with the ball's movement.
             {"name": "Visual", "components": [
                 {"type": "MeshRenderer", "shape": "Sphere", "size": vec(0.22, 0.22, 0.22),
                  "material": "venue/ball.material.json"},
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
             "size": [round(2 * (HALF_L + END_MARGIN - BOARD_THICKNESS / 2), 3),
                      round(2 * (HALF_W + MARGIN - BOARD_THICKNESS / 2), 3)],
             "floor": -0.5, "ceiling": 3.0},
            {"type": "StuckCheck", "stuckSeconds": 10.0, "moveDistance": 0.5, "arrivedDistance": 1.0}]},
        # How well the computer plays (the stored "Level", or --level): what each level changes.
        {"name": "Level", "components": [dict({"type": "LevelOfPlay"}, **LEVELS)]},
        # Counts the match for the report and the end-of-match panel.
        {"name": "Statistics", "components": [{"type": "MatchStatistics"}]},
        # The keepers keep goal for the computer on both sides: never selected.
        {"name": "SelectionA", "components": [{
            "type": "MultiSelection", "gameMananger": "GameManager", "team": "Team_A",
            "selectorPrefab": "templates/Selector.json", "skipKeepers": True}]},
        {"name": "SelectionB", "components": [{
            "type": "MultiSelection", "gameMananger": "GameManager", "team": "Team_B",
            "selectorPrefab": "templates/Selector.json", "skipKeepers": True}]},
        # The arrow over the mate a pass is aimed at, and a ring at his feet, are shown
        # while the pass is aimed (the game manager hides the whole indicator until then).
        {"name": "Indicator", "components": [{"type": "PlayerIndicator", "offset": vec(0, INDICATOR_HEIGHT, 0)}],
         "children": [
             {"name": "Arrow", "components": [
                 {"type": "MeshRenderer", "shape": "Arrow", "size": vec(0.8, 1.1, 0.8),
                  "color": PASS_COLOR, "unlit": True, "castShadows": False}]},
             {"name": "Ring", "position": vec(0, 0.04 - INDICATOR_HEIGHT, 0), "components": [
                 {"type": "MeshRenderer", "shape": "Ring", "size": vec(1.7, 1, 1.7), "innerRadius": 0.74,
                  "color": PASS_COLOR, "unlit": True, "castShadows": False}]}]},
        {"name": "FieldPositions",
         "components": [{"type": "CampPositionsManager", "LeftSide": "FieldPositions/Left",
                         "RightSide": "FieldPositions/Right"},
                        dict({"type": "FormationShift"}, **FORMATION_SHIFT)],
         "children": [
             {"name": "Left", "active": False, "children": markers("left", 1.0)},
             {"name": "Right", "active": False, "children": markers("right", -1.0)},
         ]},
        camera_target(),
        match_camera(),
        {"name": "MatchFlow", "components": [
            {"type": "Pause", "ball": "Ball"},
            {"type": "PauseControls", "pause": "MatchFlow", "panel": "PausePanel", "clock": "MatchFlow"},
            {"type": "MatchClock", "text": "HUD/Clock/Time", "matchSeconds": 180, "fullTimePanel": "FullTime"},
            {"type": "MatchSetup", "gameManager": "GameManager"},
            {"type": "MatchKits", "kits": KITS_ASSET,
             "kitSwatchA": "HUD/Scoreboard/KitA", "kitSwatchB": "HUD/Scoreboard/KitB"}]},
        menu_object(),
        ads(),
        sounds(),
        crowd_sound(),
        hud(),
        goal_picture(),
        pause_panel(),
        full_time_panel(),
    ] + venues() + boards() + goal_line_boards() + players()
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
    kits = os.path.join(root, "..", KITS_ASSET)
    os.makedirs(os.path.dirname(kits), exist_ok=True)
    with open(kits, "w") as f:
        json.dump(kits_asset(), f, indent=1)
        f.write("\n")
    print("wrote", os.path.normpath(kits))


if __name__ == "__main__":
    main()
