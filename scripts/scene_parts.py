"""Pieces the scene generators share: rounding, the kits, the two venues and
the user-interface building blocks (canvases, panels, labels, buttons).

Imported by make_match_scene.py and make_menu_scenes.py; not run by itself.
"""
import json
import os

LENGTH, WIDTH = 105.0, 68.0
HALF_L, HALF_W = LENGTH / 2, WIDTH / 2
GOAL_WIDTH, GOAL_HEIGHT, GOAL_DEPTH = 7.32, 2.44, 2.0


def vec(*values):
    return [round(v, 3) for v in values]


# ---- kits ------------------------------------------------------------------

# name, shirt, shorts, socks, goalkeeper's shirt. Every goalkeeper's shirt
# stays clear of every outfield shirt (any two kits may meet) and no shirt is
# the grass's colour: a colour distance of 45 or more (match/kit_list.h's
# ColourDistance; the kit test holds the shipped list to it).
CYAN, LIME, MAGENTA, PINK = [0.10, 0.78, 0.80, 1], [0.60, 1.0, 0.30, 1], [0.85, 0.15, 0.75, 1], [1.0, 0.60, 0.80, 1]
KITS = [
    ("Red", [0.80, 0.10, 0.12, 1], [0.96, 0.96, 0.96, 1], [0.80, 0.10, 0.12, 1], CYAN),
    ("Blue", [0.12, 0.30, 0.80, 1], [0.08, 0.10, 0.22, 1], [0.96, 0.96, 0.96, 1], LIME),
    ("White", [0.95, 0.95, 0.95, 1], [0.10, 0.10, 0.12, 1], [0.95, 0.95, 0.95, 1], MAGENTA),
    ("Yellow", [0.98, 0.82, 0.12, 1], [0.10, 0.35, 0.20, 1], [0.98, 0.82, 0.12, 1], PINK),
    ("Orange", [0.95, 0.45, 0.08, 1], [0.12, 0.12, 0.14, 1], [0.95, 0.45, 0.08, 1], LIME),
    ("Black", [0.10, 0.10, 0.12, 1], [0.10, 0.10, 0.12, 1], [0.96, 0.96, 0.96, 1], PINK),
]
KIT_A, KIT_B = 0, 1  # the scene's own kits, worn until a choice is stored
KITS_ASSET = "kits/kits.json"


def kits_asset():
    return {"type": "KitList",
            "kits": [{"name": n, "shirt": s, "shorts": sh, "socks": so, "keeper": k} for n, s, sh, so, k in KITS]}


# ---- venues ----------------------------------------------------------------

# Grass beyond the lines, under the stands and far behind the goals: the match
# camera follows the ball from behind it, past the goal line.
GRASS_MARGIN = 45.0
STAND_GAP = 8.0      # from the lines to the front of a stand

# Stands by the side of the pitch they stand at (north +z, south -z, east +x):
# rows, roof, seat colour. The match camera stands behind the west goal
# looking east down the pitch, so there is no stand in the west (the camera
# would look at its back); the east stand is the backdrop.
VENUES = [
    {"name": "Riverside Park", "about": "A sunny afternoon by the river; red and blue stands.",
     "sky": [0.47, 0.62, 0.80, 1],
     "sun": {"rotation": (50.0, -30.0, 0.0), "intensity": 1.05, "color": [1.0, 0.96, 0.88, 1],
             "ambientColor": [0.55, 0.62, 0.75, 1], "ambientIntensity": 0.55, "shadowStrength": 0.7},
     "grass": ([0.23, 0.52, 0.20, 1], [0.27, 0.58, 0.23, 1]), "stripes": 18,
     "stands": {"north": (16, True, [0.16, 0.30, 0.62, 1]), "south": (8, False, [0.16, 0.30, 0.62, 1]),
                "east": (14, True, [0.62, 0.12, 0.14, 1])},
     "wall": [0.55, 0.56, 0.58, 1], "floodlights": False},
    {"name": "Northgate Arena", "about": "Under the floodlights; a bowl of yellow and black.",
     "sky": [0.03, 0.04, 0.10, 1],
     "sun": {"rotation": (72.0, 20.0, 0.0), "intensity": 0.85, "color": [0.86, 0.92, 1.0, 1],
             "ambientColor": [0.30, 0.34, 0.50, 1], "ambientIntensity": 0.45, "shadowStrength": 0.5},
     "grass": ([0.17, 0.45, 0.19, 1], [0.21, 0.52, 0.22, 1]), "stripes": 12,
     "stands": {"north": (22, True, [0.95, 0.75, 0.10, 1]), "south": (22, True, [0.12, 0.12, 0.14, 1]),
                "east": (22, True, [0.95, 0.75, 0.10, 1])},
     "wall": [0.30, 0.31, 0.36, 1], "floodlights": True},
]


CROWD_FRAMES = [f"venue/crowd_{i}.png" for i in range(4)]
CROWD_FPS = 3.0  # of four frames: a second later the stands show another one


