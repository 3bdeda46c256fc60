"""Shared pieces of the zemb package's tests: the programs under test (paths handed over by
CTest), meshes made by gmsh from the .geo files beside the tests, and runs of zembdeck and zemb.
"""
import os
import pathlib
import shutil
import subprocess
import sys

import numpy as np
import pytest

HERE = pathlib.Path(__file__).parent
MESHES = HERE / "meshes"


def _program(variable):
    path = os.environ.get(variable, "")
    if not path or not os.path.exists(path):
        pytest.skip(f"{variable} does not name a program (run the tests from CTest)")
    return path


@pytest.fixture(scope="session")
def zemb_binary():
    return _program("ZEMB_BINARY")


@pytest.fixture(scope="session")
def zembdump_binary():
    return _program("ZEMBDUMP_BINARY")


@pytest.fixture(scope="session")
def source_dir():
    return pathlib.Path(os.environ.get("ZEMB_SOURCE_DIR", HERE.parent.parent))


@pytest.fixture(scope="session")
def gmsh_mesh(tmp_path_factory):
    """gmsh_mesh(name, order=1, fmt="msh41") -> the path of tests/meshes/NAME.geo meshed by gmsh
    (in the file format fmt: msh41, msh2, ...), with elements of that order."""
    gmsh = _program("ZEMB_GMSH")
    out = tmp_path_factory.mktemp("meshes")
    made = {}

    def make(name, order=1, fmt="msh41"):
        if (name, order, fmt) not in made:
            geo = MESHES / f"{name}.geo"
            dim = "-2" if "shell" in name else "-3"
            path = out / f"{name}_{order}_{fmt}.msh"
            subprocess.run([gmsh, dim, "-order", str(order), "-format", fmt, "-o", str(path),
                            str(geo)], check=True, capture_output=True)
            made[name, order, fmt] = path
        return made[name, order, fmt]

    return make


def run_zembdeck(mesh, config_text, tmp_path, deck_name="model.dat"):
    """Runs python3 -m zemb.deck; returns (completed process, deck path)."""
    config = tmp_path / "config.toml"
    config.write_text(config_text)
    deck = tmp_path / deck_name
    proc = subprocess.run(
        [sys.executable, "-m", "zemb.deck", str(mesh), "-o", str(deck), "--config", str(config)],
        capture_output=True, text=True)
    return proc, deck


def translate(zemb_binary, deck):
    """Translates a deck with zemb, which must say nothing but its normal progress; returns the
    model file's path."""
    proc = subprocess.run([zemb_binary, deck.name], cwd=deck.parent, capture_output=True,
                          text=True, env={**os.environ, "NO_COLOR": "1"})
    assert proc.returncode == 0, proc.stdout + proc.stderr
    assert proc.stderr == ""
    for mark in ("Warning", "!!", "###", "not consistent", "too big"):
        assert mark not in proc.stdout, proc.stdout
    models = [p for p in deck.parent.glob(deck.stem + ".l?t")]
    assert len(models) == 1, models
    return models[0]


@pytest.fixture
def mesh_model(zemb_binary, tmp_path):
    """mesh_model(mesh, config_text, where=tmp_path) -> the path of the model that zemb makes of
    the deck that zembdeck, which must succeed, writes in WHERE for the mesh (the deck is
    model.dat beside it)."""
    def make(mesh, config_text, where=tmp_path):
        proc, deck = run_zembdeck(mesh, config_text, where)
        assert proc.returncode == 0, proc.stderr
        return translate(zemb_binary, deck)

    return make


def set_cells(mesh, name):
    """(cell type, connectivity) of a cell set, block by block."""
    out = []
    for block, rows in zip(mesh.cells, mesh.cell_sets[name]):
        if len(rows):
            out.append((block.type, block.data[np.asarray(rows, dtype=np.int64)]))
    return out


def set_nodes(mesh, name):
    return np.unique(np.concatenate([c.ravel() for _, c in set_cells(mesh, name)]))


EXAMPLES = ["cantilever", "modal", "thermal", "electrostatic", "frame_free"]


@pytest.fixture(scope="session")
def models(tmp_path_factory, zemb_binary, source_dir):
    """Every example deck translated with long and with short records (the free-format one
    always gets long records)."""
    out = {}
    for width in ("/l", "/s"):
        where = tmp_path_factory.mktemp(width[1:])
        for name in EXAMPLES:
            deck = where / f"{name}.dat"
            shutil.copy(source_dir / "examples" / f"{name}.dat", deck)
            subprocess.run([zemb_binary, width, deck.name], cwd=where, check=True,
                           capture_output=True)
            (model,) = where.glob(f"{name}.l?t")
            out[name, width] = model
    return out
