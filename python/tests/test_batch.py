"""The batch runner on a local cluster of two worker processes (127.0.0.1
only): its rows are the game's own headless reports, a worker killed in the
middle loses and doubles nothing, a stopped run goes on where it stopped, and
whatever becomes of a match is a row of its own."""
import concurrent.futures
import contextlib
import csv
import json
import os
import signal
import subprocess
import sys
import tempfile
import textwrap
import time

import pytest

import football
from football.batch import match

# The build the package was taken from (CTest puts it on PYTHONPATH), and its program.
PYTHON_DIR = os.path.dirname(os.path.dirname(os.path.abspath(football.__file__)))
BINARY = os.path.normpath(os.environ.get("FOOTBALL_BINARY") or os.path.join(PYTHON_DIR, "..", "football"))

# Debian's Tornado warns of its own use of an older call, in Dask.
pytestmark = pytest.mark.filterwarnings("ignore:make_current is deprecated:DeprecationWarning")

SEEDS = range(1, 21)
SECONDS = 60.0  # short matches, long enough for a worker to die in the middle of one


def direct_report(seed):
    """The game's own headless report of a seed, in a fresh data folder."""
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "report.json")
        subprocess.run([BINARY, "--headless", "--seed", str(seed), "--seconds", str(SECONDS), "--report", path,
                        "--data-dir", folder], check=True, stdout=subprocess.DEVNULL, timeout=120)
        with open(path) as f:
            return json.load(f)


@pytest.fixture(scope="module")
def reports():
    with concurrent.futures.ThreadPoolExecutor(4) as pool:
        return dict(zip(SEEDS, pool.map(direct_report, SEEDS)))


def without_wall_time(report):
    return {k: v for k, v in report.items() if k != "wall_seconds"}


def batch(*args):
    env = {**os.environ, "PYTHONPATH": PYTHON_DIR}
    return subprocess.run([sys.executable, "-m", "football.batch", *args], env=env, capture_output=True,
                          text=True, timeout=300)


@contextlib.contextmanager
def started(*args):
    """The runner in the background; killed at the end if still running."""
    env = {**os.environ, "PYTHONPATH": PYTHON_DIR}
    proc = subprocess.Popen([sys.executable, "-m", "football.batch", *args], env=env, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, text=True)
    try:
        yield proc
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()


def matches(out, seeds="1-20", *more):
    return ["matches", "--seeds", seeds, "--seconds", str(SECONDS), "--workers", "2", "--binary", BINARY,
            "--out", out, *more]


def jsonl_rows(path):
    with open(path) as f:
        return [json.loads(line) for line in f]


def csv_rows(path):
    with open(path, newline="") as f:
        return list(csv.DictReader(f))


def wait_for_rows(path, count, proc, limit=120):
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        if proc.poll() is not None:
            pytest.fail(f"the run ended before {count} rows: {proc.communicate()}")
        if os.path.exists(path):
            with open(path) as f:
                if sum(1 for line in f if line.endswith("\n")) >= count:
                    return
        time.sleep(0.02)
    pytest.fail(f"no {count} rows in {limit} s")


def children(pid):
    """The process's children, whichever of its threads started them."""
    out = []
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/children") as f:
            out += [int(p) for p in f.read().split()]
    return out


def worker_pids(pid):
    """The local cluster's worker processes: the run's children that
    multiprocessing spawned (not its resource tracker)."""
    out = []
    for child in children(pid):
        try:
            with open(f"/proc/{child}/cmdline", "rb") as f:
                if b"spawn_main" in f.read():
                    out.append(child)
        except FileNotFoundError:
            pass
    return out


LOOPBACK = {"0100007F", "00000000000000000000000001000000"}  # 127.0.0.1 and ::1 as /proc/net shows them


def listening_addresses(pids):
    """The addresses the processes' listening TCP sockets are bound to, as
    /proc/net/tcp and tcp6 write them (hex)."""
    inodes = set()
    for pid in pids:
        for fd in os.listdir(f"/proc/{pid}/fd"):
            try:
                target = os.readlink(f"/proc/{pid}/fd/{fd}")
            except OSError:
                continue
            if target.startswith("socket:["):
                inodes.add(target[len("socket:["):-1])
    found = []
    for table in ("/proc/net/tcp", "/proc/net/tcp6"):
        with open(table) as f:
            for line in f.readlines()[1:]:
                fields = line.split()
                if fields[3] == "0A" and fields[9] in inodes:  # listening
                    found.append(fields[1].split(":")[0])
    return found


