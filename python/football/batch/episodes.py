"""Episodes of a Python policy as a worker plays them: a few seeds a task,
in a Python process of their own (football.batch.episode), so that a policy
that crashes the interpreter or never returns costs its own episode, not the
worker. Each episode has its own time limit; after a crash or a timeout the
seeds left play on in a new process."""
import dataclasses
import json
import os
import select
import socket
import subprocess
import sys
import tempfile
import time

from .match import CRASH_MARKS, guarded, read_messages, signal_name


def is_policy(text):
    """Whether the text names a policy, module:function."""
    module, colon, function = text.partition(":")
    return bool(colon) and all(part.isidentifier() for part in module.split(".")) and function.isidentifier()


@dataclasses.dataclass(frozen=True)
class EpisodePlan:
    """What every episode of a run shares: the policy, the environment's
    arguments (as sorted pairs), a game-time limit, the wall-time limit of an
    episode and the folders the policy's module may be found in."""
    policy: str
    env: tuple
    seconds: float | None = None
    timeout: float = 300.0
    python_path: tuple = ()

    def job(self, seeds, check_only=False):
        return {"policy": self.policy, "env": dict(self.env), "seeds": list(seeds), "seconds": self.seconds,
                "check_only": check_only}


def process_env(plan):
    env = dict(os.environ)
    paths = [p for p in plan.python_path if os.path.isdir(p)]
    if env.get("PYTHONPATH"):
        paths.append(env["PYTHONPATH"])
    env["PYTHONPATH"] = os.pathsep.join(paths)
    return env


def start(plan, seeds, messages, check_only=False):
    proc = subprocess.Popen(guarded([sys.executable, "-m", "football.batch.episode"]), stdin=subprocess.PIPE,
                            stdout=subprocess.PIPE, stderr=messages, env=process_env(plan),
                            start_new_session=True)
    proc.stdin.write(json.dumps(plan.job(seeds, check_only)).encode())
    proc.stdin.close()
    return proc


def last_message(path):
    lines = [line.strip() for line in read_messages(path) if line.strip()]
    return lines[-1].removeprefix("football.batch.episode: ") if lines else ""


def ended(proc, messages_path):
    """What a process that stopped before its episode's line said: a
    sanitizer's report first, else its signal or exit code and last line."""
    code = proc.wait()
    messages = read_messages(messages_path)
    crash = next((line.strip() for line in messages if any(mark in line for mark in CRASH_MARKS)), None)
    if crash:
        return "crash", crash
    said = last_message(messages_path)
    if code < 0:
        return "crash", f"killed by {signal_name(-code)}" + (f": {said}" if said else "")
    return "crash", f"the episode's process ended with exit {code}" + (f": {said}" if said else "")


def play_seeds(plan, seeds):
    """Plays the seeds; returns one row (the episode's own fields) a seed."""
    rows = []
    left = list(seeds)
    with tempfile.TemporaryDirectory(prefix="football_episodes_") as work:
        messages_path = os.path.join(work, "messages.txt")
        while left:
            with open(messages_path, "wb") as messages:
                proc = start(plan, left, messages)
            buffer = b""
            deadline = time.monotonic() + plan.timeout
            played = 0
            try:
                while left:
                    wait = deadline - time.monotonic()
                    ready = select.select([proc.stdout], [], [], max(0.0, wait))[0] if wait > 0 else []
                    if not ready:
                        proc.kill()
                        proc.wait()
                        rows.append(failed(left.pop(0), "timeout",
                                           f"still playing after {plan.timeout:g} s of wall time"))
                        break
                    chunk = os.read(proc.stdout.fileno(), 65536)
                    if not chunk:
                        outcome, detail = ended(proc, messages_path)
                        if played == 0 and proc.returncode == 2:
                            # It could not start (the policy or the
                            # environment refused): so would every seed.
                            detail = last_message(messages_path) or detail
                            rows.extend(failed(s, "error", detail) for s in left)
                            left.clear()
                        else:
                            rows.append(failed(left.pop(0), outcome, detail))
                        break
                    buffer += chunk
                    while b"\n" in buffer and left:
                        line, buffer = buffer.split(b"\n", 1)
                        row = json.loads(line)
                        seed = left.pop(0)
                        row["seed"] = seed
                        rows.append(row)
                        played += 1
                        deadline = time.monotonic() + plan.timeout
            finally:
                if proc.poll() is None:
                    proc.kill()
                proc.wait()
                proc.stdout.close()
    return rows


def failed(seed, outcome, detail):
    return {"seed": seed, "outcome": outcome, "detail": detail, "host": socket.gethostname()}


def preflight(plan):
    """Makes the environment and loads the policy on a worker without playing:
    None, or what stops them."""
    with tempfile.TemporaryFile() as messages:
        proc = start(plan, [], messages, check_only=True)
        try:
            code = proc.wait(timeout=120)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
            return f"the policy's environment did not start within 120 s on {socket.gethostname()}"
        finally:
            proc.stdout.close()
        messages.seek(0)
        text = messages.read().decode("utf-8", "replace").strip()
    if code == 0:
        return None
    said = text.splitlines()[-1].removeprefix("football.batch.episode: ") if text else f"exit {code}"
    return f"the policy's episodes cannot start on {socket.gethostname()}: {said}"

