"""A run's tasks on the cluster and the rows they come back as: the tasks
are submitted once, the set-up is tried first on a worker, and each row is
handed on (to the results file) once."""
import dataclasses
import hashlib

from . import cluster, episodes


# How long the run waits for its first task, the set-up's trial, to come back.
PREFLIGHT_SECONDS = 300


def plan_key(kind, plan):
    """Task keys name the whole set-up: two runs that differ never share a
    result on one scheduler."""
    return f"{kind}-{hashlib.sha1(repr(plan).encode()).hexdigest()[:12]}"


@dataclasses.dataclass
class Job:
    """A run's tasks: task(plan, item) on the workers for each item (a seed, or
    a tuple of seeds), preflight(plan) once first (None, or why the run
    cannot start), finish(raw) making each row here, failure(item, outcome,
    detail) the raw rows of an item whose task never came back."""
    kind: str
    plan: object
    task: object
    preflight: object
    finish: object
    failure: object
    chunk: int | None = 1

    def items(self, seeds, slots):
        """A seed a task for the game program; tuples of seeds for a policy:
        `chunk` a task, or without one about four tasks a worker slot (at
        most 50 seeds a task), so that a process's start is shared by many
        short episodes while every slot still has work to the end."""
        if self.kind == "match":
            return list(seeds)
        chunk = self.chunk or max(1, min(50, len(seeds) // (4 * max(1, slots))))
        return [tuple(seeds[i:i + chunk]) for i in range(0, len(seeds), chunk)]


def chunk_failure(seeds, outcome, detail):
    return [episodes.failed(s, outcome, detail) for s in (seeds if isinstance(seeds, tuple) else (seeds,))]


def run_job(args, job, seeds, out, on_row=None):
    """Plays the seeds not yet in `out` (a ResultFile or None); returns the
    rows this run made."""
    todo = [s for s in seeds if out is None or s not in out.done]
    made = []

    def arrived(raw):
        row = job.finish(raw)
        if out is None or out.write(row):
            made.append(row)
            if on_row:
                on_row(row)

    if not todo:
        return made
    key = plan_key(job.kind, job.plan)
    with cluster.connect(args.scheduler, args.workers) as (client, _):
        # The run's set-up tried once on a worker: a bad option, an unknown
        # scene, a missing program or policy stops it before any row.
        try:
            problem = client.submit(job.preflight, job.plan, key=f"preflight-{key}", pure=False).result(
                timeout=PREFLIGHT_SECONDS)
        except TimeoutError:
            raise cluster.BatchError(f"no worker took the run's first task within {PREFLIGHT_SECONDS} s (are "
                                     "there workers?)") from None
        if problem:
            raise cluster.BatchError(problem, refused=True)
        slots = sum(client.nthreads().values())
        cluster.run_tasks(client, job.task, job.plan, job.items(todo, slots), key, job.failure, arrived,
                          unit="episode" if job.kind == "episode" else "match")
    return made