def test_rows_are_the_headless_reports_of_the_same_seeds(tmp_path, reports):
    out = tmp_path / "results.jsonl"
    done = batch(*matches(str(out)))
    assert done.returncode == 0, done.stderr
    table = jsonl_rows(out)
    assert sorted(r["seed"] for r in table) == list(SEEDS)
    for row in table:
        want = reports[row["seed"]]
        assert without_wall_time(row["report"]) == without_wall_time(want)
        assert (row["outcome"], row["score_a"], row["score_b"], row["position_hash"], row["frames"]) == \
            ("clean", *want["score"], want["position_hash"], want["frames"])
        assert row["a_passes_completed"] == want["stats"]["teams"][0]["passes_completed"]
        assert BINARY in row["command"]  # the program the user named, not the run's copy of it


def test_a_worker_killed_in_the_middle_loses_and_doubles_no_row(tmp_path, reports):
    out = tmp_path / "results.jsonl"
    with started(*matches(str(out))) as proc:
        wait_for_rows(out, 3, proc)
        workers = worker_pids(proc.pid)
        assert len(workers) == 2
        # The scheduler and the workers listen on the loopback address alone.
        addresses = listening_addresses([proc.pid, *workers])
        assert addresses and set(addresses) <= LOOPBACK, addresses
        os.kill(workers[0], signal.SIGKILL)
        _, err = proc.communicate(timeout=300)
    assert proc.returncode == 0, err
    table = jsonl_rows(out)
    assert sorted(r["seed"] for r in table) == list(SEEDS)
    for row in table:
        assert row["outcome"] == "clean"
        assert row["position_hash"] == reports[row["seed"]]["position_hash"]


