"""One headless match as a worker plays it.

The game program runs in a process of its own, under a time limit and in a
data folder of its own (so that nobody's stored settings change the match and
two matches never share a file); its report becomes one row. Whatever becomes
of the program (a crash, a hang, a broken rule) is a row too: a task here
never raises for a match that went wrong.
"""
import dataclasses
import json
import os
import shutil
import signal
import socket
import subprocess
import tempfile
import threading
import time

from . import rows

# Lines of the program's messages that mean it crashed, even when it then
# exited by itself (the sanitizer builds).
CRASH_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:")
# How much of the program's messages a row looks at: the head and the tail.
MESSAGE_BYTES = 64 * 1024


@dataclasses.dataclass(frozen=True)
class MatchPlan:
    """Everything a worker needs to play a match of a run but its seed.

    `binary` and `assets` are paths on the workers. `input_script` is the
    script's text, not its path, so that a worker on another machine plays it
    too. `timeout` is the wall seconds a match may take before it counts as
    hung; `keep` a folder (on the workers) where each match leaves its report
    and messages; with `full_time`, a match that ends before full time is not
    clean. `origin` names the program and data folder a row's command shows
    when the run plays copies of them. With `analyse`, a function of a file
    name and the match's report, the match also writes its trace (the game's
    --trace) and the row holds what analyse(trace, report) returns under
    "analysis", worked out on the worker (a trace is large; its figures are
    small)."""
    binary: str
    assets: str | None = None
    scene: str | None = None
    seconds: float | None = None
    minutes: int | None = None
    team_a: str = "cpu"
    team_b: str = "cpu"
    level: str | None = None
    check: bool = False
    input_script: str | None = None
    timeout: float = 120.0
    keep: str | None = None
    full_time: bool = False
    origin: tuple | None = None
    analyse: object = None

    def config(self):
        """The columns that tell one run's table from another's."""
        return {"scene": self.scene, "seconds": self.seconds, "minutes": self.minutes, "team_a": self.team_a,
                "team_b": self.team_b, "level": self.level, "check": self.check,
                "input_script": bool(self.input_script)}

    def command(self, seed, report, data_dir, script=None, trace=None):
        cmd = [self.binary, "--headless", "--seed", str(seed)]
        if self.seconds is not None:
            cmd += ["--seconds", repr(float(self.seconds))]
        if self.scene:
            cmd += ["--scene", self.scene]
        cmd += ["--team-a", self.team_a, "--team-b", self.team_b]
        if self.level:
            cmd += ["--level", self.level]
        if script:
            cmd += ["--input-script", script]
        if self.check:
            cmd.append("--check")
        if trace:
            cmd += ["--trace", trace]
        if self.assets:
            cmd += ["--assets", self.assets]
        return cmd + ["--data-dir", data_dir, "--report", report]

    def shown(self, cmd):
        """The command as a row shows it: the copies named by their originals."""
        if not self.origin:
            return cmd
        names = dict(zip((self.binary, self.assets), self.origin))
        return [names.get(part, part) if part else part for part in cmd]


def play(plan, seed, analysed=True):
    """Plays one seed of the run; returns its row (with the whole report
    under "report" when the program wrote one). Without `analysed` a trace
    is written but not looked at."""
    work = tempfile.mkdtemp(prefix=f"football_match_{seed}_")
    try:
        data_dir = os.path.join(work, "data")
        os.mkdir(data_dir)
        if plan.minutes is not None:
            with open(os.path.join(data_dir, "settings.json"), "w") as f:
                json.dump({"MatchMinutes": plan.minutes}, f)
        script = None
        if plan.input_script:
            script = os.path.join(work, "input.jsonl")
            with open(script, "w") as f:
                f.write(plan.input_script)
        if plan.keep:
            os.makedirs(plan.keep, exist_ok=True)
            report_path = os.path.join(plan.keep, f"{seed}.json")
            messages_path = os.path.join(plan.keep, f"{seed}.err")
        else:
            report_path = os.path.join(work, "report.json")
            messages_path = os.path.join(work, "messages.txt")
        for stale in (report_path, messages_path):
            if os.path.exists(stale):
                os.unlink(stale)
        trace = os.path.join(work, "trace.jsonl") if plan.analyse else None
        cmd = plan.command(seed, report_path, data_dir, script, trace)
        if not (os.path.isfile(plan.binary) and os.access(plan.binary, os.X_OK)):
            return rows.failed(plan.config(), seed, "error", f"no program {plan.binary} on {socket.gethostname()}",
                               plan.shown(cmd))
        started = time.monotonic()
        try:
            code, timed_out = run_program(cmd, messages_path, plan.timeout)
        except OSError as e:
            return rows.failed(plan.config(), seed, "error", f"cannot run {plan.binary} on {socket.gethostname()}: "
                               f"{e.strerror or e}", plan.shown(cmd))
        messages = read_messages(messages_path)
        report = read_report(report_path)
        outcome, detail = judge(plan, code, timed_out, messages, report)
        row = rows.from_report(plan.config(), seed, outcome, detail, report, plan.shown(cmd))
        row["run_seconds"] = time.monotonic() - started
        if plan.analyse and analysed and outcome == "clean":
            try:
                row["analysis"] = plan.analyse(trace, report)
            except Exception as e:
                row.update(outcome="error", detail=rows.one_line(f"analysing the trace: {type(e).__name__}: {e}"))
        return row
    finally:
        shutil.rmtree(work, ignore_errors=True)


