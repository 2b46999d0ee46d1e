"""The file a run's rows stream into, one row a line, written and flushed as
each arrives: CSV (`.csv`, a header line first) or JSON lines (`.jsonl`,
which also keeps each match's whole report). A run started again with the
same file reads the rows already there and skips their seeds; rows of
another run's set-up in the file stop it before anything plays, so that one
file never mixes two tables."""
import csv
import io
import json
import math
import os
import sys


class ResultFileError(Exception):
    pass


def cell(value):
    """A value as the file stores it (and as the set-up is compared)."""
    if value is None:
        return ""
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, float):
        return repr(value) if math.isfinite(value) else str(value)
    return str(value)


def kind_of(path):
    if path == "-":
        return "jsonl"
    if path.endswith(".csv"):
        return "csv"
    if path.endswith((".jsonl", ".ndjson")):
        return "jsonl"
    raise ResultFileError(f"{path}: the results file must end in .csv or .jsonl")


class ResultFile:
    """Writes each seed's row once. `columns` are the file's columns (the CSV
    header), `config` the set-up every row of the file must share."""

    def __init__(self, path, columns, config):
        self.path = path
        self.kind = kind_of(path)
        self.columns = tuple(columns)
        self.config = {k: cell(v) for k, v in config.items()}
        self.done = {}  # seed -> the row as stored
        self.repaired = False
        if path == "-":
            self.stream = sys.stdout
            return
        if os.path.exists(path) and os.path.getsize(path) > 0:
            self.load()
        folder = os.path.dirname(os.path.abspath(path))
        if not os.path.isdir(folder):
            raise ResultFileError(f"{path}: there is no folder {folder}")
        if not os.access(path if os.path.exists(path) else folder, os.W_OK):
            raise ResultFileError(f"{path}: cannot write there")
        # The file is opened (made) with the first row: a run refused before
        # any match played leaves nothing behind.
        self.stream = None

    def csv_line(self, values):
        out = io.StringIO()
        csv.writer(out, lineterminator="\n").writerow(values)
        return out.getvalue()

    def load(self):
        try:
            with open(self.path, "rb") as f:
                data = f.read()
        except OSError as e:
            raise ResultFileError(f"{self.path}: cannot read: {e.strerror}") from e
        complete = data[:data.rfind(b"\n") + 1]
        try:
            text = complete.decode("utf-8")
        except UnicodeDecodeError as e:
            raise ResultFileError(f"{self.path}: not a results file (not text)") from e
        stored = self.read_csv(text) if self.kind == "csv" else self.read_jsonl(text)
        for number, row in stored:
            for k, want in self.config.items():
                have = cell(row.get(k))
                if have != want:
                    raise ResultFileError(
                        f"{self.path}: line {number} was played with {k} {have or '(none)'}, this run asks for "
                        f"{want or '(none)'}; resume with the same options or give another --out")
            try:
                seed = int(row.get("seed"))
            except (TypeError, ValueError) as e:
                raise ResultFileError(f"{self.path}: line {number} has no seed") from e
            self.done.setdefault(seed, row)
        if len(complete) < len(data):
            # A stop in the middle of writing a row leaves the start of a
            # line behind: it goes, and the match is played again.
            with open(self.path, "r+b") as f:
                f.truncate(len(complete))
            self.repaired = True

    def read_csv(self, text):
        lines = text.splitlines()
        if not lines:
            return []
        header = next(csv.reader([lines[0]]))
        if tuple(header) != self.columns:
            raise ResultFileError(f"{self.path}: its columns are not this run's (another kind of run, or an "
                                  f"older version's); give another --out")
        out = []
        for number, line in enumerate(lines[1:], start=2):
            values = next(csv.reader([line]), [])
            if len(values) != len(self.columns):
                raise ResultFileError(f"{self.path}: line {number} has {len(values)} values, not "
                                      f"{len(self.columns)}")
            out.append((number, dict(zip(self.columns, values))))
        return out

    def read_jsonl(self, text):
        out = []
        for number, line in enumerate(text.splitlines(), start=1):
            if not line.strip():
                continue
            try:
                row = json.loads(line)
            except ValueError as e:
                raise ResultFileError(f"{self.path}: line {number} is not JSON: {e}") from e
            if not isinstance(row, dict):
                raise ResultFileError(f"{self.path}: line {number} is not a row (a JSON object)")
            out.append((number, row))
        return out

    def write_line(self, line):
        if self.stream is None:
            try:
                self.stream = open(self.path, "a", newline="", encoding="utf-8")
            except OSError as e:
                raise ResultFileError(f"{self.path}: cannot write: {e.strerror}") from e
            if self.kind == "csv" and self.stream.tell() == 0:
                line = self.csv_line(self.columns) + line
        self.stream.write(line)
        self.stream.flush()

    def write(self, row):
        """Writes the row unless its seed has one already; says whether it did."""
        seed = int(row["seed"])
        if seed in self.done:
            return False
        if self.kind == "csv":
            self.write_line(self.csv_line([cell(row.get(k)) for k in self.columns]))
        else:
            ordered = {k: row.get(k) for k in self.columns}
            for extra in ("report", "analysis"):
                if extra in row:
                    ordered[extra] = row[extra]
            self.write_line(json.dumps(ordered, allow_nan=False, default=str) + "\n")
        self.done[seed] = row
        return True

    def close(self):
        if self.stream not in (None, sys.stdout):
            self.stream.close()