def stand(name, x, z, yaw, length, rows, roof, seat, wall):
    return {"name": name, "position": vec(x, 0.0, z), "rotation": vec(0.0, yaw, 0.0),
            "components": [{"type": "StandRenderer", "length": length, "rows": rows, "roof": roof,
                            "seatColor": seat, "wallColor": wall},
                           {"type": "CrowdAnimation", "textures": CROWD_FRAMES, "fps": CROWD_FPS}]}


def floodlight(name, x, z):
    # A mast with a bank of lamps facing the pitch.
    return {"name": name, "position": vec(x, 0.0, z), "children": [
        {"name": "Mast", "components": [{"type": "MeshRenderer", "shape": "Cylinder", "size": vec(0.8, 34.0, 0.8),
                                         "center": vec(0, 17.0, 0), "color": [0.35, 0.36, 0.40, 1]}]},
        {"name": "Lamps", "position": vec(0.0, 34.5, 0.0),
         "components": [{"type": "MeshRenderer", "shape": "Box", "size": vec(5.0, 2.6, 5.0),
                         "color": [1.0, 0.98, 0.90, 1], "unlit": True, "castShadows": False}]}]}


def venue_tree(index):
    v = VENUES[index]
    side_z = HALF_W + STAND_GAP
    end_x = HALF_L + STAND_GAP
    s = v["stands"]
    sun = dict(v["sun"])
    rotation = sun.pop("rotation")
    grass, grass_alt = v["grass"]
    children = [
        {"name": "Sun", "rotation": vec(*rotation), "components": [dict({"type": "Light"}, **sun)]},
        # The drawing runs its length along its forward: turned onto x.
        {"name": "Surface", "rotation": vec(0.0, 90.0, 0.0),
         "components": [{"type": "PitchRenderer", "length": LENGTH, "width": WIDTH, "margin": GRASS_MARGIN,
                         "grassColor": grass, "grassColorAlt": grass_alt, "stripes": v["stripes"]}]},
        stand("StandNorth", 0.0, side_z, 180.0, LENGTH + 12.0, *s["north"], v["wall"]),
        stand("StandSouth", 0.0, -side_z, 0.0, LENGTH + 12.0, *s["south"], v["wall"]),
        stand("StandEast", end_x, 0.0, -90.0, WIDTH + 12.0, *s["east"], v["wall"]),
    ]
    if v["floodlights"]:
        for i, (x, z) in enumerate(((-1, -1), (-1, 1), (1, -1), (1, 1))):
            children.append(floodlight(f"Floodlight{i}", x * (HALF_L - 7.5), z * (HALF_W + 30.0)))
    return {"name": f"Venue{index}", "active": index == 0, "children": children}


def goal_frame(sign):
    """A goal as it is drawn (the match scene adds its posts' and nets' bodies)."""
    return {"name": "Frame", "rotation": vec(0.0, -sign * 90.0, 0.0),
            "components": [{"type": "GoalRenderer", "width": GOAL_WIDTH, "height": GOAL_HEIGHT,
                            "depth": GOAL_DEPTH}]}


def preview_goals():
    """The two goals drawn on a menu's pitch, so that the venue looks as it plays."""
    return [{"name": name, "position": vec(sign * HALF_L, 0.0, 0.0), "children": [goal_frame(sign)]}
            for name, sign in (("GoalLeft", -1.0), ("GoalRight", 1.0))]


def venues(camera="MainCamera"):
    """Both venues and the switch that shows the stored choice."""
    trees = [venue_tree(i) for i in range(len(VENUES))]
    switch = {"name": "VenueSwitch", "components": [{
        "type": "VenueSwitch", "setting": "Stadium", "venues": [t["name"] for t in trees],
        "skyColors": [v["sky"] for v in VENUES], "camera": camera}]}
    return trees + [switch]


def camera(position, rotation, fov=45.0, min_horizontal_fov=0.0, extra=()):
    cam = {"type": "Camera", "fieldOfView": fov, "nearClipPlane": 0.3, "farClipPlane": 800,
           "backgroundColor": VENUES[0]["sky"]}
    if min_horizontal_fov:
        cam["minHorizontalFieldOfView"] = min_horizontal_fov
    return {"name": "MainCamera", "tag": "MainCamera", "position": vec(*position), "rotation": vec(*rotation),
            "components": [cam] + list(extra)}


# ---- things every scene has -------------------------------------------------

def ads():
    # The advertising component keeps itself across scene loads; the copy each
    # scene brings gives way to the kept one.
    return {"name": "Advertising", "components": [{"type": "zunads"}]}


def menu_object():
    return {"name": "Menu", "components": [{"type": "Menu"}]}


def crowd_sound(volume=0.35):
    return {"name": "CrowdSound", "components": [{"type": "AudioSource", "clip": "sounds/crowd.wav", "loop": True,
                                                  "playOnAwake": True, "volume": volume}]}


