"""Where zembdeck writes, through the command: never over its mesh or config (under any name),
a deck that is either whole or not there at all, and `-o -` for the standard output."""
import os
import resource
import shutil
import signal
import stat
import subprocess
import sys

import pytest

BRICKS = ('[[group]]\ncells = "solid"\ntype = 5\nmaterial = { EE = 3.0e7, Mu = 0.3, '
          'Wden = 0.283, Alpha = 6.5e-6, Gn = 0.0 }\n')
EARLIER = b"an earlier deck\n"


@pytest.fixture
def place(gmsh_mesh, tmp_path):
    """A directory with the mesh, the config and an earlier deck."""
    shutil.copy(gmsh_mesh("hex_block"), tmp_path / "mesh.msh")
    (tmp_path / "config.toml").write_text(BRICKS)
    (tmp_path / "old.dat").write_bytes(EARLIER)
    return tmp_path


def zembdeck(place, output, mesh="mesh.msh", config="config.toml", **kwargs):
    kwargs = {"stdout": subprocess.PIPE, "stderr": subprocess.PIPE, **kwargs}
    return subprocess.run([sys.executable, "-m", "zemb.deck", mesh, "-o", output, "--config",
                           config], cwd=place, **kwargs)


def listing(place):
    return {p.name: p.read_bytes() if p.is_file() else None for p in place.iterdir()}


def _link(place, name, to):
    os.symlink(to, place / name)


def _hard_link(place, name, to):
    os.link(place / to, place / name)


# output name: (how it is made, what it is, the refused file's name)
REFUSED = {
    "the mesh": (None, "mesh.msh", "mesh", "mesh.msh"),
    "the config": (None, "config.toml", "config", "config.toml"),
    "a symbolic link to the mesh": (_link, "deck.dat", "mesh", "mesh.msh"),
    "a hard link to the config": (_hard_link, "deck.dat", "config", "config.toml"),
    "the mesh through its directory": (None, "../{dir}/mesh.msh", "mesh", "mesh.msh"),
}


@pytest.mark.parametrize("case", REFUSED)
def test_an_input_is_never_the_output(case, place):
    make, output, what, refused = REFUSED[case]
    if make:
        make(place, output, refused)
    output = output.format(dir=place.name)
    before = listing(place)
    proc = zembdeck(place, output, text=True)
    assert proc.returncode == 1
    assert proc.stderr == f"zembdeck: {output}: is the {what} {refused} itself; not " \
                          f"overwritten\n"
    assert proc.stdout == ""
    assert listing(place) == before


def test_refused_before_the_config_is_read(place):
    (place / "config.toml").write_text("[[group]\n")
    proc = zembdeck(place, "mesh.msh", text=True)
    assert proc.returncode == 1
    assert proc.stderr == "zembdeck: mesh.msh: is the mesh mesh.msh itself; not overwritten\n"


def test_standard_output_that_is_the_mesh_is_refused(place):
    before = listing(place)
    with open(place / "mesh.msh", "ab") as appended:
        proc = zembdeck(place, "-", stdout=appended, text=True)
    assert proc.returncode == 1
    assert proc.stderr == "zembdeck: the standard output: is the mesh mesh.msh itself; not " \
                          "overwritten\n"
    assert listing(place) == before


@pytest.mark.parametrize("output, message", [
    ("sub", "sub: cannot be written: Is a directory"),
    ("nosuch/deck.dat", "nosuch/deck.dat: cannot be written: No such file or directory"),
    ("/dev/null", "/dev/null: is not a regular file; not overwritten (use -o - for the standard "
                  "output)"),
])
def test_not_a_file_to_replace(output, message, place):
    (place / "sub").mkdir()
    proc = zembdeck(place, output, text=True)
    assert proc.returncode == 1
    assert proc.stderr == f"zembdeck: {message}\n"


def test_dash_writes_the_deck_to_standard_output(place):
    assert zembdeck(place, "file.dat").returncode == 0
    before = listing(place)
    proc = zembdeck(place, "-")
    assert proc.returncode == 0, proc.stderr
    assert proc.stdout == (place / "file.dat").read_bytes()
    assert proc.stderr == b"(standard output): 45 nodes, 16 elements in 1 groups, 0 nodal loads " \
                          b"in 0 load cases\n"
    assert listing(place) == before  # no file named "-"