def guarded(cmd):
    """The command wrapped so that the program dies with the worker thread
    that started it (a killed worker leaves no match running on)."""
    setpriv = shutil.which("setpriv")
    return [setpriv, "--pdeathsig", "KILL", "--"] + cmd if setpriv else cmd


def run_program(cmd, messages_path, timeout):
    """Runs the program to its end or to the time limit; returns its exit code
    (negative: the signal that ended it) and whether it was stopped for
    taking too long. It runs in a session of its own: a Ctrl-C at the
    terminal stops the run, not the match, whose row would then lie. The
    wait blocks until the end (a wait with a time limit polls, and would
    come back up to 50 ms late); a timer kills a program that outlasts it."""
    with open(messages_path, "wb") as messages:
        proc = subprocess.Popen(guarded(cmd), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=messages, start_new_session=True)
        timed_out = threading.Event()

        def stop():
            timed_out.set()
            proc.kill()

        timer = threading.Timer(timeout, stop)
        timer.start()
        try:
            return proc.wait(), timed_out.is_set()
        finally:
            timer.cancel()
            if proc.poll() is None:  # interrupted while waiting
                proc.kill()
                proc.wait()


def read_messages(path):
    try:
        with open(path, "rb") as f:
            head = f.read(MESSAGE_BYTES)
            f.seek(0, os.SEEK_END)
            size = f.tell()
            tail = b""
            if size > 2 * MESSAGE_BYTES:
                f.seek(size - MESSAGE_BYTES)
                tail = f.read()
            elif size > MESSAGE_BYTES:
                f.seek(MESSAGE_BYTES)
                tail = f.read()
    except OSError:
        return []
    return (head + b"\n" + tail).decode("utf-8", "replace").splitlines()


def read_report(path):
    try:
        with open(path) as f:
            report = json.load(f)
    except (OSError, ValueError):
        return None
    return report if isinstance(report, dict) else None


def first_line(messages, containing=""):
    for line in messages:
        if line.strip() and containing in line:
            return line.strip()
    return ""


def signal_name(number):
    try:
        return signal.Signals(number).name
    except ValueError:
        return f"signal {number}"


def judge(plan, code, timed_out, messages, report):
    """What became of the match: (outcome, detail)."""
    if timed_out:
        return "timeout", f"still playing after {plan.timeout:g} s of wall time"
    crash = next((line.strip() for line in messages if any(mark in line for mark in CRASH_MARKS)), None)
    if crash:
        return "crash", crash
    if code < 0:
        return "crash", f"killed by {signal_name(-code)}"
    if code == 3:
        rule = (report or {}).get("invariant")
        if isinstance(rule, dict):
            return "broken_rule", (f"{rule.get('kind')}: {rule.get('object')}: {rule.get('detail')} "
                                   f"(frame {rule.get('frame')})")
        return "broken_rule", first_line(messages, "broken invariant") or "a broken rule (no message)"
    if code != 0:
        return "error", f"exit {code}: {first_line(messages) or '(no message)'}"
    if report is None:
        return "error", "exit 0 without a readable report"
    if plan.full_time and not any(e.get("type") == "full_time" for e in report.get("events", [])):
        return "error", "exit 0 without reaching full time"
    return "clean", ""



def preflight(plan):
    """Runs the program on a worker for no time with the run's options: None
    when it starts, else what stops it (a missing program, a bad option, an
    unknown scene)."""
    quick = dataclasses.replace(plan, seconds=0.0, check=False, keep=None, full_time=False)
    row = play(quick, 1, analysed=False)
    if row["outcome"] == "clean":
        return None
    return f"the game refuses this run on {row['host']}: {row['detail']} (command: {row['command']})"
