"""Runs a table of tasks on Dask: a cluster already running (its scheduler's
address) or a local one of worker processes started for the run.

A task is one match (or one episode): long enough that the scheduler's cost
is small beside it, short enough that a lost worker loses little. Only this
process writes rows, one for each task, as their results come back; a
worker that dies has its tasks run again elsewhere by the scheduler, and a
task whose workers keep dying becomes a crash row instead of being tried for
ever.
"""
import collections
import contextlib
import logging
import os
import shutil
import sys
import tempfile


# Wall seconds the local cluster may take to close.
CLOSE_SECONDS = 60


class BatchError(Exception):
    """A run that cannot go on; `refused` when nothing ran because of what
    was asked (exit 2), else the run failed (exit 1)."""

    def __init__(self, message, refused=False):
        super().__init__(message)
        self.refused = refused


def default_workers():
    try:
        return len(os.sched_getaffinity(0))
    except AttributeError:
        return os.cpu_count() or 1


@contextlib.contextmanager
def connect(scheduler=None, workers=None):
    """A Dask client: of the scheduler at `scheduler`, or of a local cluster of
    `workers` processes (one match at a time each) listening on 127.0.0.1
    alone. Yields (client, local)."""
    # Dask is imported here, not with the package, so that --help and bad
    # options answer at once.
    from distributed import Client, LocalCluster
    if scheduler:
        try:
            client = Client(scheduler, timeout="30s")
        except (OSError, TimeoutError, ValueError) as e:
            raise BatchError(f"cannot reach the scheduler at {scheduler}: {e}") from e
        try:
            yield client, False
        finally:
            client.close()
        return
    import dask
    # The workers' scratch space, which Dask would otherwise make in the
    # current folder.
    space = tempfile.mkdtemp(prefix="football_batch_")
    try:
        # A worker holds only the match it plays (Dask would hand it the next
        # one too): a worker that dies is held against that match alone.
        with dask.config.set({"distributed.scheduler.worker-saturation": 1.0}):
            # Every server of the cluster, the HTTP ones of the scheduler and
            # the workers included, listens on 127.0.0.1 alone (their HTTP
            # servers would take every address); no dashboard.
            # (Started with no workers and scaled up, the first matches would
            # play while the other workers start; but Dask 2022.12's cluster
            # then hangs on closing once a worker has died.)
            cluster = LocalCluster(n_workers=workers or default_workers(), threads_per_worker=1, processes=True,
                                   host="127.0.0.1", dashboard_address=None, worker_dashboard_address="127.0.0.1:0",
                                   scheduler_kwargs={"dashboard_address": "127.0.0.1:0", "dashboard": False},
                                   local_directory=space, silence_logs=logging.CRITICAL)
        try:
            with Client(cluster) as client:
                yield client, True
        finally:
            # Closing is bounded: the rows are written by now, and a worker
            # left behind ends with this process.
            try:
                cluster.close(timeout=CLOSE_SECONDS)
            except Exception as e:  # Dask's own, whatever it raises
                print(f"football.batch: the local cluster did not close cleanly ({type(e).__name__}: {e})",
                      file=sys.stderr)
    finally:
        shutil.rmtree(space, ignore_errors=True)


class Progress:
    """A progress bar on a terminal (tqdm, from Debian), nothing elsewhere."""

    def __init__(self, total, unit):
        self.bar = None
        self.outcomes = collections.Counter()
        if total and sys.stderr.isatty():
            try:
                from tqdm import tqdm
            except ImportError:
                return
            self.bar = tqdm(total=total, unit=unit, file=sys.stderr, dynamic_ncols=True)

    def step(self, outcome=None):
        """One more row; the bar shows how many of each outcome so far."""
        if self.bar:
            self.outcomes[outcome or "?"] += 1
            self.bar.set_postfix_str(", ".join(f"{n} {k}" for k, n in self.outcomes.most_common()), refresh=False)
            self.bar.update(1)

    def close(self):
        if self.bar:
            self.bar.close()


def run_tasks(client, task, plan, items, key, failure, on_row, unit="match"):
    """Runs task(plan, item) for every item and hands each one's row to
    on_row as it arrives, exactly once an item. A task that raised, or whose
    workers died under it too often, gives failure(item, outcome, detail).
    An item may be a tuple of seeds, whose task gives a list of rows."""
    from distributed import as_completed
    from distributed.scheduler import KilledWorker
    items = list(items)
    futures = {}
    for item in items:
        name = f"{item[0]}+{len(item)}" if isinstance(item, tuple) else item
        futures[client.submit(task, plan, item, key=f"{key}-{name}", pure=False)] = item
    progress = Progress(sum(len(i) if isinstance(i, tuple) else 1 for i in items), unit)
    try:
        for future in as_completed(list(futures)):
            item = futures.pop(future)
            # A result whose worker died before it was fetched is computed
            # again: result() waits for it.
            try:
                row = future.result()
            except KilledWorker as e:
                row = failure(item, "crash", f"the workers playing it died every time it was tried ({e})")
            except Exception as e:
                if future.status != "error":  # not the task's own: the cluster's
                    raise BatchError(f"the cluster lost task {future.key} ({type(e).__name__}: {e}): is the "
                                     "scheduler still there?") from e
                row = failure(item, "error", f"{type(e).__name__}: {e}")
            future.release()
            for one in row if isinstance(row, list) else [row]:
                on_row(one)
                progress.step(one.get("outcome"))
    finally:
        progress.close()
        for future in futures:
            future.cancel()
