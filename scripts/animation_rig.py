"""The players' skeleton and the posing helpers the clip generator writes
with: bones in the engine's frame (y up, z forward, x right), rotations as
euler degrees [x, y, z] applied about z, then x, then y, a tiny forward
kinematics to keep a pose's lowest point on the ground, and limb helpers
in a coach's words (swing forward, knee bend, arm out).

Signs, for the record: a positive x turn tilts a bone's up toward forward,
so a leg or arm swings forward with a negative x and a knee bends with a
positive one; a positive z turn tilts up toward the left.
"""
import math

SKELETON_PATH = "animation/humanoid.skeleton.json"

# name, parent, rest offset from the parent (metres, a 1.8 m player).
BONES = [
    ("Hips", None, (0.0, 0.95, 0.0)),
    ("Spine", "Hips", (0.0, 0.12, 0.0)),
    ("Chest", "Spine", (0.0, 0.20, 0.0)),
    ("Neck", "Chest", (0.0, 0.21, 0.0)),
    ("Head", "Neck", (0.0, 0.10, 0.01)),
    ("Shoulder.L", "Chest", (-0.05, 0.17, 0.0)),
    ("UpperArm.L", "Shoulder.L", (-0.14, -0.01, 0.0)),
    ("LowerArm.L", "UpperArm.L", (0.0, -0.29, 0.0)),
    ("Hand.L", "LowerArm.L", (0.0, -0.26, 0.0)),
    ("Shoulder.R", "Chest", (0.05, 0.17, 0.0)),
    ("UpperArm.R", "Shoulder.R", (0.14, -0.01, 0.0)),
    ("LowerArm.R", "UpperArm.R", (0.0, -0.29, 0.0)),
    ("Hand.R", "LowerArm.R", (0.0, -0.26, 0.0)),
    ("UpperLeg.L", "Hips", (-0.095, -0.03, 0.0)),
    ("LowerLeg.L", "UpperLeg.L", (0.0, -0.45, 0.0)),
    ("Foot.L", "LowerLeg.L", (0.0, -0.39, 0.0)),
    ("Toes.L", "Foot.L", (0.0, -0.06, 0.13)),
    ("UpperLeg.R", "Hips", (0.095, -0.03, 0.0)),
    ("LowerLeg.R", "UpperLeg.R", (0.0, -0.45, 0.0)),
    ("Foot.R", "LowerLeg.R", (0.0, -0.39, 0.0)),
    ("Toes.R", "Foot.R", (0.0, -0.06, 0.13)),
]
NAMES = [b[0] for b in BONES]
PARENT = {n: p for n, p, _ in BONES}
OFFSET = {n: o for n, _, o in BONES}
HIPS_HEIGHT = OFFSET["Hips"][1]

HUMANOID = {
    "hips": "Hips", "spine": "Spine", "chest": "Chest", "neck": "Neck", "head": "Head",
    "leftUpperArm": "UpperArm.L", "leftLowerArm": "LowerArm.L", "leftHand": "Hand.L",
    "rightUpperArm": "UpperArm.R", "rightLowerArm": "LowerArm.R", "rightHand": "Hand.R",
    "leftUpperLeg": "UpperLeg.L", "leftLowerLeg": "LowerLeg.L", "leftFoot": "Foot.L",
    "rightUpperLeg": "UpperLeg.R", "rightLowerLeg": "LowerLeg.R", "rightFoot": "Foot.R",
}


def skeleton_asset():
    bones = []
    for name, parent, offset in BONES:
        b = {"name": name, "position": [round(v, 4) for v in offset]}
        if parent:
            b["parent"] = parent
        bones.append(b)
    return {"type": "Skeleton",
            "description": "A footballer of 1.8 m: hips at the root, arms hanging, feet flat. Written by "
                           "scripts/make_clips.py.",
            "bones": bones, "humanoid": HUMANOID}


# ---- rotations (w, x, y, z) ----------------------------------------------------

def q_axis(deg, axis):
    h = math.radians(deg) * 0.5
    s = math.sin(h)
    return (math.cos(h), axis[0] * s, axis[1] * s, axis[2] * s)


def q_mul(a, b):
    aw, ax, ay, az = a
    bw, bx, by, bz = b
    return (aw * bw - ax * bx - ay * by - az * bz,
            aw * bx + ax * bw + ay * bz - az * by,
            aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw)


def q_rot(q, v):
    w, x, y, z = q
    p = q_mul(q_mul(q, (0.0, v[0], v[1], v[2])), (w, -x, -y, -z))
    return (p[1], p[2], p[3])


def q_euler(e):
    return q_mul(q_mul(q_axis(e[1], (0, 1, 0)), q_axis(e[0], (1, 0, 0))), q_axis(e[2], (0, 0, 1)))


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


# ---- poses ----------------------------------------------------------------------

class Pose:
    """Euler angles per bone (missing bones rest), a shift of the hips, how
    firmly the lowest point is held on the ground (1: on it, 0: free) and a
    lift of the whole body above where the ground puts it (a run's bounce)."""

    def __init__(self):
        self.rot = {}
        self.hips = [0.0, 0.0, 0.0]
        self.ground = 1.0
        self.lift = 0.0

    def turn(self, bone, x=0.0, y=0.0, z=0.0):
        r = self.rot.setdefault(bone, [0.0, 0.0, 0.0])
        r[0] += x
        r[1] += y
        r[2] += z
        return self

    def copy(self):
        p = Pose()
        p.rot = {k: list(v) for k, v in self.rot.items()}
        p.hips = list(self.hips)
        p.ground = self.ground
        p.lift = self.lift
        return p


