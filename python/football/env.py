"""One environment: the game's own simulation of a match or a drill, a step
at a time, in the shape of a Gymnasium environment (docs/python.md)."""
import numbers
import os
import secrets

import numpy as np

from . import _football
from . import spaces

try:  # pragma: no cover - depends on what is installed
    import gymnasium as _gym
    _EnvBase = _gym.Env
except ImportError:
    _EnvBase = object

#: The discrete actions, by index (football.ACTIONS[i] is the name of action i).
ACTIONS = _football.ACTION_NAMES
#: The action that lets the game's computer play, for a step, whom it drives.
COMPUTER = _football.COMPUTER
#: Floats of the "vector" observation.
VECTOR_SIZE = _football.VECTOR_SIZE
#: Values of a "raw" action: stick x, stick y, then 14 buttons.
RAW_SIZE = _football.RAW_SIZE
RAW_BUTTONS = ("X", "B", "A", "Y", "RB", "RT", "LB", "LT", "Stick1", "Stick2", "Up", "Right", "Down", "Left")
MINIMAP_SHAPE = _football.MINIMAP_SHAPE
SLOTS = _football.SLOTS

TEAMS = ("Team_A", "Team_B", "both")
CONTROLS = ("selected", "all")
ACTION_KINDS = ("discrete", "raw")
OBSERVATIONS = ("vector", "dict", "minimap", "pixels")
REWARDS = ("scoring", "checkpoints")
LEVELS = ("easy", "normal", "hard")
MAX_SEED = 2 ** 64 - 1


def default_assets():
    """The game's data folder: the installed game's (share/football four folders up from an
    installed package), else the one the package was built with."""
    installed = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..",
                                              "share", "football"))
    if os.path.isdir(os.path.join(installed, "scenes")):
        return installed
    return _football.asset_root()


def _assets(assets):
    return default_assets() if assets is None else os.fspath(assets)


def scenarios(assets=None):
    """The scenarios by scene name: the full match ("MathController") first, then the drills."""
    return list(_football.scenarios(_assets(assets)))


def _choice(name, value, allowed):
    if not isinstance(value, str) or value not in allowed:
        raise ValueError(f"{name}: unknown value {value!r}; one of " + ", ".join(repr(a) for a in allowed))
    return value


def _whole(name, value, low, high):
    if isinstance(value, bool) or not isinstance(value, numbers.Integral) or not low <= value <= high:
        raise ValueError(f"{name}: {value!r} is not a whole number from {low} to {high}")
    return int(value)


def _seed(name, value):
    return None if value is None else _whole(name, value, 0, MAX_SEED)


def _named_space(agents):
    """The "dict" observation's space (a leading axis of 2 for two agents)."""
    lead = (agents,) if agents > 1 else ()
    inf = np.inf

    def box(shape, low=-inf, high=inf, dtype=np.float32):
        return spaces.Box(low, high, lead + shape, dtype)

    named = {
        "ball_position": box((3,)),
        "ball_velocity": box((3,)),
        "ball_owner_team": box((), 0, 2, np.int32),
        "ball_owner_player": box((), -1, SLOTS - 1, np.int32),
        "score": box((2,), 0, 2 ** 31 - 1, np.int32),
        "time_left": box((), 0.0),
    }
    for side in ("team_", "opponents_"):
        named[side + "present"] = box((SLOTS,), 0.0, 1.0)
        named[side + "position"] = box((SLOTS, 2))
        named[side + "facing"] = box((SLOTS, 2), -1.0, 1.0)
        named[side + "velocity"] = box((SLOTS, 2))
        named[side + "stamina"] = box((SLOTS,), 0.0, 1.0)
        named[side + "able"] = box((SLOTS,), 0.0, 1.0)
        named[side + "selected"] = box((), -1, SLOTS - 1, np.int32)
    return spaces.Dict(named)