def test_dash_into_a_closed_pipe_is_a_message(place):
    proc = subprocess.Popen([sys.executable, "-m", "zemb.deck", "mesh.msh", "-o", "-",
                             "--config", "config.toml"], cwd=place, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, text=True)
    proc.stdout.close()
    err = proc.stderr.read()
    assert proc.wait() == 1
    assert err == "zembdeck: (standard output): cannot be written: Broken pipe\n"


def test_a_failed_config_leaves_the_earlier_deck(place):
    (place / "config.toml").write_text(BRICKS.replace("type = 5", "type = 8"))
    before = listing(place)
    proc = zembdeck(place, "old.dat", text=True)
    assert proc.returncode == 1
    assert listing(place) == before


def _small_files():
    signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
    resource.setrlimit(resource.RLIMIT_FSIZE, (2000, 2000))


def test_a_write_that_fails_leaves_the_earlier_deck_and_no_file(place):
    before = listing(place)
    proc = zembdeck(place, "old.dat", text=True, preexec_fn=_small_files)
    assert proc.returncode == 1
    assert proc.stderr == "zembdeck: old.dat: cannot be written: File too large\n"
    assert listing(place) == before


def test_the_deck_replaces_the_target_of_a_link_and_keeps_its_permissions(place):
    (place / "old.dat").chmod(0o640)
    os.symlink("old.dat", place / "link.dat")
    proc = zembdeck(place, "link.dat", text=True)
    assert proc.returncode == 0, proc.stderr
    assert (place / "link.dat").is_symlink()
    assert (place / "old.dat").read_bytes().startswith(b"\n45,1,0,")
    assert stat.S_IMODE((place / "old.dat").stat().st_mode) == 0o640
    assert sorted(listing(place)) == ["config.toml", "link.dat", "mesh.msh", "old.dat"]


def test_a_new_deck_gets_the_default_permissions(place):
    old = os.umask(0o027)
    try:
        proc = zembdeck(place, "new.dat", text=True)
    finally:
        os.umask(old)
    assert proc.returncode == 0, proc.stderr
    assert stat.S_IMODE((place / "new.dat").stat().st_mode) == 0o640


@pytest.mark.skipif(os.geteuid() == 0, reason="root may write any file")
def test_a_write_protected_deck_is_left_alone(place):
    (place / "old.dat").chmod(0o444)
    before = listing(place)
    proc = zembdeck(place, "old.dat", text=True)
    assert proc.returncode == 1
    assert proc.stderr == "zembdeck: old.dat: cannot be written: Permission denied\n"
    assert listing(place) == before


def test_a_closed_standard_output_loses_only_the_summary(place):
    proc = subprocess.run([sys.executable, "-m", "zemb.deck", "mesh.msh", "-o", "new.dat",
                           "--config", "config.toml"], cwd=place, stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE, text=True,
                          preexec_fn=lambda: os.close(1))
    assert proc.returncode == 0, proc.stderr
    assert (place / "new.dat").read_bytes().startswith(b"\n45,1,0,")


# zembdeck with its deck writer stopped by a signal halfway: the signal arrives while the deck
# is being written, at the same point every time.
INTERRUPTED = """
import os, signal, sys
from zemb import deck
def write(plan, out):
    out.write("half a deck\\n")
    out.flush()
    os.kill(os.getpid(), signal.{signal})
    out.write("the other half\\n")
deck.write = write
sys.exit(deck.main(sys.argv[1:]))
"""


@pytest.mark.parametrize("name", ["SIGINT", "SIGTERM", "SIGHUP"])
def test_an_interrupted_write_leaves_the_earlier_deck_and_no_file(name, place):
    before = listing(place)
    proc = subprocess.run([sys.executable, "-c", INTERRUPTED.format(signal=name), "mesh.msh",
                           "-o", "old.dat", "--config", "config.toml"], cwd=place,
                          capture_output=True, text=True)
    assert proc.returncode == -getattr(signal, name)
    assert proc.stderr == "" and proc.stdout == ""
    assert listing(place) == before
