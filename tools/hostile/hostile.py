#!/usr/bin/python3
"""A hostile pass over the translator, the model readers and the mesh importer.

    tools/hostile/run [--seed N] [--decks N] [--models N] [--importer N] [--jobs J]
                      [--build DIR] [--out DIR] [--timeout S]

With a fixed seed and counts, the same damaged inputs are made and run every time (the cases are
drawn one by one from their own seeds, so the number of jobs changes nothing but the time).

- decks: the example decks, tests/regressions, the fuzzing corpus and small generated decks are
  damaged (bytes flipped, cut short, lines inserted, deleted or repeated, numbers beyond 32 bits
  and beyond single precision, commas, tabs, Ctrl-Z, NUL and control bytes, CR LF, very long
  lines, free-format cards with reals or letters in integer fields) and each is run through the
  sanitizer build's zemb: a translation by its own name, one with /l and --output, the same
  bytes from a pipe and from a FIFO, --check and --echo (from the file, a pipe or a FIFO), and
  the fuzz target's checks (fast path against the readers alone, the node pass read again, the
  model walked) through deck_replay.
- models: models translated from those decks are damaged (cut short, bits flipped, bytes
  appended, counts changed) and read by zembdump (listing, --json, --vtk) and zemb.read.
- importer: random configs and meshes (python/tests/test_property's drawing), then hostile
  values, damaged config text and damaged mesh files, through zembdeck; what it writes is
  translated and read back.

Every finding is written to OUT/findings/ (the input and what was seen) and listed at the end;
the exit status is 1 when there is any.
"""
import argparse
import contextlib
import io
import json
import multiprocessing
import os
import random
import re
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import tomllib
import threading
import time
import traceback
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent.parent
sys.path.insert(0, str(ROOT / "python"))

SANITIZER = re.compile(rb"ERROR: (Address|Leak|Memory|Thread)Sanitizer|runtime error:|"
                       rb"AddressSanitizer|UndefinedBehaviorSanitizer")
ENV = dict(os.environ, ASAN_OPTIONS="detect_leaks=1:exitcode=86:abort_on_error=0",
           UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:exitcode=87", LC_ALL="C",
           NO_COLOR="1")
ENV.pop("TERM", None)

# ---- the decks ---------------------------------------------------------------------------------


def seed_decks(work, build):
    """(name, bytes) of every deck the tree holds, and of small generated decks."""
    decks = []
    for pattern in ("examples/*.dat", "examples/mistakes/*.dat", "tests/regressions/*",
                    "tests/decks/*.dat"):
        for path in sorted(ROOT.glob(pattern)):
            decks.append((path.name, path.read_bytes()))
    for path in sorted((ROOT / "fuzz" / "corpus").iterdir()):
        decks.append((path.name, path.read_bytes()[1:]))  # the first byte is the fuzzer's
    gendeck = work / "zemb_gendeck"
    if not gendeck.exists():
        subprocess.run(["c++", "-std=c++20", "-O1", "-o", str(gendeck),
                        str(ROOT / "bench" / "gen_deck.cpp")], check=True)
    for form, sizes, family in (("long", "3 3 3", "brick"), ("short", "3 2 2", "brick"),
                                ("long", "3 3 3", "tetra"), ("short", "4 3 1", "shell"),
                                ("long", "3 3 2", "frame"), ("short", "2 2 3", "thermal"),
                                ("long", "2 3 2", "thermal"), ("long", "9 9 2", "brick")):
        out = work / f"gen_{family}_{form}_{sizes.replace(' ', 'x')}.dat"
        subprocess.run([str(gendeck), form, *sizes.split(), str(out), family], check=True,
                       capture_output=True)
        decks.append((out.name, out.read_bytes()))
    return decks


NUMBER = re.compile(rb"[-+]?(\d+\.?\d*|\.\d+)([EeDd][-+]?\d+)?")
BIG_INTEGERS = [b"4294967296", b"4294967336", b"4294967301", b"2147483648", b"-2147483649",
                b"9223372036854775808", b"99999999999999999999999", b"65536", b"32768",
                b"-32769", b"18446744073709551617"]
BIG_REALS = [b"1E39", b"-1E39", b"3.5E38", b"1e400", b"1.0D+39", b"1E-50", b"-1e-46",
             b"340282356779733661637539395458142568448", b"1" + b"0" * 60 + b".0",
             b"0." + b"0" * 60 + b"1", b"1E2147483648", b"1E-99999999999"]
SLIPS = [b"1.0", b"2.", b".5", b"x", b"1x", b"X3", b"1e", b"-5.7E 3", b"1..2", b"+-1", b"NaN",
         b"inf", b"0x10", b"1,5", b"1;2", b"--", b"+", b"-", b"E5", b"1E+", b"3.0F7", b"1 0",
         b"1\t2", b"", b"''", b"1/2", b"\xc3\xa9"]