# ---- user interface ----------------------------------------------------------
# Canvas units are pixels of a 1280 x 720 screen, y up; a window of another
# shape scales them (see Canvas.matchWidthOrHeight).

WHITE = [1, 1, 1, 1]
INK = [0.06, 0.07, 0.10, 1]
PANEL = [0.05, 0.07, 0.12, 0.82]
BUTTON = [0.16, 0.20, 0.30, 0.95]
FOCUS = [0.86, 0.47, 0.06, 1]
DIM = [0.70, 0.74, 0.82, 1]


def canvas(name, children, order=0, active=True):
    return {"name": name, "active": active,
            "components": [{"type": "Canvas", "sortingOrder": order, "referenceResolution": [1280, 720],
                            "matchWidthOrHeight": 0.5}],
            "children": children}


def rect(anchor_min=(0.5, 0.5), anchor_max=None, pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min),
            "anchorMax": list(anchor_max if anchor_max is not None else anchor_min),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


# An upright screen (a phone held upright) shows 720 canvas units across and
# 1280 down: items in rows across a wide screen go one under another there.
def upright(item, anchor_min=(0.5, 0.5), anchor_max=None, pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5)):
    """Gives a UI item another placement on an upright screen."""
    place = rect(anchor_min, anchor_max, pos, size, pivot)
    place["type"] = "UprightLayout"
    item["components"].append(place)
    return item


def node(name, components, children=(), active=True):
    n = {"name": name, "components": components}
    if children:
        n["children"] = list(children)
    if not active:
        n["active"] = False
    return n


def image(color, sprite=None, **fields):
    c = {"type": "Image", "color": color}
    if sprite:
        c["sprite"] = sprite
    c.update(fields)
    return c


# ---- words -----------------------------------------------------------------

# The scenes name the words a player reads by their key in the English text
# table, so that every language shows its own; the generators write the
# English words and find their keys here. Only these stay as they are (the
# program fills them in, or they read the same in any language).
ENGLISH_TEXTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "strings", "en.json")
with open(ENGLISH_TEXTS) as _f:
    _KEYS = {words: key for key, words in json.load(_f)["strings"].items()}
LITERAL_TEXTS = {"", "0 0", "00:00", "II", "P1"}


def text_key(words):
    """The key of an English text (a text with no key is a mistake: add it to the tables)."""
    if words == "":
        return ""
    if words not in _KEYS:
        raise SystemExit(f"no key in assets/strings/en.json for the text {words!r}")
    return _KEYS[words]


def text(value, size=24, color=WHITE, align="Center"):
    words = {"text": value} if value in LITERAL_TEXTS else {"key": text_key(value)}
    return {"type": "Text", **words, "fontSize": size, "color": color, "alignment": align}


def label(name, value, place, size=24, color=WHITE, align="Center"):
    return node(name, [place, text(value, size, color, align)])


def fill(color=PANEL):
    """A panel covering its parent."""
    return [rect((0, 0), (1, 1), size=(0, 0)), image(color)]


def button(name, caption, target, message, place, argument=None, size=26, extra=()):
    b = {"type": "Button", "target": target, "message": message}
    if argument is not None:
        b["argument"] = argument
    return node(name, [place, image(BUTTON), b] + list(extra),
                [node("Label", [rect((0, 0), (1, 1), size=(-24, 0)), text(caption, size)])])


def choice(name, caption, settings, values, labels, place, default=0, colors=None, size=26, parent="Screen",
           show_unlisted=False):
    """A button that steps through stored choices ("caption: label"), under `parent`; with
    `show_unlisted` the stored values show when they are none of the choices."""
    path = f"{parent}/{name}"
    c = {"type": "ChoiceButton", "caption": text_key(caption), "settings": settings, "values": values,
         "labels": [text_key(x) for x in labels],
         "defaultChoice": default, "label": f"{path}/Label"}
    if show_unlisted:
        c["showUnlisted"] = True
    children = [node("Label", [rect((0, 0), (1, 1), size=(-24, 0)), text("", size)])]
    if colors:
        # A dark frame keeps a swatch in view on a button of its own colour (orange on the focus).
        c["swatch"] = f"{path}/SwatchFrame/Swatch"
        c["swatchColors"] = colors
        children.append(node("SwatchFrame", [rect((1, 0.5), pos=(-26, 0), size=(36, 36)), image(INK)],
                             [node("Swatch", [rect((0, 0), (1, 1), size=(-8, -8)), image(WHITE)])]))
    return node(name, [place, image(BUTTON), {"type": "Button", "target": path, "message": "Next"}, c], children)


def navigation(owner_path, buttons, back=None, came_from=None):
    n = {"type": "MenuNavigation", "buttons": [f"{owner_path}/{b}" for b in buttons], "focusColor": FOCUS}
    if back:
        n["backButton"] = f"{owner_path}/{back}"
    if came_from:
        n["cameFrom"] = came_from
    return n
