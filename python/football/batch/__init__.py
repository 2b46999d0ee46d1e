"""Many seeded matches at once on Dask, on one machine or a cluster:
`python3 -m football.batch matches|evaluate|soak` (see --help).

The pure-Python runner needs only the game program; the football extension
is imported only where a Python policy plays. From a script, run_matches
plays a table of matches and returns its rows."""
from .api import run_matches

__all__ = ["run_matches"]