CONTROL = [b"\x00", b"\x1a", b"\x01", b"\x07", b"\x08", b"\x0b", b"\x0c", b"\x1b", b"\x7f",
           b"\xff", b"\r", b"\x1a\x1a", b"\x1a\r\n"]


def _lines(data):
    return data.splitlines(keepends=True) or [b""]


def _replace_number(rng, data, choices):
    numbers = list(NUMBER.finditer(data))
    if not numbers:
        return data + rng.choice(choices)
    m = rng.choice(numbers)
    return data[:m.start()] + rng.choice(choices) + data[m.end():]


def _free_field(rng, data):
    """A field of a comma-separated card (master, group, load cards of a free-format deck)
    given as a real, a letter, a slip or a number beyond its bits; or a fixed deck's master card
    made free-format."""
    lines = _lines(data)
    commas = [i for i, line in enumerate(lines) if b"," in line]
    if not commas or rng.random() < 0.15:
        i = min(1, len(lines) - 1)
        body = lines[i].rstrip(b"\r\n")
        fields = body.split()
        lines[i] = b",".join(fields) + lines[i][len(body):]
        return b"".join(lines)
    i = rng.choice(commas)
    body = lines[i].rstrip(b"\r\n")
    fields = body.split(b",")
    k = rng.randrange(len(fields))
    fields[k] = rng.choice(SLIPS + BIG_INTEGERS + BIG_REALS + [b"1.5", b"2.0", b"A", b"40.0"])
    if rng.random() < 0.2:
        fields.insert(rng.randrange(len(fields) + 1), rng.choice([b"", b" ", b"7", b"1.0"]))
    lines[i] = b",".join(fields) + lines[i][len(body):]
    return b"".join(lines)


