"""The spaces of the environments: Gymnasium's own when it is installed, else
small ones of the same shape (``shape``, ``dtype``, ``n``, ``nvec``, ``low``,
``high``, ``sample()``, ``contains()``, ``seed()``), so that code written for
Gymnasium's spaces works with either."""
import numpy as np

try:  # pragma: no cover - depends on what is installed
    from gymnasium import spaces as _gym_spaces
except ImportError:  # Gymnasium is not packaged by Debian
    _gym_spaces = None


class Space:
    def __init__(self, shape, dtype, seed=None):
        self.shape = None if shape is None else tuple(int(s) for s in shape)
        self.dtype = None if dtype is None else np.dtype(dtype)
        self.np_random = np.random.default_rng(seed)

    def seed(self, seed=None):
        self.np_random = np.random.default_rng(seed)
        return [seed]

    def __contains__(self, x):
        return self.contains(x)


class Discrete(Space):
    def __init__(self, n, seed=None, start=0):
        super().__init__((), np.int64, seed)
        self.n = int(n)
        self.start = int(start)

    def sample(self):
        return int(self.start + self.np_random.integers(self.n))

    def contains(self, x):
        if isinstance(x, (int, np.integer)) and not isinstance(x, bool):
            return self.start <= int(x) < self.start + self.n
        a = np.asarray(x)
        return a.shape == () and a.dtype.kind in "iu" and self.start <= int(a) < self.start + self.n

    def __repr__(self):
        return f"Discrete({self.n})"

    def __eq__(self, other):
        return isinstance(other, Discrete) and self.n == other.n and self.start == other.start


class MultiDiscrete(Space):
    def __init__(self, nvec, dtype=np.int64, seed=None):
        self.nvec = np.asarray(nvec, dtype=np.int64)
        super().__init__(self.nvec.shape, dtype, seed)

    def sample(self):
        return (self.np_random.random(self.nvec.shape) * self.nvec).astype(self.dtype)

    def contains(self, x):
        a = np.asarray(x)
        return a.shape == self.shape and a.dtype.kind in "iu" and bool(np.all((a >= 0) & (a < self.nvec)))

    def __repr__(self):
        return f"MultiDiscrete({self.nvec.tolist()})"

    def __eq__(self, other):
        return isinstance(other, MultiDiscrete) and np.array_equal(self.nvec, other.nvec)


class Box(Space):
    def __init__(self, low, high, shape=None, dtype=np.float32, seed=None):
        shape = np.shape(low) if shape is None else shape
        super().__init__(shape, dtype, seed)
        self.low = np.full(self.shape, low, dtype=self.dtype)
        self.high = np.full(self.shape, high, dtype=self.dtype)

    def sample(self):
        if self.dtype.kind in "iu":
            return self.np_random.integers(self.low, self.high, size=self.shape, endpoint=True).astype(self.dtype)
        low = np.where(np.isfinite(self.low), self.low, -1.0)
        high = np.where(np.isfinite(self.high), self.high, 1.0)
        return self.np_random.uniform(low, high, size=self.shape).astype(self.dtype)

    def contains(self, x):
        a = np.asarray(x)
        return (a.shape == self.shape and np.can_cast(a.dtype, self.dtype, casting="same_kind")
                and bool(np.all((a >= self.low) & (a <= self.high))))

    def __repr__(self):
        return f"Box({self.shape}, {self.dtype})"

    def __eq__(self, other):
        return (isinstance(other, Box) and self.shape == other.shape and self.dtype == other.dtype
                and np.array_equal(self.low, other.low) and np.array_equal(self.high, other.high))


class Dict(Space):
    def __init__(self, spaces, seed=None):
        super().__init__(None, None, seed)
        self.spaces = dict(spaces)

    def __getitem__(self, key):
        return self.spaces[key]

    def keys(self):
        return self.spaces.keys()

    def items(self):
        return self.spaces.items()

    def seed(self, seed=None):
        for i, s in enumerate(self.spaces.values()):
            s.seed(None if seed is None else seed + i)
        return [seed]

    def sample(self):
        return {k: s.sample() for k, s in self.spaces.items()}

    def contains(self, x):
        return (isinstance(x, dict) and x.keys() == self.spaces.keys()
                and all(s.contains(x[k]) for k, s in self.spaces.items()))

    def __repr__(self):
        return "Dict(" + ", ".join(f"{k}: {s}" for k, s in self.spaces.items()) + ")"


if _gym_spaces is not None:  # pragma: no cover - depends on what is installed
    Discrete = _gym_spaces.Discrete  # noqa: F811
    MultiDiscrete = _gym_spaces.MultiDiscrete  # noqa: F811
    Box = _gym_spaces.Box  # noqa: F811
    Dict = _gym_spaces.Dict  # noqa: F811