def side_sign(side):
    return -1.0 if side == "L" else 1.0


def leg(p, side, swing=0.0, knee=0.0, out=0.0, twist=0.0, foot=0.0):
    """Swing forward (degrees), knee bend, out to the side, toes turned out, toes down."""
    s = side_sign(side)
    p.turn("UpperLeg." + side, -swing, s * twist, s * out)
    p.turn("LowerLeg." + side, knee)
    p.turn("Foot." + side, foot)
    return p


def arm(p, side, swing=0.0, elbow=0.0, out=0.0, twist=0.0):
    """Swing forward, elbow bend (the forearm up in front), out to the side, turned in."""
    s = side_sign(side)
    p.turn("UpperArm." + side, -swing, -s * twist, s * out)
    p.turn("LowerArm." + side, -elbow)
    return p


def body(p, lean=0.0, yaw=0.0, roll=0.0, spine=0.0, chest=0.0, head=0.0, head_yaw=0.0, twist=0.0):
    """Lean forward about the hips, turn, lean left; bend of spine and chest; nod; the
    shoulders turned against the hips."""
    p.turn("Hips", lean, yaw, roll)
    p.turn("Spine", spine, twist * 0.5)
    p.turn("Chest", chest, twist * 0.5)
    p.turn("Head", head, head_yaw)
    return p


def stance():
    """Standing easy: arms hanging a little out, elbows soft, knees soft."""
    p = Pose()
    for s in "LR":
        arm(p, s, swing=3.0, elbow=12.0, out=8.0)
        leg(p, s, knee=4.0, swing=2.0, out=2.0, twist=4.0, foot=-2.0)
    return p


def mix(a, b, t):
    p = Pose()
    for k in set(a.rot) | set(b.rot):
        ra, rb = a.rot.get(k, [0.0, 0.0, 0.0]), b.rot.get(k, [0.0, 0.0, 0.0])
        p.rot[k] = [ra[i] + (rb[i] - ra[i]) * t for i in range(3)]
    p.hips = [a.hips[i] + (b.hips[i] - a.hips[i]) * t for i in range(3)]
    p.ground = a.ground + (b.ground - a.ground) * t
    p.lift = a.lift + (b.lift - a.lift) * t
    return p


def smooth(t):
    t = max(0.0, min(1.0, t))
    return t * t * (3.0 - 2.0 * t)


def keyed(keys, t):
    """Smooth steps between key poses [(time, pose), ...]."""
    if t <= keys[0][0]:
        return keys[0][1].copy()
    for (t0, p0), (t1, p1) in zip(keys, keys[1:]):
        if t <= t1:
            return mix(p0, p1, smooth((t - t0) / (t1 - t0)))
    return keys[-1][1].copy()


# ---- the body in space: joints and how low the surface reaches ------------------

# Extra points on the body's surface: (bone, offset in its frame, radius).
SURFACE = [
    ("Hips", (0.0, 0.0, 0.0), 0.11), ("Spine", (0.0, 0.05, 0.0), 0.12), ("Chest", (0.0, 0.12, 0.0), 0.13),
    ("Head", (0.0, 0.11, 0.0), 0.115),
    ("LowerArm.L", (0.0, 0.0, 0.0), 0.045), ("LowerArm.R", (0.0, 0.0, 0.0), 0.045),
    ("Hand.L", (0.0, -0.07, 0.0), 0.04), ("Hand.R", (0.0, -0.07, 0.0), 0.04),
    ("LowerLeg.L", (0.0, 0.0, 0.0), 0.06), ("LowerLeg.R", (0.0, 0.0, 0.0), 0.06),
    ("Foot.L", (0.0, 0.0, -0.04), 0.08), ("Foot.R", (0.0, 0.0, -0.04), 0.08),
    ("Toes.L", (0.0, 0.0, 0.06), 0.022), ("Toes.R", (0.0, 0.0, 0.06), 0.022),
]


def world(pose):
    """Joint positions and rotations of a pose, the root object at the origin."""
    pos, rot = {}, {}
    for name, parent, offset in BONES:
        q = q_euler(pose.rot.get(name, [0.0, 0.0, 0.0]))
        off = offset
        if parent is None:
            off = add(offset, pose.hips)
            pos[name], rot[name] = off, q
            continue
        pos[name] = add(pos[parent], q_rot(rot[parent], off))
        rot[name] = q_mul(rot[parent], q)
    return pos, rot


def lowest(pose):
    pos, rot = world(pose)
    return min(add(pos[b], q_rot(rot[b], o))[1] - r for b, o, r in SURFACE)


def grounded(pose):
    """The pose with its hips raised or lowered so that its lowest point
    touches the ground (as far as its ground hold asks)."""
    p = pose.copy()
    p.hips[1] -= lowest(pose) * pose.ground
    p.hips[1] += pose.lift
    p.lift = 0.0
    return p
