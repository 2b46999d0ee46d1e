"""n environments stepped together on a pool of C++ threads, in the shape of
Gymnasium's vector environments (docs/python.md)."""
import numbers
import os
import secrets

import numpy as np

from . import _football
from . import spaces
from .env import MAX_SEED, _Arguments, _check_options, _Closing, _seed, _whole

MAX_ENVS = 4096


def _batched(space, n):
    """`space` with a leading axis of n."""
    if isinstance(space, spaces.Dict):
        return spaces.Dict({k: _batched(s, n) for k, s in space.spaces.items()})
    if isinstance(space, spaces.Discrete):
        return spaces.MultiDiscrete(np.full((n,), space.n))
    if isinstance(space, spaces.MultiDiscrete):
        return spaces.MultiDiscrete(np.broadcast_to(space.nvec, (n,) + space.nvec.shape).copy())
    return spaces.Box(np.broadcast_to(space.low, (n,) + space.shape).copy(),
                      np.broadcast_to(space.high, (n,) + space.shape).copy(), (n,) + space.shape, space.dtype)


class VectorEnv(_Closing):
    """n environments of one configuration, stepped together on `threads` C++ threads (each
    environment always on the same one) with the GIL released.

    VectorEnv(n, threads=None, scenario="MathController", team="Team_A", ...): every argument of
    Env but render_mode; `threads` defaults to n or the machine's cores, whichever is fewer.
    Arrays have a leading axis of n. An environment whose episode ends starts its next one at once
    (its last observation is in info["final_observation"], where info["_final_observation"] is
    True); environment i plays seeds s_i, s_i + n, s_i + 2n, ... docs/python.md has the rest.
    """

    metadata = {"render_modes": [], "autoreset_mode": "same-step"}

    def __init__(self, n, threads=None, scenario="MathController", team="Team_A", control="selected",
                 observation="vector", reward="scoring", frame_skip=6, level="normal", seed=None,
                 action="discrete", pixels_size=(320, 180), assets=None):
        n = _whole("n", n, 1, MAX_ENVS)
        cores = os.cpu_count() or 1
        threads = min(n, cores) if threads is None else _whole("threads", threads, 1, n)
        arguments = _Arguments(scenario, team, control, observation, reward, frame_skip, level, seed, action,
                               pixels_size, None, assets)
        arguments.describe(self)
        self.num_envs = n
        self.threads = threads
        self._core = _football.VectorCore(arguments.config, n, threads)
        base = secrets.randbits(32) if arguments.seed is None else arguments.seed
        self._seeds = [(base + i) % (MAX_SEED + 1) for i in range(n)]
        try:
            self._core.start(self._seeds)
        except BaseException:
            self._core.close()
            raise
        self.agents = ("Team_A", "Team_B") if team == "both" else (team,)
        self.single_action_space, self.single_observation_space = arguments.spaces(
            self._core.single_action_shape, self._core.agents)
        self.action_space = _batched(self.single_action_space, n)
        self.observation_space = _batched(self.single_observation_space, n)
        self._fresh = True

    def reset(self, *, seed=None, options=None):
        """New episodes in every environment: (observations, info). `seed`: one per environment (a
        list of n), or one for the first with the others after it, or None: each environment's next
        seed (seed + n)."""
        _check_options(options)
        n = self.num_envs
        if seed is None:
            seeds = self._seeds if self._fresh else [(s + n) % (MAX_SEED + 1) for s in self._core.seeds]
        elif isinstance(seed, numbers.Integral) and not isinstance(seed, bool):
            first = _seed("seed", seed)
            seeds = [(first + i) % (MAX_SEED + 1) for i in range(n)]
        else:
            try:
                seeds = [_seed("seed", s) for s in seed]
            except TypeError:
                raise ValueError(f"seed: {seed!r} is not a seed or a list of {n} seeds") from None
            if len(seeds) != n or any(s is None for s in seeds):
                raise ValueError(f"seed: {len(seeds)} seeds for {n} environments; one for each")
        obs = self._core.reset(seeds)
        self._seeds = list(seeds)
        self._fresh = False
        return obs, {"seed": np.asarray(seeds, dtype=np.uint64)}

    def step(self, actions):
        """One step of every environment: (observations, rewards, terminated, truncated, info)."""
        self._fresh = False
        return self._core.step(actions)

    @property
    def controlled_players(self):
        return tuple(self._core.controlled_players)

    def position_hash(self, index):
        """Where every body of environment `index` stands (16 hex digits)."""
        return self._core.position_hash(_whole("index", index, 0, self.num_envs - 1))

    def __repr__(self):
        return f"football.VectorEnv({self.num_envs}, threads={self.threads}, scenario={self.scenario!r})"
