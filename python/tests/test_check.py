"""zemb --check on meshes made by gmsh through zembdeck: a real mesh means what it says, and
one brick turned inside out in a copy of it is found, at its card."""
import subprocess

import pytest

from conftest import run_zembdeck
from test_roundtrip import HEX, SHELL, TET


def check(zemb_binary, deck):
    return subprocess.run([zemb_binary, "--check", deck.name], cwd=deck.parent,
                          capture_output=True, text=True)


def made_deck(gmsh_mesh, tmp_path, name, config):
    proc, deck = run_zembdeck(gmsh_mesh(name), config, tmp_path)
    assert proc.returncode == 0, proc.stderr
    return deck


@pytest.mark.parametrize("name, config", [("hex_block", HEX), ("tet_block", TET),
                                          ("quad_shell", SHELL)])
def test_a_meshed_model_gives_no_finding(zemb_binary, gmsh_mesh, tmp_path, name, config):
    deck = made_deck(gmsh_mesh, tmp_path, name, config)
    proc = check(zemb_binary, deck)
    assert (proc.returncode, proc.stdout) == (0, "model.dat: 0 errors, 0 warnings\n")


def test_one_brick_turned_inside_out_is_found(zemb_binary, gmsh_mesh, tmp_path):
    deck = made_deck(gmsh_mesh, tmp_path, "hex_block", HEX)
    lines = deck.read_text().splitlines(keepends=True)
    # The brick group's card follows the nodal cards; its material card and five factor cards
    # come before the element cards, which begin with the element number and its eight nodes.
    numnp = int(lines[1].split(",")[0])
    first = 2 + numnp + 1 + 1 + 5
    line = first + 4  # the fifth brick
    fields = lines[line].split()
    assert fields[0] == "5"
    # Its upper face put below its lower one: the same brick, its nodes going round the other
    # way.
    lines[line] = " ".join([fields[0]] + fields[5:9] + fields[1:5] + fields[9:]) + "\n"
    deck.write_text("".join(lines))
    proc = check(zemb_binary, deck)
    assert proc.returncode == 1
    assert proc.stdout == (
        f"model.dat:{line + 1}:3: warning: group 1, element 5: the solid is turned inside out: "
        "its volume is negative where 15 other solids of the group have it positive (its nodes go "
        "round the other way)\n"
        + lines[line] + "  ^\nmodel.dat: 0 errors, 1 warning\n")