class _Arguments:
    """An environment's arguments, checked; `config` is what the core takes."""

    def __init__(self, scenario, team, control, observation, reward, frame_skip, level, seed, action,
                 pixels_size, render_mode, assets):
        if assets is not None and not isinstance(assets, (str, os.PathLike)):
            raise ValueError(f"assets: {assets!r} is not a folder")
        if not isinstance(scenario, str):
            raise ValueError(f"scenario: {scenario!r} is not a scene name; one of " + ", ".join(scenarios(assets)))
        self.scenario = scenario
        self.team = _choice("team", team, TEAMS)
        self.control = _choice("control", control, CONTROLS)
        self.observation = _choice("observation", observation, OBSERVATIONS)
        self.reward = _choice("reward", reward, REWARDS)
        self.level = _choice("level", level, LEVELS)
        self.action = _choice("action", action, ACTION_KINDS)
        self.frame_skip = _whole("frame_skip", frame_skip, 1, _football.MAX_FRAME_SKIP)
        self.seed = _seed("seed", seed)
        if not isinstance(pixels_size, (tuple, list)) or len(pixels_size) != 2:
            raise ValueError(f"pixels_size: {pixels_size!r} is not (width, height)")
        self.width, self.height = (_whole("pixels_size", v, 16, 4096) for v in pixels_size)
        if render_mode not in (None, "rgb_array"):
            raise ValueError(f"render_mode: unknown value {render_mode!r}; one of None, 'rgb_array'")
        self.render_mode = render_mode
        self.config = _football.configure(scenario, team, control, action, observation, reward, self.frame_skip,
                                          level, self.width, self.height, _assets(assets))

    def spaces(self, action_shape, agents):
        """(action space, observation space) of one environment."""
        shape = tuple(action_shape)
        if self.action == "raw":
            action_space = spaces.Box(-1.0, 1.0, shape, np.float32)
        elif shape == ():
            action_space = spaces.Discrete(len(ACTIONS))
        else:
            action_space = spaces.MultiDiscrete(np.full(shape, len(ACTIONS)))
        lead = (agents,) if agents > 1 else ()
        if self.observation == "vector":
            observation_space = spaces.Box(-np.inf, np.inf, lead + (VECTOR_SIZE,), np.float32)
        elif self.observation == "minimap":
            observation_space = spaces.Box(0, 255, lead + tuple(MINIMAP_SHAPE), np.uint8)
        elif self.observation == "pixels":
            observation_space = spaces.Box(0, 255, lead + (self.height, self.width, 3), np.uint8)
        else:
            observation_space = _named_space(agents)
        return action_space, observation_space

    def describe(self, into):
        for name in ("scenario", "team", "control", "observation", "reward", "frame_skip", "level", "action",
                     "render_mode"):
            setattr(into, name, getattr(self, name))


def _check_options(options):
    if options is None:
        return
    if not isinstance(options, dict):
        raise ValueError(f"options: {options!r} is not a dict")
    if options:
        raise ValueError("options: unknown option(s) " + ", ".join(map(repr, options)) + "; none are taken")


class _Closing:
    """What Env and VectorEnv share of their lifecycle: close() frees the engines (no more calls
    are taken), as does leaving a `with` block or the object going away."""

    def close(self):
        """Frees the engine(s); the environment takes no more calls."""
        core = getattr(self, "_core", None)
        if core is not None and not core.closed:
            core.close()

    @property
    def unwrapped(self):
        return self

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def __del__(self):
        try:
            self.close()
        except Exception:
            pass


class Env(_Closing, _EnvBase):
    """One match or drill for one agent (or two, with team="both").

    Env(scenario="MathController", team="Team_A", control="selected", observation="vector",
        reward="scoring", frame_skip=6, level="normal", seed=None, action="discrete",
        pixels_size=(320, 180), render_mode=None, assets=None)

    docs/python.md documents every argument, the actions and the observations.
    """

    metadata = {"render_modes": ["rgb_array"], "render_fps": 10}

    def __init__(self, scenario="MathController", team="Team_A", control="selected", observation="vector",
                 reward="scoring", frame_skip=6, level="normal", seed=None, action="discrete",
                 pixels_size=(320, 180), render_mode=None, assets=None):
        arguments = _Arguments(scenario, team, control, observation, reward, frame_skip, level, seed, action,
                               pixels_size, render_mode, assets)
        arguments.describe(self)
        self._core = _football.Core(arguments.config)
        seed = arguments.seed
        self._next_seed = secrets.randbits(32) if seed is None else seed
        # The first episode stands ready (its players size the action space);
        # the first reset() without another seed takes it as it is.
        try:
            self._core.start(self._next_seed)
        except BaseException:
            self._core.close()
            raise
        self.agents = tuple(self._core.agents)
        self.action_space, self.observation_space = arguments.spaces(self._core.action_shape, len(self.agents))
        self.episode_seed = None

    # ---- the Gymnasium interface -------------------------------------------------

    def reset(self, *, seed=None, options=None):
        """A new episode: (observation, info). `seed` plays that seed's match (as `football --seed`);
        without one, the episodes go on through the seeds from the last one given (or the
        constructor's, or a random one)."""
        seed = _seed("seed", seed)
        _check_options(options)
        if seed is None:
            seed = self._next_seed
        self._next_seed = (seed + 1) % (MAX_SEED + 1)
        if _EnvBase is not object:  # pragma: no cover - Gymnasium seeds its own generator
            super().reset(seed=seed)
        self.episode_seed = seed
        obs = self._core.reset(seed)
        info = self._core.info()
        info["seed"] = seed
        return obs, info

    def step(self, action):
        """One step of frame_skip frames: (observation, reward, terminated, truncated, info)."""
        return self._core.step(action)

    def render(self):
        """The match camera's picture with the HUD, (height, width, 3) bytes (render_mode "rgb_array")."""
        if self.render_mode != "rgb_array":
            return None
        return self._core.render()


    # ---- more ------------------------------------------------------------------

    @property
    def controlled_players(self):
        """The players a control="all" action drives, in the action's order (Team_A's, then Team_B's,
        each by marking slot)."""
        return tuple(self._core.controlled_players)

    def position_hash(self):
        """Where every body stands, as 16 hex digits (the report's position_hash)."""
        return self._core.position_hash()

    def __repr__(self):
        return (f"football.Env(scenario={self.scenario!r}, team={self.team!r}, control={self.control!r}, "
                f"observation={self.observation!r}, reward={self.reward!r}, frame_skip={self.frame_skip})")
