#!/usr/bin/env python3
"""Writes the players' skeleton and every clip they play, under
assets/animation/: humanoid.skeleton.json and clips/*.clip.json.

Each clip is keyed poses of the skeleton's bones, a root curve (the path
and heading the body follows) and the events the game listens for. The
speeds and timings below are what the game plays at: a run at Speed 1
covers RUN_SPEED metres a second because the run clip's root curve does, a
pass's ball leaves at the pass clip's "Ok" event, and so on. Run it again
after changing them; the files are committed:
    python3 scripts/make_clips.py
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from animation_rig import (SKELETON_PATH, NAMES, Pose, arm, body, grounded, keyed, leg,  # noqa: E402
                           skeleton_asset, smooth, stance)

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "animation")

# ---- what the game plays at ------------------------------------------------------
WALK_SPEED = 1.5      # m/s of the walk
RUN_SPEED = 6.0       # m/s of the run (Speed 1 in a normal run)
SPRINT_SPEED = 8.0    # m/s of the sprint, its fastest
RUN_CYCLE = 0.7       # s of two strides: walk, run and their turns share it so they blend in step
SPRINT_CYCLE = 0.6
IDLE_LENGTH = 2.0
RUN_TURN_RATE = 720.0     # deg/s: the fastest a standing or running player turns
SPRINT_TURN_RATE = 270.0  # deg/s: the fastest a sprinting player turns
STRAFE_SPEED = 3.0
STRAFE_CYCLE = 0.8

# One-shots: length (s), root move (m forward) and the window of the clip it spreads over.
SHORT_PASS = dict(length=0.8, move=0.4, window=(0.0, 0.5))
LONG_KICK = dict(length=1.0, move=0.6, window=(0.0, 0.5))
SLIDE = dict(length=1.2, move=4.0, window=(0.05, 0.6))
TRIP = dict(length=0.7, move=1.0, window=(0.0, 0.5))
ENTRY = dict(length=0.7, move=1.5, window=(0.0, 0.6))
STUMBLE = dict(length=1.0, move=0.8, window=(0.0, 0.5))
TURN_ON_SPOT = dict(length=0.7, move=0.0, window=(0.1, 0.8))
PLANT_TURN = dict(length=0.6, move=0.8, window=(0.1, 0.8))

TWO_PI = 2.0 * math.pi


# ---- writing -----------------------------------------------------------------------

def r2(v):
    return round(v, 2) + 0.0


def r4(v):
    return round(v, 4) + 0.0


def lunge_root(move, window, turn=0.0, segments=48):
    """A move of `move` metres and a turn of `turn` degrees, both spread evenly
    over the window, the move along the heading of the moment."""
    a, b = window
    times, positions, headings = [], [], []
    if a > 0.0:
        times.append(0.0)
        positions.append((0.0, 0.0, 0.0))
        headings.append(0.0)
    x = z = 0.0
    n = segments if turn else 1
    for i in range(n + 1):
        f = i / n
        if i > 0:
            h = math.radians(turn * (f - 0.5 / n))
            step = move / n
            x += step * math.sin(h)
            z += step * math.cos(h)
        times.append(a + (b - a) * f)
        positions.append((x, 0.0, z))
        headings.append(turn * f)
    if b < 1.0:
        times.append(1.0)
        positions.append((x, 0.0, z))
        headings.append(turn)
    return times, positions, headings


def cycle_root(length, forward=0.0, right=0.0, rate=0.0, segments=128):
    """A loop moving at constant velocity (body frame) and turning at `rate` deg/s."""
    if rate == 0.0:
        return [0.0, 1.0], [(0.0, 0.0, 0.0), (right * length, 0.0, forward * length)], [0.0, 0.0]
    w = math.radians(rate)
    times, positions, headings = [], [], []
    for i in range(segments + 1):
        t = i / segments * length
        h = w * t
        # The exact path of a body turning at w while moving at (right, forward).
        x = (forward * (1.0 - math.cos(h)) + right * math.sin(h)) / w
        z = (forward * math.sin(h) - right * (1.0 - math.cos(h))) / w
        times.append(i / segments)
        positions.append((x, 0.0, z))
        headings.append(rate * t)
    return times, positions, headings


def write_clip(name, length, loop, pose_at, keys, root=None, events=(), full=False, description=""):
    times = [i / keys for i in range(keys + 1)]
    poses = [pose_at(t) for t in times]
    poses = [grounded(p) for p in poses]
    bones = {}
    for bone in NAMES:
        rots = [p.rot.get(bone, [0.0, 0.0, 0.0]) for p in poses]
        moved = any(abs(v) > 1e-3 for r in rots for v in r)
        entry = {}
        if moved or full or bone == "Hips":
            entry["rotations"] = [[r2(v) for v in r] for r in rots]
        if bone == "Hips":
            hips = [p.hips for p in poses]
            if full or any(abs(v) > 1e-4 for h in hips for v in h):
                entry["positions"] = [[r4(h[0]), r4(0.95 + h[1]), r4(h[2])] for h in hips]
        if entry:
            bones[bone] = entry
    clip = {"type": "AnimationClip", "description": description, "skeleton": SKELETON_PATH,
            "length": length, "loop": loop, "times": [r4(t) for t in times], "bones": bones}
    if root:
        rt, rp, rh = root
        clip["root"] = {"times": [r4(t) for t in rt], "positions": [[r4(v) for v in p] for p in rp],
                        "headings": [r4(h) for h in rh]}
    if events:
        clip["events"] = [dict(time=t, call=c, **({"argument": a} if a is not None else {}))
                          for t, c, a in events]
    path = os.path.join(OUT, "clips", name + ".clip.json")
    with open(path, "w") as f:
        json.dump(clip, f, separators=(",", ":"))
        f.write("\n")
    return name


def pass_events(prefix, ok):
    return [(0.05, prefix + "Start", None), (ok, prefix + "Ok", None), (0.95, prefix + "Finish", None)]


# ---- locomotion ---------------------------------------------------------------------

def stride(phase, effort, ball=False, lean_turn=0.0):
    """Two strides of a walk (effort 0.25), a run (1) or a sprint (1.35);
    with the ball shorter, head down, arms wider."""
    p = stance()
    ph = phase * TWO_PI
    s, c = math.sin(ph), math.cos(ph)
    e = effort
    amp = (14.0 + 26.0 * min(e, 1.5)) * (0.72 if ball else 1.0)
    fold = 20.0 + 62.0 * min(e, 1.4)
    for side, sg in (("L", 1.0), ("R", -1.0)):
        swing = sg * amp * s
        through = max(0.0, sg * c)  # the leg swings forward through under the body
        leg(p, side, swing=swing, knee=6.0 + fold * through ** 1.4,
            foot=14.0 * max(0.0, -sg * s) * min(e, 1.0) - 6.0 * max(0.0, sg * s))
        arm_amp = 0.62 * amp * (0.6 if ball else 1.0)
        arm(p, side, swing=-sg * arm_amp * s + 4.0 * e, elbow=28.0 + 52.0 * min(e, 1.2),
            out=(16.0 if ball else 6.0) + 4.0 * e)
    lean = 3.0 + 9.0 * min(e, 1.3) + (4.0 if ball else 0.0)
    body(p, lean=lean, yaw=5.0 * e * s, roll=-lean_turn, spine=2.0 * e, chest=1.0 * e,
         head=-lean * 0.6 + (22.0 if ball else 0.0), twist=-11.0 * e * s)
    # The body rides highest while both feet are off the ground.
    p.lift = 0.035 * min(e, 1.3) * max(0.0, -math.cos(2.0 * ph)) - 0.03 * min(e, 1.3)
    return p


def steps_in_place(phase, depth=1.0):
    """Small steps on the spot, as when turning round."""
    p = stance()
    ph = phase * TWO_PI
    for side, sg in (("L", 1.0), ("R", -1.0)):
        lift = max(0.0, sg * math.sin(ph))
        leg(p, side, swing=14.0 * lift * depth, knee=34.0 * lift * depth, foot=10.0 * lift * depth)
        arm(p, side, swing=4.0 * sg * math.sin(ph), elbow=28.0, out=12.0)
    body(p, lean=4.0, spine=3.0)
    return p


def lean_for(rate, speed):
    return max(-13.0, min(13.0, rate * speed / 700.0))


def breathing(p, t, amount=1.0):
    b = math.sin(t * TWO_PI)
    p.turn("Spine", 1.2 * b * amount)
    p.turn("Chest", 0.8 * b * amount)
    for side in "LR":
        p.turn("UpperArm." + side, 0.0, 0.0, (1.0 if side == "R" else -1.0) * 1.2 * b * amount)
    return p


def locomotion():
    out = []
    # Standing, the zero speed of the run blends, and standing idle.
    def stand(t):
        return breathing(stance(), t, 0.5)

    def idle(t):
        p = breathing(stance(), t)
        p.turn("Hips", 0.0, 0.0, 1.2 * math.sin(t * TWO_PI * 0.5))
        p.turn("Head", 2.0 * math.sin(t * TWO_PI * 0.5), 10.0 * math.sin(t * TWO_PI))
        return p

    def idle_ball(t):
        # The sole of the right boot resting on the ball in front.
        p = breathing(stance(), t)
        leg(p, "R", swing=24.0, knee=26.0, foot=-14.0, twist=-6.0)
        leg(p, "L", knee=10.0)
        body(p, lean=4.0, head=24.0, head_yaw=6.0 * math.sin(t * TWO_PI))
        arm(p, "L", out=6.0)
        arm(p, "R", out=6.0)
        return p

    out.append(write_clip("stand", RUN_CYCLE, True, stand, 14, description="Standing at ease; the zero speed of the run."))
    out.append(write_clip("idle", IDLE_LENGTH, True, idle, 24, description="Standing idle, looking about."))
    out.append(write_clip("idle_ball", IDLE_LENGTH, True, idle_ball, 24, description="Standing with a foot on the ball."))
    out.append(write_clip("idle_turn", IDLE_LENGTH, True, lambda t: steps_in_place(t * 4.0), 48,
                          root=cycle_root(IDLE_LENGTH, rate=RUN_TURN_RATE),
                          description="Turning round on the spot at the fastest turn of a standing player."))

    speeds = [("walk", WALK_SPEED, 0.25, RUN_CYCLE), ("run", RUN_SPEED, 1.0, RUN_CYCLE),
              ("sprint", SPRINT_SPEED, 1.35, SPRINT_CYCLE)]
    for name, speed, effort, length in speeds:
        out.append(write_clip(name, length, True, lambda t, e=effort: stride(t, e), 20,
                              root=cycle_root(length, forward=speed), description=f"A {name} at {speed} m/s."))
        out.append(write_clip("dribble_" + name, length, True, lambda t, e=effort: stride(t, e, ball=True), 20,
                              root=cycle_root(length, forward=speed),
                              description=f"A {name} at {speed} m/s with the ball at his feet."))
    # Turning at speed: the run's turns (and a stand's) at RUN_TURN_RATE, the
    # sprint's veers at SPRINT_TURN_RATE; the left ones are these mirrored.
    out.append(write_clip("stand_turn", RUN_CYCLE, True, lambda t: steps_in_place(t * 2.0), 20,
                          root=cycle_root(RUN_CYCLE, rate=RUN_TURN_RATE), description="Turning right while standing."))
    for name, speed, effort, length in speeds[:2]:
        out.append(write_clip(name + "_turn", length, True,
                              lambda t, e=effort, v=speed: stride(t, e, lean_turn=lean_for(RUN_TURN_RATE, v)), 20,
                              root=cycle_root(length, forward=speed, rate=RUN_TURN_RATE),
                              description=f"A {name} turning right at {RUN_TURN_RATE} deg/s."))
    out.append(write_clip("stand_veer", RUN_CYCLE, True, lambda t: steps_in_place(t * 2.0, 0.5), 20,
                          root=cycle_root(RUN_CYCLE, rate=SPRINT_TURN_RATE),
                          description="Turning right while standing, at the sprint's rate."))
    for name, speed, effort, length in speeds:
        out.append(write_clip(name + "_veer", length, True,
                              lambda t, e=effort, v=speed: stride(t, e, lean_turn=lean_for(SPRINT_TURN_RATE, v)), 20,
                              root=cycle_root(length, forward=speed, rate=SPRINT_TURN_RATE),
                              description=f"A {name} veering right at {SPRINT_TURN_RATE} deg/s."))
    return out


def strafe_pose(t, fwd, right):
    """Side steps facing the play: (fwd, right) the direction, each -1..1."""
    p = stance()
    ph = t * TWO_PI
    s = math.sin(ph)
    lat, lon = abs(right), fwd
    for side, sg in (("L", 1.0), ("R", -1.0)):
        lead = 1.0 if (side == "R") == (right >= 0.0) else -1.0
        open_ = max(0.0, lead * s)
        leg(p, side, out=5.0 + 16.0 * lat * open_, swing=8.0 + 22.0 * lon * sg * s,
            knee=24.0 + 22.0 * max(0.0, sg * s) * (0.4 + 0.6 * abs(lon)) + 10.0 * lat * (1.0 - open_), foot=4.0)
        arm(p, side, swing=12.0, elbow=46.0, out=22.0 + 6.0 * lat * open_)
    body(p, lean=8.0 - 6.0 * min(0.0, fwd) * -1.0, spine=3.0, head=-6.0)
    p.lift = -0.05
    return p


def strafes():
    out = []
    cases = [("strafe_stand", 0.0, 0.0), ("strafe_right", 0.0, 1.0), ("strafe_forward", 1.0, 0.0),
             ("strafe_back", -1.0, 0.0), ("strafe_forward_right", 1.0, 1.0), ("strafe_back_right", -1.0, 1.0)]
    for name, fwd, right in cases:
        out.append(write_clip(name, STRAFE_CYCLE, True, lambda t, f=fwd, r=right: strafe_pose(t, f, r), 16,
                              root=cycle_root(STRAFE_CYCLE, forward=fwd * STRAFE_SPEED, right=right * STRAFE_SPEED),
                              description=f"Strafing, facing ahead, at {STRAFE_SPEED} m/s per axis."))
    return out


# ---- in the air -----------------------------------------------------------------------

def airborne():
    def rise(t):
        p = stance()
        p.ground = 0.0
        leg(p, "L", swing=40.0, knee=75.0, foot=10.0)
        leg(p, "R", swing=8.0, knee=40.0, foot=20.0)
        arm(p, "L", swing=35.0, elbow=40.0, out=40.0)
        arm(p, "R", swing=25.0, elbow=40.0, out=45.0)
        body(p, lean=4.0, spine=4.0 + 2.0 * math.sin(t * TWO_PI), head=-6.0)
        return p

    def fall(t):
        p = stance()
        p.ground = 0.0
        leg(p, "L", swing=18.0, knee=28.0, foot=-4.0)
        leg(p, "R", swing=-4.0, knee=20.0, foot=-2.0)
        arm(p, "L", swing=20.0, elbow=30.0, out=55.0)
        arm(p, "R", swing=10.0, elbow=30.0, out=60.0)
        body(p, lean=2.0, spine=2.0 * math.sin(t * TWO_PI), head=6.0)
        return p

    return [write_clip("jump", 1.0, True, rise, 8, description="Going up: knees tucked, arms out."),
            write_clip("airborne", 1.0, True, fall, 8, description="Coming down: legs reaching for the ground.")]


# ---- moves ------------------------------------------------------------------------------

def kicks():
    out = []

    def short_pass(t):
        st = stance()
        back = stance()
        leg(back, "R", swing=-28.0, knee=46.0, twist=32.0, out=6.0)
        leg(back, "L", knee=16.0)
        arm(back, "L", swing=16.0, out=26.0)
        arm(back, "R", swing=-8.0, out=22.0)
        body(back, lean=6.0, twist=9.0, head=16.0)
        strike = stance()
        leg(strike, "R", swing=16.0, knee=12.0, twist=38.0, out=10.0)
        leg(strike, "L", knee=14.0)
        arm(strike, "L", swing=8.0, out=30.0)
        body(strike, lean=8.0, twist=-3.0, head=20.0)
        follow = stance()
        leg(follow, "R", swing=32.0, knee=10.0, twist=34.0, out=8.0)
        arm(follow, "L", out=22.0)
        body(follow, lean=5.0, twist=-7.0, head=12.0)
        return keyed([(0.0, st), (0.28, back), (0.4, strike), (0.6, follow), (1.0, st)], t)

    def long_kick(t):
        st = stance()
        back = stance()
        leg(back, "R", swing=-48.0, knee=105.0, out=4.0, foot=30.0)
        leg(back, "L", swing=6.0, knee=18.0)
        arm(back, "L", swing=38.0, elbow=20.0, out=55.0)
        arm(back, "R", swing=-24.0, elbow=20.0, out=35.0)
        body(back, lean=-2.0, twist=20.0, head=14.0)
        strike = stance()
        leg(strike, "R", swing=28.0, knee=24.0, out=3.0, foot=38.0)
        leg(strike, "L", knee=14.0)
        arm(strike, "L", swing=20.0, elbow=20.0, out=58.0)
        arm(strike, "R", swing=-10.0, elbow=20.0, out=40.0)
        body(strike, lean=-4.0, twist=2.0, head=18.0)
        follow = stance()
        leg(follow, "R", swing=82.0, knee=8.0, foot=32.0)
        leg(follow, "L", knee=10.0, foot=10.0)
        arm(follow, "L", swing=-12.0, elbow=25.0, out=45.0)
        arm(follow, "R", swing=28.0, elbow=25.0, out=30.0)
        body(follow, lean=-10.0, twist=-16.0, head=6.0)
        return keyed([(0.0, st), (0.3, back), (0.45, strike), (0.62, follow), (1.0, st)], t)

    out.append(write_clip("short_pass", SHORT_PASS["length"], False, short_pass, 24,
                          root=lunge_root(SHORT_PASS["move"], SHORT_PASS["window"]),
                          events=pass_events("Anim_OnShortPass", 0.4),
                          description="A pass with the inside of the right foot; the ball leaves at Ok."))
    out.append(write_clip("long_kick", LONG_KICK["length"], False, long_kick, 30,
                          root=lunge_root(LONG_KICK["move"], LONG_KICK["window"]),
                          events=pass_events("Anim_OnLongKick", 0.45),
                          description="A long kick with the instep of the right foot; the ball leaves at Ok."))
    return out


def lie_face_down(t=0.0):
    p = Pose()
    p.turn("Hips", 88.0)
    arm(p, "L", swing=150.0, elbow=60.0, out=30.0)
    arm(p, "R", swing=150.0, elbow=60.0, out=30.0)
    leg(p, "L", out=6.0, knee=10.0, foot=60.0)
    leg(p, "R", out=4.0, knee=25.0, foot=60.0)
    body(p, head=-32.0, head_yaw=20.0, spine=1.0 * math.sin(t * TWO_PI))
    return p


def falls():
    out = []

    def slide(t):
        run = stride(0.25, 1.0)
        # Down on the left hip: the right leg reaching for the ball, the left
        # folded flat under it, the left hand on the grass.
        down = stance()
        body(down, lean=-66.0, roll=14.0, spine=22.0, chest=8.0, head=30.0)
        leg(down, "R", swing=10.0, knee=4.0, out=4.0, foot=18.0)
        leg(down, "L", swing=34.0, knee=100.0, out=28.0, twist=10.0)
        arm(down, "L", swing=-30.0, elbow=10.0, out=38.0)
        arm(down, "R", swing=40.0, elbow=30.0, out=40.0)
        rise = down.copy()
        body(rise, lean=45.0, spine=-8.0)
        leg(rise, "L", swing=62.0, knee=-28.0)
        leg(rise, "R", swing=16.0, knee=46.0)
        return keyed([(0.0, run), (0.18, down), (0.7, down), (0.88, rise), (1.0, stance())], t)

    def trip(t):
        start = stance()
        body(start, lean=12.0)
        arm(start, "L", swing=40.0, out=30.0, elbow=30.0)
        arm(start, "R", swing=40.0, out=30.0, elbow=30.0)
        leg(start, "R", swing=-30.0, knee=60.0)
        mid = start.copy()
        body(mid, lean=34.0, head=-22.0)
        arm(mid, "L", swing=55.0, elbow=-5.0)
        arm(mid, "R", swing=55.0, elbow=-5.0)
        leg(mid, "L", swing=-10.0, knee=20.0)
        return keyed([(0.0, start), (0.45, mid), (1.0, lie_face_down())], t)

    def stand_up(t):
        kneel = stance()
        body(kneel, lean=15.0, spine=20.0)
        leg(kneel, "L", swing=90.0, knee=110.0)
        leg(kneel, "R", swing=10.0, knee=100.0, foot=40.0)
        arm(kneel, "L", swing=60.0, elbow=30.0, out=20.0)
        arm(kneel, "R", swing=40.0, elbow=30.0, out=20.0)
        crouch = stance()
        leg(crouch, "L", swing=45.0, knee=78.0)
        leg(crouch, "R", swing=45.0, knee=78.0)
        body(crouch, lean=5.0, spine=20.0)
        arm(crouch, "L", swing=20.0, out=15.0, elbow=30.0)
        arm(crouch, "R", swing=20.0, out=15.0, elbow=30.0)
        return keyed([(0.0, lie_face_down()), (0.35, kneel), (0.7, crouch), (1.0, stance())], t)

    out.append(write_clip("slide_tackle", SLIDE["length"], False, slide, 36,
                          root=lunge_root(SLIDE["move"], SLIDE["window"]),
                          events=pass_events("Anim_OnTrack", 0.45),
                          description="Sliding in on the right leg; opponents in reach trip at Ok."))
    out.append(write_clip("trip", TRIP["length"], False, trip, 24, root=lunge_root(TRIP["move"], TRIP["window"]),
                          events=[(0.05, "Anim_OnTripStart", None)], description="Brought down: falling forward."))
    out.append(write_clip("lie", 1.0, True, lie_face_down, 8, description="Lying face down."))
    out.append(write_clip("stand_up", 1.0, False, stand_up, 30,
                          events=[(0.05, "Anim_OnTripFinish", None), (0.9, "Anim_OnStandupFinish", None)],
                          description="Getting up from lying face down."))
    return out


def turns():
    out = []

    def on_spot(t):
        p = steps_in_place(t * 2.0)
        body(p, yaw=10.0 * math.sin(math.pi * min(1.0, t / 0.8)))
        return p

    def plant(t):
        # Turning right: the left foot plants outside, the body leans in.
        w = math.sin(math.pi * max(0.0, min(1.0, (t - 0.05) / 0.85)))
        p = stride(0.25, 0.6)
        leg(p, "L", out=14.0 * w, knee=22.0 * w, swing=-6.0 * w)
        leg(p, "R", knee=30.0 * w, swing=10.0 * w)
        arm(p, "L", out=22.0 * w)
        arm(p, "R", out=26.0 * w)
        body(p, roll=-14.0 * w, yaw=18.0 * w, lean=6.0 * w, head_yaw=20.0 * w)
        p.lift = -0.06 * w
        return p

    for degrees in (90, 180):
        out.append(write_clip(f"turn_on_spot_{degrees}", TURN_ON_SPOT["length"], False, on_spot, 20,
                              root=lunge_root(0.0, TURN_ON_SPOT["window"], turn=float(degrees)),
                              events=pass_events("Anim_OnTurnDirection", 0.5)[:2] + [
                                  (0.9, "Anim_OnTurnDirectionFinish", None)],
                              description=f"Turning {degrees} degrees right on the spot."))
        out.append(write_clip(f"plant_turn_{degrees}", PLANT_TURN["length"], False, plant, 20,
                              root=lunge_root(PLANT_TURN["move"], PLANT_TURN["window"], turn=float(degrees)),
                              events=[(0.05, "Anim_OnChangeDirectionStart", None),
                                      (0.45, "Anim_OnChangeDirectionOk", None),
                                      (0.9, "Anim_OnChangeDirectionFinish", None)],
                              description=f"Planting the left foot and turning {degrees} degrees right with the ball."))
    return out


def duels():
    out = []

    def tackle(t):
        lunge = stance()
        leg(lunge, "R", swing=62.0, knee=10.0, twist=-10.0, foot=10.0)
        leg(lunge, "L", swing=-22.0, knee=45.0)
        body(lunge, lean=14.0, spine=10.0, head=4.0)
        arm(lunge, "L", swing=40.0, elbow=30.0, out=45.0)
        arm(lunge, "R", swing=-20.0, elbow=30.0, out=40.0)
        return keyed([(0.0, stance()), (0.3, lunge), (0.65, lunge), (1.0, stance())], t)

    def stumble(t):
        # A change on top of whatever the body does: wobbling, arms out.
        p = Pose()
        w = smooth(min(t / 0.1, (1.0 - t) / 0.35))
        wob = math.sin(t * 3.0 * math.pi)
        p.turn("Hips", 9.0 * w, 0.0, 11.0 * wob * w)
        p.turn("Spine", 8.0 * w)
        p.turn("Head", 10.0 * w)
        arm(p, "L", swing=20.0 * w * wob, out=45.0 * w)
        arm(p, "R", swing=-20.0 * w * wob, out=45.0 * w)
        p.ground = 0.0
        return p

    def hand_attack(t):
        rest = Pose()
        arm(rest, "L", swing=3.0, elbow=12.0, out=8.0)
        arm(rest, "R", swing=3.0, elbow=12.0, out=8.0)
        reach = Pose()
        arm(reach, "R", swing=85.0, elbow=10.0, out=12.0)
        arm(reach, "L", swing=20.0, elbow=40.0, out=25.0)
        reach.turn("Spine", 10.0, -8.0)
        reach.turn("Chest", 0.0, -7.0)
        rest.turn("Spine", 0.0)
        p = keyed([(0.0, rest), (0.35, reach), (0.6, reach), (1.0, rest)], t)
        p.ground = 0.0
        return p

    def hold(t):
        tug = math.sin(t * TWO_PI * 2.0)
        p = Pose()
        arm(p, "L", swing=62.0, elbow=30.0 + 8.0 * tug, out=10.0)
        arm(p, "R", swing=62.0, elbow=30.0 - 8.0 * tug, out=10.0)
        p.turn("Spine", -14.0 - 3.0 * tug)
        p.turn("Chest", -6.0)
        p.turn("Head", 8.0)
        p.ground = 0.0
        return p

    out.append(write_clip("entry_tackle", ENTRY["length"], False, tackle, 21,
                          root=lunge_root(ENTRY["move"], ENTRY["window"]), full=True,
                          events=[(0.05, "Anim_OnEntryStart", None), (0.9, "Anim_OnEntryFinish", None)],
                          description="A lunge at the ball in front, the right leg reaching."))
    out.append(write_clip("stumble", STUMBLE["length"], False, stumble, 24,
                          root=lunge_root(STUMBLE["move"], STUMBLE["window"]),
                          events=[(0.05, "Anim_OnStumbleStart", None), (0.9, "Anim_OnStumbleFinish", None)],
                          description="Stumbling: a wobble played on top of the body's pose."))
    out.append(write_clip("hand_attack", 0.8, False, hand_attack, 16,
                          events=[(0.05, "Anim_OnHandAtk_Start", "Right"), (0.4, "Anim_OnHandAtk_Ok", "Right"),
                                  (0.9, "Anim_OnHandAtk_Finish", "Right")],
                          description="Reaching out with the right hand (arms and back only)."))
    out.append(write_clip("hold_tug", 1.0, True, hold, 16,
                          description="Holding an opponent in a tug of war (arms and back only)."))
    return out


def main():
    os.makedirs(os.path.join(OUT, "clips"), exist_ok=True)
    with open(os.path.join(OUT, "humanoid.skeleton.json"), "w") as f:
        json.dump(skeleton_asset(), f, indent=1)
        f.write("\n")
    written = locomotion() + strafes() + airborne() + kicks() + falls() + turns() + duels()
    keep = {n + ".clip.json" for n in written}
    for old in os.listdir(os.path.join(OUT, "clips")):
        if old.endswith(".clip.json") and old not in keep:
            os.remove(os.path.join(OUT, "clips", old))
    print(f"{len(written)} clips")


if __name__ == "__main__":
    main()