def mutate_deck(rng, data, others):
    kind = rng.choice(["flip", "cut", "insert line", "delete line", "repeat line", "swap lines",
                       "big integer", "big real", "slip", "comma", "tab", "ctrl-z", "control",
                       "crlf", "long line", "free field", "free field", "free field",
                       "foreign line", "blank line"])
    out = data
    if kind == "flip":
        b = bytearray(data or b"\0")
        for _ in range(rng.choice((1, 1, 2, 5))):
            at = rng.randrange(len(b))
            b[at] = rng.randrange(256) if rng.random() < 0.5 else b[at] ^ (1 << rng.randrange(8))
        out = bytes(b)
    elif kind == "cut":
        out = data[:rng.randrange(len(data) + 1)]
    elif kind in ("insert line", "delete line", "repeat line", "swap lines", "foreign line",
                  "blank line"):
        lines = _lines(data)
        i = rng.randrange(len(lines))
        if kind == "insert line":
            lines.insert(i, rng.choice(lines))
        elif kind == "delete line":
            del lines[i:i + rng.choice((1, 1, 2, 10))]
        elif kind == "repeat line":
            lines[i:i + 1] = [lines[i]] * rng.choice((2, 3, 50))
        elif kind == "swap lines":
            j = rng.randrange(len(lines))
            lines[i], lines[j] = lines[j], lines[i]
        elif kind == "foreign line":
            lines.insert(i, rng.choice(_lines(rng.choice(others))))
        else:
            lines.insert(i, rng.choice([b"\n", b"   \n", b"\r\n", b",,,\n", b"0\n"]))
        out = b"".join(lines)
    elif kind == "big integer":
        out = _replace_number(rng, data, BIG_INTEGERS)
    elif kind == "big real":
        out = _replace_number(rng, data, BIG_REALS)
    elif kind == "slip":
        out = _replace_number(rng, data, SLIPS)
    elif kind == "comma":
        at = rng.randrange(len(data) + 1)
        if rng.random() < 0.5 and b"." in data:
            dots = [m.start() for m in re.finditer(rb"\.", data)]
            at = rng.choice(dots)
            out = data[:at] + b"," + data[at + 1:]
        else:
            out = data[:at] + b"," + data[at:]
    elif kind == "tab":
        spaces = [m.start() for m in re.finditer(rb" +", data)]
        if spaces and rng.random() < 0.7:
            m = re.compile(rb" +").match(data, rng.choice(spaces))
            out = data[:m.start()] + b"\t" + data[m.end():]
        else:
            at = rng.randrange(len(data) + 1)
            out = data[:at] + b"\t" + data[at:]
    elif kind in ("ctrl-z", "control"):
        at = rng.randrange(len(data) + 1)
        byte = b"\x1a" if kind == "ctrl-z" else rng.choice(CONTROL)
        out = data[:at] + byte + data[at:]
    elif kind == "crlf":
        if rng.random() < 0.5:
            out = data.replace(b"\n", b"\r\n")
        elif rng.random() < 0.5:
            out = data.replace(b"\n", b"\r")
        else:
            lines = _lines(data)
            i = rng.randrange(len(lines))
            lines[i] = lines[i].replace(b"\n", rng.choice([b"\r\n", b"\r", b"\n\r", b"\r\r\n"]))
            out = b"".join(lines)
    elif kind == "long line":
        lines = _lines(data)
        i = rng.randrange(len(lines))
        length = rng.choice((81, 200, 4096, 70000, 1 << 20))
        filler = rng.choice([b" ", b"1", b"9", b"1,", b"1.0 ", b"x"])
        body = lines[i].rstrip(b"\r\n")
        lines[i] = body + filler * (length // len(filler)) + lines[i][len(body):]
        out = b"".join(lines)
    elif kind == "free field":
        out = _free_field(rng, data)
    return kind, out


# ---- running zemb ------------------------------------------------------------------------------


class Run:
    def __init__(self, argv, status, out, err, files, tmp_left, hung=False):
        self.argv, self.status, self.out, self.err = argv, status, out, err
        self.files, self.tmp_left, self.hung = files, tmp_left, hung

    def summary(self):
        return {"argv": self.argv, "status": self.status, "hung": self.hung,
                "stdout_tail": self.out[-2000:].decode("latin-1"),
                "stderr_tail": self.err[-3000:].decode("latin-1"),
                "files": sorted(self.files), "tmpdir_left": self.tmp_left}


def _preexec():
    os.setpgid(0, 0)
    soft, hard = resource.getrlimit(resource.RLIMIT_AS)
    resource.setrlimit(resource.RLIMIT_AS, (hard, hard))


def run_zemb(argv, where, timeout, stdin=None, fifo_data=None, fifo_writer_first=True):
    """Runs argv in the directory where (its own TMPDIR beside it); stdin is bytes for a pipe,
    fifo_data bytes written into the FIFO where/deck.dat."""
    tmp = where.parent / (where.name + ".tmp")
    tmp.mkdir(exist_ok=True)
    env = dict(ENV, TMPDIR=str(tmp))
    writer = None
    if fifo_data is not None:
        fifo = where / "deck.dat"
        os.mkfifo(fifo)

        def write_fifo():
            with contextlib.suppress(OSError):
                with open(fifo, "wb") as f:
                    f.write(fifo_data)
        writer = threading.Thread(target=write_fifo, daemon=True)
        if fifo_writer_first:
            writer.start()
            time.sleep(0.01)
    proc = subprocess.Popen(argv, cwd=where, env=env, preexec_fn=_preexec,
                            stdin=subprocess.PIPE if stdin is not None else subprocess.DEVNULL,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if writer is not None and not fifo_writer_first:
        writer.start()
    hung = False
    try:
        out, err = proc.communicate(stdin, timeout=timeout)
    except subprocess.TimeoutExpired:
        hung = True
        with contextlib.suppress(ProcessLookupError):
            os.killpg(proc.pid, signal.SIGKILL)
        out, err = proc.communicate()
    except BrokenPipeError:
        out, err = proc.communicate()
    if writer is not None:
        # A writer that zemb never paired with is let go by a reader of our own.
        with contextlib.suppress(OSError):
            fd = os.open(where / "deck.dat", os.O_RDONLY | os.O_NONBLOCK)
            writer.join(0.5)
            os.close(fd)
        writer.join(2)
        os.unlink(where / "deck.dat")
    files = {p.name: p.read_bytes() for p in where.iterdir() if p.name != "deck.dat"}
    tmp_left = sorted(p.name for p in tmp.iterdir())
    shutil.rmtree(tmp, ignore_errors=True)
    return Run(argv, proc.returncode, out, err, files, tmp_left, hung)


def run_faults(run, route, model_expected):
    """What a single run shows wrong by itself."""
    faults = []
    if run.hung:
        faults.append(f"{route}: hangs")
    if SANITIZER.search(run.err):
        faults.append(f"{route}: sanitizer report")
    if run.status not in (0, 1) and not run.hung:
        faults.append(f"{route}: exit status {run.status}")
    if run.tmp_left:
        faults.append(f"{route}: leaves {run.tmp_left} in TMPDIR")
    left = set(run.files)
    if run.status == 0 and model_expected:
        if len(left) != 1:
            faults.append(f"{route}: status 0 with files {sorted(left)}")
    elif left:
        faults.append(f"{route}: status {run.status} leaves {sorted(left)}")
    if run.status == 0 and model_expected and re.search(rb": error: ", run.err):
        faults.append(f"{route}: status 0 with an error on standard error")
    return faults


def _clean(where):
    for p in where.iterdir():
        if p.is_dir():
            shutil.rmtree(p)
        else:
            p.unlink()


def _timeless(console):
    return re.sub(rb"elapsed time = *[0-9.]+", b"elapsed time = T", console)


def _same_run(a, b, name_a, name_b):
    """Console, standard error (the deck's name aside), status and model of two runs."""
    diffs = []
    if a.status != b.status:
        diffs.append(f"status {a.status} against {b.status}")
    if _timeless(a.out) != _timeless(b.out):
        diffs.append("console")
    if a.err.replace(name_a, b"DECK") != b.err.replace(name_b, b"DECK"):
        diffs.append("standard error")
    if a.files != b.files:
        diffs.append("model")
    return diffs


def deck_case(args, case):
    """One damaged deck through every route; the list of faults."""
    rng = random.Random(f"{args.seed}:deck:{case}")
    seeds = args.seed_decks
    name, data = rng.choice(seeds)
    kinds = []
    for _ in range(rng.choice((1, 1, 1, 2, 3))):
        kind, data = mutate_deck(rng, data, [d for _, d in seeds])
        kinds.append(kind)
    zemb = str(args.build / "zemb")
    base = Path(tempfile.mkdtemp(prefix=f"deck{case}-", dir=args.scratch))
    faults = []
    runs = {}
    try:
        where = base / "w"
        where.mkdir()

        def file_run(route, argv, model_expected=True):
            _clean(where)
            (where / "deck.dat").write_bytes(data)
            r = run_zemb(argv, where, args.timeout)
            (where / "deck.dat").unlink()
            faults.extend(run_faults(r, route, model_expected))
            runs[route] = r
            return r

        def stream_run(route, argv, fifo, model_expected=True):
            _clean(where)
            if fifo:
                r = run_zemb(argv, where, args.timeout, fifo_data=data,
                             fifo_writer_first=rng.random() < 0.7)
            else:
                r = run_zemb(argv, where, args.timeout, stdin=data)
            faults.extend(run_faults(r, route, model_expected))
            runs[route] = r
            return r

        width = ["/l"] if rng.random() < 0.5 else []
        file_run("translation", [zemb, "deck.dat"])
        f = file_run("translation --output", [zemb, *width, "--output", "m.out", "deck.dat"])
        p = stream_run("pipe", [zemb, *width, "--output", "m.out", "-"], False)
        q = stream_run("fifo", [zemb, *width, "--output", "m.out", "deck.dat"], True)
        for route, other, other_name in (("pipe", p, b"<stdin>"), ("fifo", q, b"deck.dat")):
            diffs = _same_run(f, other, b"deck.dat", other_name)
            if diffs and not other.hung:
                faults.append(f"{route} against file: {', '.join(diffs)} differ")
        mode = rng.choice(["--check", "--echo", "--echo=all"])
        c = file_run(mode, [zemb, mode, *width, "deck.dat"], model_expected=False)
        fifo = rng.random() < 0.5
        s = stream_run(f"{mode} {'fifo' if fifo else 'pipe'}",
                       [zemb, mode, *width, "deck.dat" if fifo else "-"], fifo, False)
        diffs = _same_run(c, s, b"deck.dat", b"deck.dat" if fifo else b"<stdin>")
        if not fifo:  # the report names the deck on standard output too
            diffs = [d for d in diffs if d != "console"]
            if _timeless(c.out).replace(b"deck.dat", b"DECK") != \
                    _timeless(s.out).replace(b"<stdin>", b"DECK"):
                diffs.append("report")
        if diffs and not s.hung:
            faults.append(f"{mode} {'fifo' if fifo else 'pipe'} against file: "
                          f"{', '.join(diffs)} differ")
        if mode == "--check" and not c.hung and not f.hung:
            if c.status == 0 and f.status != 0:
                faults.append("--check finds nothing, the translation fails")
            if c.status == 0 and f.err:
                faults.append("--check finds nothing, the translation warns")
        outcome(f"translated {f.status}")
        # The fuzz target's checks, first byte chosen at random (record width, small pool).
        _clean(where)
        (where / "input").write_bytes(bytes([rng.randrange(4)]) + data)
        r = run_zemb([str(args.build / "deck_replay"), "input"], where, args.timeout * 4)
        (where / "input").unlink()
        if r.status != 0 or r.hung or SANITIZER.search(r.err):
            faults.append(f"deck_replay: status {r.status}{' (hangs)' if r.hung else ''}: "
                          + r.err[-300:].decode("latin-1").strip().replace("\n", " | "))
            runs["deck_replay"] = r
    finally:
        shutil.rmtree(base, ignore_errors=True)
    if faults:
        keep(args, f"deck-{case}", data, {"seed deck": name, "mutations": kinds,
                                          "faults": faults,
                                          "runs": {k: v.summary() for k, v in runs.items()}})
    return faults


def keep(args, name, data, report):
    where = args.out / "findings"
    where.mkdir(parents=True, exist_ok=True)
    (where / f"{name}.in").write_bytes(data)
    (where / f"{name}.json").write_text(json.dumps(report, indent=1, default=str))


# ---- model files -------------------------------------------------------------------------------


def make_models(args):
    """Translations of the seed decks, both widths, that succeed: (name, bytes)."""
    models = []
    where = Path(tempfile.mkdtemp(prefix="models-", dir=args.scratch))
    for name, data in args.seed_decks:
        for width in ("/s", "/l"):
            (where / "deck.dat").write_bytes(data)
            proc = subprocess.run([str(args.build / "zemb"), width, "--output", "m.out",
                                   "deck.dat"], cwd=where, capture_output=True, env=ENV)
            if proc.returncode == 0:
                models.append((f"{name}{width.replace('/', '.')}",
                               (where / "m.out").read_bytes()))
            _clean(where)
    shutil.rmtree(where)
    return models


def mutate_model(rng, data):
    kind = rng.choice(("cut", "flip", "append", "count", "count", "int32"))
    out = bytearray(data)
    if not out:
        kind = "append"
    if kind == "cut":
        del out[rng.randrange(len(data)):]
    elif kind == "flip":
        for _ in range(rng.choice((1, 1, 2, 3, 8))):
            out[rng.randrange(len(out))] ^= 1 << rng.randrange(8)
    elif kind == "append":
        out += bytes(rng.randrange(256) for _ in range(rng.choice((1, 2, 4, 8, 19, 1000))))
    else:
        size = 2 if kind == "count" else 4
        span = 200 if rng.random() < 0.6 else len(out)
        at = rng.randrange(0, max(1, min(span, len(out)) - size)) & ~1
        value = int.from_bytes(out[at:at + size], "little", signed=True)
        value = rng.choice((value - 1, value + 1, value + 2, value * 2, -value, 0, 32767,
                            -32768, value + 40000, 2 ** 31 - 1, -1))
        out[at:at + size] = (value % (1 << (8 * size))).to_bytes(size, "little")
    return kind, bytes(out)


def _alarm(signum, frame):
    raise TimeoutError("zemb.read took too long")


def model_case(args, case):
    rng = random.Random(f"{args.seed}:model:{case}")
    name, data = rng.choice(args.models)
    kinds = []
    for _ in range(rng.choice((1, 1, 2))):
        kind, data = mutate_model(rng, data)
        kinds.append(kind)
    base = Path(tempfile.mkdtemp(prefix=f"model{case}-", dir=args.scratch))
    faults = []
    seen = {}
    try:
        model = base / "m.lst"
        model.write_bytes(data)
        dump = str(args.build / "tools" / "zembdump")
        statuses = {}
        messages = {}
        for route, argv in (("listing", [dump, str(model)]),
                            ("--json", [dump, "--json", str(model)]),
                            ("--vtk", [dump, "--vtk", str(base / "m.vtu"), str(model)])):
            r = run_zemb(argv, base, args.timeout)
            faults.extend(f for f in run_faults(r, "zembdump " + route, False)
                          if "leaves" not in f)
            statuses[route] = r.status
            messages[route] = r.err.decode("latin-1")
            seen[route] = r.summary()
        if len(set(statuses.values())) > 1:
            faults.append(f"zembdump's outputs disagree: {statuses}")
        import zemb
        old = signal.signal(signal.SIGALRM, _alarm)
        signal.alarm(int(args.timeout))
        python = None
        try:
            zemb.read(model)
        except zemb.ModelError as e:
            python = str(e)
        except OSError as e:
            python = f"OSError {e}"
        except BaseException:  # noqa: B902 - every other exception is the finding
            faults.append("zemb.read: " + traceback.format_exc(limit=6).strip()[-1500:])
            python = "traceback"
        finally:
            signal.alarm(0)
            signal.signal(signal.SIGALRM, old)
        seen["zemb.read"] = python
        outcome("refused" if python else "read")
        listing = statuses["listing"]
        if python != "traceback" and (listing == 1) != (python is not None):
            faults.append(f"zembdump exits {listing}, zemb.read gives {python!r}")
        elif python and listing == 1:
            prefix = f"zembdump: {model}: "
            first = messages["listing"].splitlines()[0] if messages["listing"] else ""
            if first.startswith(prefix) and first[len(prefix):] != python:
                faults.append(f"zembdump says {first[len(prefix):]!r}, zemb.read {python!r}")
        if statuses["--vtk"] == 0 and (base / "m.vtu").exists():
            import meshio
            try:
                with warnings_silenced():
                    meshio.read(base / "m.vtu")
            except BaseException:  # noqa: B902
                faults.append("meshio cannot read zembdump's VTK file: "
                              + traceback.format_exc(limit=3).strip()[-600:])
    finally:
        shutil.rmtree(base, ignore_errors=True)
    if faults:
        keep(args, f"model-{case}", data, {"model": name, "mutations": kinds, "faults": faults,
                                           "runs": seen})
    return faults


@contextlib.contextmanager
def warnings_silenced():
    import warnings
    with warnings.catch_warnings(), contextlib.redirect_stderr(io.StringIO()), \
            contextlib.redirect_stdout(io.StringIO()):
        warnings.simplefilter("ignore")
        yield


# ---- the importer ------------------------------------------------------------------------------

HOSTILE_VALUES = ["9223372036854775808", "-9223372036854775809", "4294967296", "2147483648",
                  "1e39", "-1e39", "1e400", "nan", "inf", "-inf", "1" + "0" * 309, "1" + "0" * 5000,
                  "2.5", "-0.0", '"text"', '""', "true", "[]", "[1, 2]", "{}", "{ a = 1 }",
                  "1979-05-27", "0x7fffffff", "0o777", '"\\u0000"', '"caf\\u00e9"',
                  '"' + "A" * 200 + '"', "-1", "0", "40000", "1e-46"]
HOSTILE_KEYS = ["title", "ndyn", "grav", "xref", "modal", "group", "fix", "load", "nodes",
                "codes", "cells", "type", "material", "element", "case", "force", "moment",
                "variant", "section", "laminates", "zzz"]


def damage_config(rng, text):
    kind = rng.choice(["value", "value", "value", "key", "bytes", "cut", "table", "title"])
    lines = text.splitlines()
    if kind == "value" and lines:
        i = rng.randrange(len(lines))
        if " = " in lines[i]:
            key, _ = lines[i].split(" = ", 1)
            lines[i] = f"{key} = {rng.choice(HOSTILE_VALUES)}"
        else:
            lines.insert(i, f"{rng.choice(HOSTILE_KEYS)} = {rng.choice(HOSTILE_VALUES)}")
        return kind, ("\n".join(lines) + "\n").encode()
    if kind == "key":
        section = rng.choice(["", "[[group]]", "[[fix]]", "[[load]]", "[modal]", "[group]"])
        extra = f"{section}\n{rng.choice(HOSTILE_KEYS)} = {rng.choice(HOSTILE_VALUES)}\n"
        return kind, (text + extra).encode()
    if kind == "title":
        title = rng.choice(['"a\\nb"', '"a,b,c"', '"\\t"', '"\\u001a"', '"x\\r"', '" "',
                            '"\\u00ff\\u0100"', '"' + "9" * 72 + '"', '"1,2,3,4,5,6"'])
        return kind, (f"title = {title}\n" + "\n".join(
            line for line in lines if not line.startswith('"title"'))).encode()
    if kind == "table":
        return kind, (text + rng.choice(["[fix]\n", "[[group]]\n", "[[load]]\ncase = 1\n",
                                         "[[fix]]\nnodes = \"nosuch\"\n"])).encode()
    data = bytearray(text.encode())
    if kind == "cut":
        return kind, bytes(data[:rng.randrange(len(data) + 1)])
    for _ in range(rng.choice((1, 2, 4))):
        data[rng.randrange(len(data))] = rng.randrange(256)
    return kind, bytes(data)


MESH_FORMATS = [("gmsh22", ".msh", {"binary": False}), ("gmsh", ".msh", {"binary": False}),
                ("gmsh", ".msh", {"binary": True}), ("abaqus", ".inp", {}), ("vtu", ".vtu", {}),
                ("vtk", ".vtk", {})]


def write_mesh(rng, mesh, path_base):
    """The mesh in a format drawn at random, or in the first one of the others that meshio
    writes it in (gmsh 4 wants entities for several cell types)."""
    import meshio
    formats = [rng.choice(MESH_FORMATS)] + MESH_FORMATS
    for fmt, ext, kwargs in formats:
        path = Path(str(path_base) + ext)
        written = meshio.Mesh(mesh.points, mesh.cells)
        if fmt.startswith("gmsh"):
            written.cell_data = {"gmsh:physical": [[1] * len(b.data) for b in mesh.cells],
                                 "gmsh:geometrical": [[1] * len(b.data) for b in mesh.cells]}
        try:
            meshio.write(path, written, file_format=fmt, **kwargs)
            return path
        except Exception:  # noqa: B902 - the next format
            with contextlib.suppress(OSError):
                path.unlink()
    raise RuntimeError("meshio writes the mesh in no format")


def importer_case(args, case):
    rng = random.Random(f"{args.seed}:importer:{case}")
    sys.path.insert(0, str(ROOT / "python" / "tests"))
    import numpy as np
    import test_property as tp
    from zemb import deck
    import zemb
    base = Path(tempfile.mkdtemp(prefix=f"importer{case}-", dir=args.scratch))
    faults = []
    seen = {}
    config_bytes = b""
    try:
        mesh, cfg, hostile = tp.draw_case(rng.randrange(2 ** 32))
        text = tp.config_text(cfg)
        kinds = [f"property draw ({hostile or 'plain'})"]
        config_bytes = text.encode()
        if rng.random() < 0.5:
            kind, config_bytes = damage_config(rng, text)
            kinds.append("config " + kind)
        with warnings_silenced():
            mesh_path = write_mesh(rng, mesh, base / "mesh")
        if rng.random() < 0.15:
            data = bytearray(mesh_path.read_bytes())
            if rng.random() < 0.5:
                del data[rng.randrange(len(data)):]
                kinds.append("mesh cut")
            else:
                for _ in range(rng.choice((1, 3))):
                    data[rng.randrange(len(data))] = rng.randrange(256)
                kinds.append("mesh bytes")
            mesh_path.write_bytes(bytes(data))
        config = base / "c.toml"
        config.write_bytes(config_bytes)
        if rng.random() < 0.02:  # files that never end or never open: refused, not read
            special = rng.choice(["mesh device", "mesh fifo", "mesh directory", "config device",
                                  "config directory", "config null"])
            kinds.append(special)
            if special.startswith("mesh"):
                mesh_path = base / ("special" + mesh_path.suffix)
                {"device": lambda: mesh_path.symlink_to("/dev/zero"),
                 "fifo": lambda: os.mkfifo(mesh_path),
                 "directory": mesh_path.mkdir}[special.split()[1]]()
            else:
                config = {"device": Path("/dev/zero"), "null": Path("/dev/null"),
                          "directory": base}[special.split()[1]]
        out_deck = base / "out.dat"
        out, err = io.StringIO(), io.StringIO()
        status = None
        old = signal.signal(signal.SIGALRM, _alarm)
        signal.alarm(int(args.timeout) * 2)
        try:
            import warnings
            with contextlib.redirect_stdout(out), contextlib.redirect_stderr(err), \
                    warnings.catch_warnings():
                warnings.simplefilter("always")
                status = deck.main([str(mesh_path), "-o", str(out_deck), "--config",
                                    str(config)])
        except SystemExit as e:
            status = e.code
        except BaseException:  # noqa: B902
            faults.append("zembdeck: " + traceback.format_exc(limit=8).strip()[-2000:])
        finally:
            signal.alarm(0)
            signal.signal(signal.SIGALRM, old)
        seen["zembdeck"] = {"status": status, "stdout": out.getvalue()[-1000:],
                            "stderr": err.getvalue()[-2000:], "mutations": kinds}
        errtext = err.getvalue()
        outcome(f"zembdeck {status}")
        if status not in (0, 1, None) and status != 2:
            faults.append(f"zembdeck: exit status {status}")
        if "Traceback" in errtext or re.search(r"\.py:\d+: \w*Warning", errtext):
            faults.append("zembdeck: a Python warning or traceback on standard error")
        if status == 1 and (len(errtext.splitlines()) != 1 or
                            not errtext.startswith("zembdeck: ")):
            faults.append("zembdeck: a refusal not of one message line")
        if status != 0 and out_deck.exists():
            faults.append("zembdeck: a failed run leaves the deck")
        if status == 0 and out_deck.exists():
            where = base / "t"
            where.mkdir()
            shutil.copy(out_deck, where / "deck.dat")
            r = run_zemb([str(args.build / "zemb"), "--output", "m.out", "deck.dat"], where,
                         args.timeout)
            seen["zemb"] = r.summary()
            faults.extend(run_faults(r, "zemb on zembdeck's deck", True))
            if r.status != 0 or r.err:
                faults.append("zemb translates zembdeck's deck with "
                              + (f"status {r.status}" if r.status else "a word on stderr"))
            elif "m.out" in r.files:
                (base / "m.out").write_bytes(r.files["m.out"])
                try:
                    back = zemb.read(base / "m.out")
                    with warnings_silenced():
                        given, _ = deck.read_mesh(str(mesh_path))
                        points = deck.mesh_points(given).astype(np.float32)
                        wanted = sum(g.nele() for g in deck.plan(given, tomllib.loads(
                            config_bytes.decode())).groups)
                    if back.points.shape != points.shape or \
                            not np.array_equal(back.points.astype(np.float32), points):
                        faults.append("zemb.read does not give the mesh's points back")
                    cells = sum(len(b.data) for b in back.cells)
                    if cells != wanted:
                        faults.append(f"zemb.read gives {cells} cells, the deck has {wanted}")
                except BaseException:  # noqa: B902
                    faults.append("zemb.read of the model of zembdeck's deck: "
                                  + traceback.format_exc(limit=4).strip()[-1000:])
    except BaseException:  # noqa: B902 - a fault of this case's drawing, not a finding
        if isinstance(sys.exc_info()[1], KeyboardInterrupt):
            raise
        print(f"hostile: importer case {case} not drawn (a fault of this tool):\n"
              + traceback.format_exc(limit=4), file=sys.stderr, flush=True)
    finally:
        if faults:
            shutil.copytree(base, args.out / "findings" / f"importer-{case}",
                            dirs_exist_ok=True)
            keep(args, f"importer-{case}", config_bytes, {"faults": faults, "runs": seen})
        shutil.rmtree(base, ignore_errors=True)
    return faults


# ---- the pass ----------------------------------------------------------------------------------

ARGS = None
# What the last case came to (a word for the tally): set by the case functions.
OUTCOME = {"word": ""}


def outcome(word):
    OUTCOME["word"] = word


def _init(args):
    global ARGS
    ARGS = args
    # zemb.read and meshio in this process: bounded, so that running out is a MemoryError
    hard = resource.getrlimit(resource.RLIMIT_AS)[1]
    limit = 4 << 30
    if hard == resource.RLIM_INFINITY or hard > limit:
        resource.setrlimit(resource.RLIMIT_AS, (limit, hard))
    signal.signal(signal.SIGINT, signal.SIG_IGN)


def _one(job):
    kind, case = job
    started = time.monotonic()
    OUTCOME["word"] = ""
    try:
        faults = {"deck": deck_case, "model": model_case,
                  "importer": importer_case}[kind](ARGS, case)
    except Exception:  # noqa: B902 - a fault of this tool: told, and the pass goes on
        print(f"hostile: {kind} case {case} failed (a fault of this tool):\n"
              + traceback.format_exc(limit=6), file=sys.stderr, flush=True)
        faults, OUTCOME["word"] = [], "not run (tool fault)"
    return kind, case, faults, time.monotonic() - started, OUTCOME["word"]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--seed", type=int, default=27)
    parser.add_argument("--decks", type=int, default=4000, help="damaged decks")
    parser.add_argument("--models", type=int, default=4000, dest="model_count",
                        help="damaged model files")
    parser.add_argument("--importer", type=int, default=600, help="importer cases")
    parser.add_argument("--jobs", type=int, default=6)
    parser.add_argument("--timeout", type=float, default=20.0, help="seconds a run may take")
    parser.add_argument("--build", type=Path, default=ROOT / "build" / "sanitize")
    parser.add_argument("--out", type=Path, default=ROOT / "build" / "hostile")
    parser.add_argument("--only", help="one case, as KIND:NUMBER (deck:12), to run again")
    args = parser.parse_args()
    args.build = args.build.resolve()
    for program in ("zemb", "deck_replay", "tools/zembdump"):
        if not (args.build / program).exists():
            sys.exit(f"hostile: {args.build / program} is missing (build the sanitize preset)")
    args.out = args.out.resolve()
    if not args.only:
        shutil.rmtree(args.out, ignore_errors=True)
    args.out.mkdir(parents=True, exist_ok=True)
    args.scratch = args.out / f"scratch-{os.getpid()}"
    args.scratch.mkdir()
    started = time.monotonic()
    args.seed_decks = seed_decks(args.out, args.build)
    args.models = make_models(args)
    if args.only:
        kind, case = args.only.split(":")
        jobs = [(kind, int(case))]
    else:
        jobs = [("deck", i) for i in range(args.decks)]
        jobs += [("model", i) for i in range(args.model_count)]
        jobs += [("importer", i) for i in range(args.importer)]
        # interleaved, so that a pass cut short has tried every kind
        jobs.sort(key=lambda job: (job[1] * {"deck": 1, "model": 1, "importer": 6}[job[0]],
                                   job[0]))
    print(f"hostile: seed {args.seed}, {len(args.seed_decks)} seed decks, "
          f"{len(args.models)} seed models, {len(jobs)} cases, {args.jobs} jobs", flush=True)
    found = {}
    tally = {}
    done = {"deck": 0, "model": 0, "importer": 0}
    seconds = {"deck": 0.0, "model": 0.0, "importer": 0.0}
    with multiprocessing.Pool(args.jobs, initializer=_init, initargs=(args,)) as pool:
        for kind, case, faults, took, word in pool.imap_unordered(_one, jobs, chunksize=1):
            done[kind] += 1
            tally[f"{kind} {word}"] = tally.get(f"{kind} {word}", 0) + 1
            seconds[kind] += took
            if faults:
                found[f"{kind}-{case}"] = faults
                print(f"FOUND {kind}:{case}: " + " // ".join(faults)[:600], flush=True)
            total = sum(done.values())
            if total % 500 == 0:
                print(f"hostile: {total}/{len(jobs)} cases, {len(found)} findings, "
                      f"{time.monotonic() - started:.0f} s", flush=True)
    shutil.rmtree(args.scratch, ignore_errors=True)
    print("hostile: outcomes: " + ", ".join(f"{k}: {v}" for k, v in sorted(tally.items())))
    print(f"hostile: {done['deck']} decks ({seconds['deck']:.0f} s), {done['model']} model files "
          f"({seconds['model']:.0f} s), {done['importer']} importer cases "
          f"({seconds['importer']:.0f} s) in {time.monotonic() - started:.0f} s; "
          f"{len(found)} findings" + (f" in {args.out / 'findings'}" if found else ""))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