@pytest.fixture
def running_cluster(tmp_path):
    """A cluster of its own as dask-scheduler and dask-worker start one (two
    worker processes), every server on 127.0.0.1; stopped at the end."""
    env = {**os.environ, "PYTHONPATH": PYTHON_DIR, "DASK_DISTRIBUTED__SCHEDULER__WORKER_SATURATION": "1.0"}
    address_file = tmp_path / "scheduler.json"
    loopback = ["--host", "127.0.0.1", "--dashboard-address", "127.0.0.1:0", "--no-dashboard"]
    scheduler = subprocess.Popen([sys.executable, "-m", "distributed.cli.dask_scheduler", "--port", "0",
                                  "--scheduler-file", str(address_file), *loopback], env=env, cwd=tmp_path,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    workers = None
    try:
        deadline = time.monotonic() + 60
        while not address_file.exists() or not address_file.read_text().strip():
            assert time.monotonic() < deadline and scheduler.poll() is None, "the scheduler did not start"
            time.sleep(0.05)
        time.sleep(0.1)  # the file is written whole
        address = json.loads(address_file.read_text())["address"]
        workers = subprocess.Popen([sys.executable, "-m", "distributed.cli.dask_worker", address, "--nworkers", "2",
                                    "--nthreads", "1", "--local-directory", str(tmp_path), *loopback], env=env,
                                   cwd=tmp_path, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        yield address
    finally:
        for proc in (workers, scheduler):
            if proc is not None:
                proc.terminate()
                try:
                    proc.wait(timeout=30)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()


def test_a_cluster_started_by_hand_plays_the_same_rows(tmp_path, reports, running_cluster):
    out = tmp_path / "results.jsonl"
    done = batch("matches", "--seeds", "1-6", "--seconds", str(SECONDS), "--scheduler", running_cluster,
                 "--binary", BINARY, "--out", str(out))
    assert done.returncode == 0, done.stderr
    table = jsonl_rows(out)
    assert sorted(r["seed"] for r in table) == list(range(1, 7))
    for row in table:
        assert without_wall_time(row["report"]) == without_wall_time(reports[row["seed"]])


def test_a_stopped_run_goes_on_with_the_seeds_not_yet_written(tmp_path, reports):
    out = tmp_path / "results.csv"
    with started(*matches(str(out))) as proc:
        wait_for_rows(out, 5, proc)
        proc.send_signal(signal.SIGINT)
        _, err = proc.communicate(timeout=60)
    assert proc.returncode == 130, err
    before = out.read_bytes()
    first = len(csv_rows(out))
    assert 4 <= first < 20
    # A run stopped in the middle of writing a row leaves a piece of a line.
    with open(out, "ab") as f:
        f.write(b"99,,60.0,,cpu")

    other = batch(*matches(str(out), "1-20", "--minutes", "7"))
    assert other.returncode == 2 and "minutes" in other.stderr, other.stderr
    assert out.read_bytes() == before + b"99,,60.0,,cpu"  # refused: the file is as it was

    done = batch(*matches(str(out)))
    assert done.returncode == 0, done.stderr
    assert f"{20 - first} played" in done.stderr and f"{first} already in" in done.stderr
    assert out.read_bytes().startswith(before)
    table = csv_rows(out)
    assert sorted(int(r["seed"]) for r in table) == list(SEEDS)
    for row in table:
        assert row["position_hash"] == reports[int(row["seed"])]["position_hash"]


def test_a_scripts_table_comes_back_in_its_order_each_seed_once(reports):
    from football.batch import run_matches
    table = run_matches([3, 1, 2, 1], seconds=SECONDS, binary=BINARY, workers=2)
    assert [r["seed"] for r in table] == [3, 1, 2]
    for row in table:
        assert row["outcome"] == "clean", row["detail"]
        assert without_wall_time(row["report"]) == without_wall_time(reports[row["seed"]])


def test_each_matchs_trace_is_analysed_on_its_worker(reports):
    from football.batch import run_matches
    shown = subprocess.run([BINARY, "--help"], capture_output=True, text=True, timeout=60).stdout
    if "--trace" not in shown:
        pytest.skip("this build of the game writes no trace")

    def samples(trace, report):
        with open(trace) as f:
            return {"samples": sum(1 for _ in f), "frames": report["frames"], "where": os.getpid()}

    for row in run_matches([1, 2], seconds=SECONDS, binary=BINARY, workers=2, analyse=samples):
        assert row["outcome"] == "clean", row["detail"]
        assert row["position_hash"] == reports[row["seed"]]["position_hash"]  # the trace changes no play
        assert row["analysis"]["frames"] == row["frames"]
        assert row["analysis"]["samples"] >= SECONDS * 10 * 0.9  # a sample every 0.1 game s
        assert row["analysis"]["where"] != os.getpid()


def test_match_figures_plays_its_table_on_the_runner():
    script = os.path.join(os.path.dirname(__file__), "..", "..", "scripts", "match_figures")
    env = {k: v for k, v in os.environ.items() if k != "PYTHONPATH"}  # it finds the runner by itself
    done = subprocess.run([sys.executable, script, "--seeds", "4,2", "--seconds", "30", "--jobs", "2",
                           "--binary", BINARY], env=env, capture_output=True, text=True, timeout=300)
    assert done.returncode in (0, 1), done.stderr  # 1: a check failed; 2 would be a match not played
    lines = done.stdout.splitlines()
    assert lines[0].split()[:2] == ["seed", "score"]
    assert [line.split()[0] for line in lines[1:3]] == ["4", "2"] and lines[3].startswith("mean")


def test_a_run_the_game_refuses_writes_no_row(tmp_path):
    out = tmp_path / "results.csv"
    done = batch(*matches(str(out), "1-4", "--scene", "NoSuchScene"))
    assert done.returncode == 2
    assert "NoSuchScene" in done.stderr
    assert not out.exists()


# A stand-in for the game program that ends each seed's match another way.
FAKE_GAME = textwrap.dedent("""\
    import json, os, signal, sys, time
    args = sys.argv[1:]
    seed = int(args[args.index("--seed") + 1])
    report = args[args.index("--report") + 1]
    if "--trace" in args:
        with open(args[args.index("--trace") + 1], "w") as f:
            f.write('{"t": 0.0}\\n{"t": 0.1}\\n')
    def write(extra=None):
        with open(report, "w") as f:
            json.dump({"seed": seed, "score": [1, 0], "frames": 60, "events": [], **(extra or {})}, f)
    if seed == 1:
        write({"events": [{"type": "full_time"}]})
    elif seed == 2:
        os.kill(os.getpid(), signal.SIGSEGV)
    elif seed == 3:
        time.sleep(60)
    elif seed == 4:
        write({"invariant": {"kind": "off_pitch", "object": "A_3", "detail": "x 80.2", "frame": 12}})
        print("football: broken invariant at frame 12", file=sys.stderr)
        sys.exit(3)
    elif seed == 5:
        print("football: cannot load scene", file=sys.stderr)
        sys.exit(1)
    elif seed == 6:
        print("==1==ERROR: AddressSanitizer: heap-use-after-free on address 0x1", file=sys.stderr)
        sys.exit(1)
    elif seed == 7:
        write()  # no full time
""")


@pytest.mark.parametrize("seed, outcome, detail", [
    (1, "clean", ""),
    (2, "crash", "killed by SIGSEGV"),
    (3, "timeout", "still playing after 1 s"),
    (4, "broken_rule", "off_pitch: A_3: x 80.2 (frame 12)"),
    (5, "error", "exit 1: football: cannot load scene"),
    (6, "crash", "ERROR: AddressSanitizer: heap-use-after-free"),
    (7, "error", "exit 0 without reaching full time"),
])
def test_what_becomes_of_a_match_is_its_row(tmp_path, monkeypatch, seed, outcome, detail):
    monkeypatch.delenv("LD_PRELOAD", raising=False)  # the stand-in is no sanitizer build
    fake = tmp_path / "football"
    fake.write_text(f"#!{sys.executable}\n" + FAKE_GAME)
    fake.chmod(0o755)
    plan = match.MatchPlan(binary=str(fake), timeout=1.0, full_time=True)
    started = time.monotonic()
    row = match.play(plan, seed)
    assert (row["outcome"], row["seed"]) == (outcome, seed)
    assert detail in row["detail"]
    assert f"--seed {seed}" in row["command"]
    assert time.monotonic() - started < 20


def test_an_analysis_of_the_trace_is_the_rows_and_one_that_raises_makes_it_an_error(tmp_path, monkeypatch):
    monkeypatch.delenv("LD_PRELOAD", raising=False)
    fake = tmp_path / "football"
    fake.write_text(f"#!{sys.executable}\n" + FAKE_GAME)
    fake.chmod(0o755)

    def lines(trace, report):
        with open(trace) as f:
            return {"samples": len(f.readlines()), "score": report["score"]}

    row = match.play(match.MatchPlan(binary=str(fake), analyse=lines), 1)
    assert (row["outcome"], row["analysis"]) == ("clean", {"samples": 2, "score": [1, 0]})
    row = match.play(match.MatchPlan(binary=str(fake), analyse=lambda trace, report: 1 / 0), 1)
    assert row["outcome"] == "error" and "analysing the trace: ZeroDivisionError" in row["detail"]


def test_a_task_whose_workers_keep_dying_is_a_crash_row_not_retried_for_ever():
    import dask
    from football.batch import cluster

    def task(plan, item):
        if item == 3:
            os._exit(1)  # takes its worker down, every time
        return {"seed": item, "outcome": "clean"}

    def failure(item, outcome, detail):
        return {"seed": item, "outcome": outcome, "detail": detail}

    got = []
    with dask.config.set({"distributed.scheduler.allowed-failures": 1}):
        with cluster.connect(workers=2) as (client, local):
            assert local
            cluster.run_tasks(client, task, None, range(1, 6), "dying", failure, got.append)
    outcomes = {row["seed"]: row["outcome"] for row in got}
    assert len(got) == 5 and outcomes == {1: "clean", 2: "clean", 3: "crash", 4: "clean", 5: "clean"}
    assert "died" in next(row["detail"] for row in got if row["seed"] == 3)


# Policies of a learning agent's kind, some of them bad, for the Python
# environment's episodes.
POLICIES = textwrap.dedent("""\
    import os, signal, time
    import football

    SHOT = football.ACTIONS.index("shot")

    def shoots(env, observation):
        return SHOT

    def fails_on_seed_2(env, observation):
        if env.episode_seed == 2:
            raise RuntimeError("no idea what to do")
        return SHOT

    def crashes_on_seed_3(env, observation):
        if env.episode_seed == 3:
            os.kill(os.getpid(), signal.SIGSEGV)
        return fails_on_seed_2(env, observation)

    def out_of_range(env, observation):
        return len(football.ACTIONS) + 5

    def hangs_on_seed_1(env, observation):
        if env.episode_seed == 1:
            time.sleep(600)
        return SHOT
""")


@pytest.fixture
def policies(tmp_path):
    pytest.importorskip("football.env", reason="the football extension is not built")
    (tmp_path / "policies.py").write_text(POLICIES)
    return tmp_path


def batch_in(folder, *args):
    """The runner started in `folder`, where the policies' module is."""
    env = {**os.environ, "PYTHONPATH": PYTHON_DIR}
    return subprocess.run([sys.executable, "-m", "football.batch", *args], env=env, capture_output=True,
                          text=True, timeout=300, cwd=folder)


def test_a_policy_that_raises_or_crashes_is_a_row_with_the_error_and_the_run_goes_on(policies):
    out = policies / "episodes.csv"
    done = batch_in(policies, "evaluate", "policies:crashes_on_seed_3", "--scenario", "DrillEmptyGoalClose",
                    "--episodes", "5", "--chunk", "5", "--workers", "2", "--out", str(out))
    assert done.returncode == 0, done.stderr
    table = {int(r["seed"]): r for r in csv_rows(out)}
    assert sorted(table) == [1, 2, 3, 4, 5]
    assert table[2]["outcome"] == "error"
    assert "the policy raised RuntimeError: no idea what to do" in table[2]["detail"]
    assert "policies.py" in table[2]["detail"]
    assert table[3]["outcome"] == "crash" and "SEGV" in table[3]["detail"]  # the signal, or a sanitizer's word
    for seed in (1, 4, 5):  # the seeds after the crash played on in a new process
        assert table[seed]["outcome"] == "clean" and table[seed]["scored"] == "true"
    assert "goal rate 1.000" in done.stdout and "over 3 episodes" in done.stdout


@pytest.mark.parametrize("policy, outcome, detail", [
    ("out_of_range", "error", "was refused"),
    ("hangs_on_seed_1", "timeout", "still playing after 5 s"),
])
def test_a_bad_action_or_a_hang_is_a_row(policies, policy, outcome, detail):
    out = policies / "episodes.jsonl"
    done = batch_in(policies, "evaluate", f"policies:{policy}", "--scenario", "DrillEmptyGoalClose",
                    "--episodes", "2", "--workers", "1", "--timeout", "5", "--out", str(out))
    assert done.returncode == 0, done.stderr
    first = next(r for r in jsonl_rows(out) if r["seed"] == 1)
    assert first["outcome"] == outcome and detail in first["detail"]


def test_a_policy_plays_a_side_of_the_matches(policies):
    out = policies / "matches.jsonl"
    done = batch_in(policies, "matches", "--seeds", "1-3", "--seconds", "20", "--team-b", "policies:fails_on_seed_2",
                    "--workers", "2", "--out", str(out))
    assert done.returncode == 0, done.stderr
    table = {r["seed"]: r for r in jsonl_rows(out)}
    assert sorted(table) == [1, 2, 3]
    assert table[2]["outcome"] == "error" and "no idea what to do" in table[2]["detail"]
    assert table[1]["outcome"] == "clean" and table[1]["position_hash"] and table[1]["game_seconds"] >= 20


def test_a_policy_that_cannot_be_found_stops_the_run_before_it_starts(policies):
    out = policies / "episodes.csv"
    done = batch_in(policies, "evaluate", "policies:no_such_policy", "--episodes", "3", "--workers", "1",
                    "--out", str(out))
    assert done.returncode == 2 and "no_such_policy" in done.stderr
    assert not out.exists()


def test_the_runner_of_the_programs_matches_loads_no_extension():
    code = ("import sys, football.batch.cli, football.batch.commands, football.batch.match; "
            "sys.exit('football._football' in sys.modules)")
    done = subprocess.run([sys.executable, "-c", code], env={**os.environ, "PYTHONPATH": PYTHON_DIR}, timeout=60)
    assert done.returncode == 0


def test_the_computers_own_policy_on_a_side_plays_the_programs_match(tmp_path):
    pytest.importorskip("football.env", reason="the football extension is not built")
    out = tmp_path / "matches.jsonl"
    done = batch("matches", "--seeds", "1-2", "--seconds", "400", "--team-a", "football:computer_policy",
                 "--workers", "2", "--out", str(out))
    assert done.returncode == 0, done.stderr
    for row in jsonl_rows(out):
        with tempfile.TemporaryDirectory() as folder:
            program = json.loads(subprocess.run(
                [BINARY, "--headless", "--seed", str(row["seed"]), "--seconds", "400", "--report", "-",
                 "--data-dir", folder], check=True, capture_output=True, text=True, timeout=120).stdout)
        assert row["full_time"] is True
        assert (row["score_a"], row["score_b"], row["position_hash"], row["frames"]) == \
            (*program["score"], program["position_hash"], program["frames"])
