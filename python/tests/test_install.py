"""cmake --install puts the package and a zembdeck command under the prefix, and both work from
there without PYTHONPATH."""
import os
import subprocess
import sys

import pytest

from conftest import translate


@pytest.fixture(scope="module")
def prefix(tmp_path_factory):
    build = os.environ.get("ZEMB_BUILD_DIR")
    cmake = os.environ.get("ZEMB_CMAKE")
    if not build or not cmake:
        pytest.skip("ZEMB_BUILD_DIR and ZEMB_CMAKE are set by CTest")
    prefix = tmp_path_factory.mktemp("prefix")
    subprocess.run([cmake, "--install", build, "--prefix", str(prefix)], check=True,
                   capture_output=True)
    return prefix


def _clean_env():
    return {k: v for k, v in os.environ.items() if k != "PYTHONPATH"}


def test_installed_zembdeck_writes_a_deck(prefix, gmsh_mesh, zemb_binary, tmp_path):
    config = tmp_path / "config.toml"
    config.write_text('[[group]]\ncells = "solid"\ntype = 5\nmaterial = { EE = 3.0e7, Mu = 0.3, '
                      'Wden = 0.283, Alpha = 6.5e-6, Gn = 0.0 }\n')
    deck = tmp_path / "block.dat"
    proc = subprocess.run([str(prefix / "bin" / "zembdeck"), str(gmsh_mesh("hex_block")), "-o",
                           str(deck), "--config", str(config)], capture_output=True, text=True,
                          env=_clean_env())
    assert proc.returncode == 0, proc.stderr
    model = translate(zemb_binary, deck)
    site = next(prefix.glob("lib/python3*/dist-packages"))
    proc = subprocess.run([sys.executable, "-c", "import meshio, zemb; "
                           f"print(len(meshio.read({str(model)!r}).cells[0]))"],
                          capture_output=True, text=True,
                          env={**_clean_env(), "PYTHONPATH": str(site)})
    assert proc.stdout == "16\n", proc.stderr
