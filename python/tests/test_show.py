"""zembshow: a picture of the bracket mesh through zembdeck and zemb, with every group drawn in
its colour, and a million-node model drawn within 30 s and 2 GB."""
import os
import pathlib
import subprocess
import sys
import time

import matplotlib.image
import numpy as np
import pytest

import zemb
from zemb import show

# The bracket's config, which the README's picture is made with too.
BRACKET = (pathlib.Path(__file__).parent / "meshes" / "bracket.toml").read_text()


def _zembshow(*args):
    return subprocess.run([sys.executable, "-m", "zemb.show", *map(str, args)],
                          capture_output=True, text=True)


@pytest.fixture(scope="module")
def bracket(gmsh_mesh, zemb_binary, tmp_path_factory):
    from conftest import run_zembdeck, translate
    where = tmp_path_factory.mktemp("bracket")
    proc, deck = run_zembdeck(gmsh_mesh("bracket"), BRACKET, where, "bracket.dat")
    assert proc.returncode == 0, proc.stderr
    return translate(zemb_binary, deck)


def _pixels_of(image, colour):
    """How many pixels have the hue of colour, at any shade of it (the faces are shaded by
    their slant)."""
    rgb = image[:, :, :3].reshape(-1, 3).astype(float)
    target = np.array(matplotlib.colors.to_rgb(colour))
    norms = np.linalg.norm(rgb, axis=1) * np.linalg.norm(target)
    cosine = (rgb @ target) / np.where(norms > 0, norms, 1)
    return int(((cosine > 0.9995) & (rgb.max(axis=1) > 0.15)).sum())


@pytest.mark.parametrize("view", ["iso", "x", "y", "z"])
def test_the_bracket_is_drawn_in_the_colour_of_each_group(view, bracket, tmp_path):
    picture = tmp_path / "bracket.png"
    proc = _zembshow(bracket, "-o", picture, "--view", view)
    assert proc.returncode == 0, proc.stderr
    assert proc.stderr == ""
    image = matplotlib.image.imread(picture)
    assert image.shape[:2] == (900, 1200)
    swatch = 225  # the pixels of a group's swatch in the legend
    legend = 2 * swatch  # so at least as many again in the drawing
    seen = {g: _pixels_of(image, show.group_colour(g)) for g in (1, 2, 3, 4)}
    # Seen along x the gusset and the brace are edge-on; the others show all four groups.
    drawn = (1, 2) if view == "x" else (1, 2, 3, 4)
    for g in drawn:
        assert seen[g] > legend, (view, seen)
    assert not list(tmp_path.glob("*.part*"))


def test_an_svg_picture_and_its_caption(bracket, tmp_path):
    picture = tmp_path / "bracket.svg"
    proc = _zembshow(bracket, "-o", picture, "--size", "800x600")
    assert proc.returncode == 0, proc.stderr
    text = picture.read_text()
    assert text.startswith("<?xml")
    assert 'width="576pt" height="432pt"' in text
    model = zemb.read_model(bracket)
    loads = len(model.forces)
    assert "ANGLE BRACKET" in text
    assert (f"{len(model.nodes)} nodes, 91 elements in 4 groups, {loads} nodal loads in load "
            f"case 1; isometric view") in text


@pytest.mark.parametrize("args,message", [
    (["-o", "x.jpg"], "the picture's name ends in .png or .svg"),
    (["-o", "x.png", "--size", "10"], "--size 10: two numbers of pixels"),
    (["-o", "x.png", "--view", "w"], "invalid choice: 'w'"),
])
def test_a_wrong_command_line_is_refused(args, message, bracket, tmp_path):
    proc = subprocess.run([sys.executable, "-m", "zemb.show", str(bracket), *args],
                          capture_output=True, text=True, cwd=tmp_path)
    assert proc.returncode == 2
    assert message in proc.stderr
    assert not list(tmp_path.iterdir())


def test_a_damaged_model_gives_a_message_and_no_picture(bracket, tmp_path):
    damaged = tmp_path / "damaged.lst"
    damaged.write_bytes(bracket.read_bytes()[:-3])
    proc = _zembshow(damaged, "-o", tmp_path / "x.png")
    assert proc.returncode == 1
    assert proc.stderr.startswith(f"zembshow: {damaged}: byte ")
    assert "Traceback" not in proc.stderr
    assert not (tmp_path / "x.png").exists()
    proc = _zembshow(tmp_path, "-o", tmp_path / "x.png")
    assert proc.returncode == 1
    assert proc.stderr == f"zembshow: {tmp_path}: not a regular file (a directory)\n"


def test_a_million_nodes_drawn_within_30_seconds_and_2_gb(tmp_path):
    from test_model import _million_node_model
    model = tmp_path / "million.lst"
    _million_node_model(model)
    picture = tmp_path / "million.png"
    start = time.perf_counter()
    child = subprocess.Popen([sys.executable, "-m", "zemb.show", str(model), "-o", str(picture)],
                             stderr=subprocess.PIPE)
    _, status, usage = os.wait4(child.pid, 0)
    seconds = time.perf_counter() - start
    assert os.waitstatus_to_exitcode(status) == 0, child.stderr.read()
    peak = usage.ru_maxrss * 1024
    print(f"million-node picture: {seconds:.1f} s, peak RSS {peak / 2**20:.0f} MiB")
    assert seconds < 30
    assert peak < 2 * 2**30
    assert matplotlib.image.imread(picture).shape[:2] == (900, 1200)
