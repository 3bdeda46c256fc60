"""Every config error of zembdeck: a message naming the part of the config and what is wrong,
exit status 1, and no deck."""
import pytest

from zemb import deck

SOLID = "material = { EE = 3.0e7, Mu = 0.3, Wden = 0.283, Alpha = 6.5e-6, Gn = 0.0 }"
SHELL_MATERIAL = ("Ctwm = 0.25, Alpha1 = 0, Alpha2 = 0, C11 = 3.3e7, C12 = 1e7, C1s = 0, "
                  "C22 = 3.3e7, C2s = 0, G = 1.15e7")
HEX_GROUP = f'[[group]]\ncells = "solid"\ntype = 5\n{SOLID}\n'
TOP_LOAD = '[[load]]\ncase = 1\nnodes = "top"\nforce = [0.0, 0.0, -1.0]\n'
ROW = ("temp = 70.0, En = 1e7, Es = 1e7, Et = 1e7, Muns = 0.3, Munt = 0.3, Must = 0.3, "
       "Gns = 3.8e6, Alphan = 1e-5, Alphas = 1e-5")

CASES = {
    "cells the type cannot take": (
        f'[[group]]\ncells = "base"\ntype = 5\n{SOLID}\n',
        'group 1: type 5 takes hexahedron cells, "base" has quad cells'),
    "material field the card does not have": (
        '[[group]]\ncells = "solid"\ntype = 5\nmaterial = { EE = 3.0e7, Mu = 0.3, Wden = 0.283, '
        'Alpha = 6.5e-6, Gn = 0.0, E = 1.0 }\n',
        'group 1: unknown field of the type 5 material card "E"'),
    "material field the card needs": (
        '[[group]]\ncells = "solid"\ntype = 5\nmaterial = { EE = 3.0e7, Mu = 0.3, Wden = 0.283, '
        'Alpha = 6.5e-6 }\n',
        'group 1: the type 5 material card needs "Gn"'),
    "no material at all": (
        '[[group]]\ncells = "solid"\ntype = 5\n', 'group 1: the type 5 material card needs "EE"'),
    "group set the mesh does not have": (
        f'[[group]]\ncells = "bracket"\ntype = 5\n{SOLID}\n',
        'group 1: the mesh has no cell set or cell type "bracket" (the mesh has cell sets: base, '
        'solid, top; cell types: hexahedron, quad)'),
    "fix set the mesh does not have": (
        HEX_GROUP + '[[fix]]\nnodes = "side"\ncodes = [1, 1, 1, 0, 0, 0]\n',
        'fix 1: the mesh has no set "side" (the mesh has cell sets: base, solid, top; node sets: '
        'none; cell types: hexahedron, quad)'),
    "load set the mesh does not have": (
        HEX_GROUP + '[[load]]\ncase = 1\nnodes = "side"\nforce = [1.0, 0.0, 0.0]\n',
        'load 1: the mesh has no set "side" (the mesh has cell sets'),
    "fix as a single table": (
        HEX_GROUP + '[fix]\nnodes = "base"\ncodes = [1, 1, 1, 0, 0, 0]\n',
        'config: fix must be an array of tables, [[fix]], not a single table [fix]'),
    "group as a single table": (
        f'[group]\ncells = "solid"\ntype = 5\n{SOLID}\n',
        'config: group must be an array of tables, [[group]], not a single table [group]'),
    "load as a single table": (
        HEX_GROUP + '[load]\ncase = 1\nnodes = "top"\nforce = [1.0, 0.0, 0.0]\n',
        'config: load must be an array of tables, [[load]], not a single table [load]'),
    "load as a number": (
        'load = 1\n' + HEX_GROUP, 'config: load must be an array of tables, [[load]]'),
    "cells of a type the set does not have": (
        f'[[group]]\ncells = {{ set = "solid", type = "tetra" }}\ntype = 5\n{SOLID}\n',
        'group 1: the cell set "solid" has no tetra cells (it has hexahedron)'),
    "cells of a set the mesh does not have": (
        f'[[group]]\ncells = {{ set = "side", type = "hexahedron" }}\ntype = 5\n{SOLID}\n',
        'group 1: the mesh has no cell set "side" (the mesh has cell sets: base, solid, top; '
        'cell types: hexahedron, quad)'),
    "cells of a type the mesh does not have": (
        f'[[group]]\ncells = {{ type = "tetra" }}\ntype = 9\n{SOLID}\n',
        'group 1: the mesh has no cell type "tetra" (the mesh has cell sets'),
    "cells of a set and type the element type cannot take": (
        f'[[group]]\ncells = {{ set = "base", type = "quad" }}\ntype = 5\n{SOLID}\n',
        'group 1: type 5 takes hexahedron cells, { set = "base", type = "quad" } has quad cells'),
    "cells table with an unknown key": (
        f'[[group]]\ncells = {{ set = "solid", shape = "hexahedron" }}\ntype = 5\n{SOLID}\n',
        'group 1: cells: unknown key "shape" (known: set, type)'),
    "cells table empty": (
        f'[[group]]\ncells = {{}}\ntype = 5\n{SOLID}\n',
        'group 1: cells must be a table of a cell set (set) and a cell type (type), or the name '
        'of either'),
    "cells a number": (
        f'[[group]]\ncells = 5\ntype = 5\n{SOLID}\n',
        'group 1: cells must be the name of a cell set or a cell type, or a table'),
    "element type zembdeck does not write": (
        '[[group]]\ncells = "solid"\ntype = 8\n', 'group 1: zembdeck writes no element type 8'),
    "both densities": (
        f'[[group]]\ncells = "base"\ntype = 6\nmaterial = {{ {SHELL_MATERIAL}, wt = 0.28, '
        f'ro = 7e-4 }}\nelement = {{ Thick = 0.1 }}\n',
        'group 1: the type 6 material card needs one of "wt" (weight density) and "ro" (mass '
        'density), not both'),
    "no density": (
        f'[[group]]\ncells = "base"\ntype = 6\nmaterial = {{ {SHELL_MATERIAL} }}\n'
        f'element = {{ Thick = 0.1 }}\n',
        'group 1: the type 6 material card needs one of "wt" (weight density) and "ro" (mass '
        'density), it has neither'),
    "element field the card needs": (
        f'[[group]]\ncells = "base"\ntype = 6\nmaterial = {{ {SHELL_MATERIAL}, wt = 0.28 }}\n',
        'group 1: the type 6 element card needs "Thick"'),
    "element field the card does not have": (
        HEX_GROUP + 'element = { Thick = 0.1 }\n',
        'group 1: unknown field of the type 5 element card "Thick"'),
    "integer element field given a real": (
        HEX_GROUP + 'element = { Iorder = 1.5 }\n', 'group 1: Iorder must be an integer, not 1.5'),
    "material for a type without material cards": (
        '[[group]]\ncells = "solid"\ntype = 7\nmaterial = { E = 1.0 }\n',
        'group 1: type 7 has no material card, so no field "E"'),
    "plane solid without its variant": (
        f'[[group]]\ncells = "base"\ntype = 4\nmaterial = {{ wt = 0.1, Wang = 0.0, rows = '
        f'[{{ {ROW}, Alphat = 1e-5 }}] }}\nelement = {{ Thick = 0.1 }}\n',
        'group 1: type 4 needs variant 0 (axisymmetric), 1 (plane strain) or 2 (plane stress)'),
    "temperature rows missing": (
        '[[group]]\ncells = "base"\ntype = 3\nmaterial = { wt = 0.1, Wang = 0.0 }\n'
        'element = { Thick = 0.1 }\n',
        'group 1: the type 3 material card needs "rows", its temperature rows'),
    "temperature row field missing": (
        f'[[group]]\ncells = "base"\ntype = 3\nmaterial = {{ wt = 0.1, Wang = 0.0, rows = '
        f'[{{ {ROW} }}] }}\nelement = {{ Thick = 0.1 }}\n',
        'group 1: temperature row 1: the temperature row needs "Alphat"'),
    "beam section for a brick": (
        HEX_GROUP + 'section = { A1 = 1.0 }\n', 'group 1: type 5 takes no "section"'),
    "composite without laminates": (
        '[[group]]\ncells = "base"\ntype = 15\nmaterial = { C = [1, 1, 1, 1, 1, 1, 1, 1], '
        'Alpha = [0, 0, 0, 0, 0, 0, 0] }\nelement = { Lamno = 1 }\n',
        'group 1: the composite needs laminates'),
    "composite laminate number outside its laminates": (
        '[[group]]\ncells = "base"\ntype = 15\nmaterial = { C = [1, 1, 1, 1, 1, 1, 1, 1], '
        'Alpha = [0, 0, 0, 0, 0, 0, 0] }\nelement = { Lamno = 2 }\n[[group.laminates]]\n'
        'ncore = 0\nplies = [{ matid = 1, thick = 0.1, theta = 0.0 }]\n',
        "group 1: Lamno 2 is not one of the group's 1 laminates"),
    "material not a table": (
        '[[group]]\ncells = "solid"\ntype = 7\nmaterial = 1\n',
        'group 1: material must be a table'),
    "composite material with one value too many": (
        '[[group]]\ncells = "base"\ntype = 15\nmaterial = { C = [1, 1, 1, 1, 1, 1, 1, 1, 1], '
        'Alpha = [0, 0, 0, 0, 0, 0, 0] }\n',
        'group 1: unknown field of the type 15 material card "C[8]"'),
    "value too wide for its columns": (
        '[[group]]\ncells = "solid"\ntype = 5\nmaterial = { EE = 1.2345678e-33, Mu = 0.3, '
        'Wden = 0.283, Alpha = 6.5e-6, Gn = 0.0 }\n',
        'group 1: EE: 1.2345678e-33 cannot be written in the 10 columns of its field'),
    "group without cells": (
        '[[group]]\ntype = 5\n', 'group 1: needs "cells"'),
    "no group": ('title = "EMPTY"\n', 'config: needs at least one [[group]]'),
    "load case 0": (
        HEX_GROUP + '[[load]]\ncase = 0\nnodes = "top"\nforce = [1.0, 0.0, 0.0]\n',
        'load 1: case 0 is not a load case (1 or more)'),
    "load case 3 in a modal analysis": (
        'ndyn = 1\nmodal = { IFPR = 0, IFSS = 0, NITER = 0, RTOL = 0.0, COFQ = 0.0, NFO = 0, '
        'NSF = 0, SHIFT = 0.0, NORTH = 0 }\n' + HEX_GROUP +
        '[[load]]\ncase = 3\nnodes = "top"\nforce = [1.0, 0.0, 0.0]\n',
        'load 1: case 3 is not a load case (1 or 2)'),
    "load without force": (
        HEX_GROUP + '[[load]]\ncase = 1\nnodes = "top"\n',
        'load 1: needs "force", three components x y z'),
    "load card wider than 80 columns": (
        HEX_GROUP + '[[load]]\ncase = 1\nnodes = "top"\nforce = [1.2345678e-30, 1.2345678e-30, '
        '1.2345678e-30]\nmoment = [1.2345678e-30, 1.2345678e-30, 1.2345678e-30]\n',
        'load 1: the load card needs 88 columns, more than the 80 that the translator reads'),
    "more load cards than the translator holds": (
        HEX_GROUP + TOP_LOAD * 143,
        'load: 2145 nodal load cards, more than the 2131 that the translator holds with 1 load '
        'cases'),
    "boundary codes not six": (
        HEX_GROUP + '[[fix]]\nnodes = "base"\ncodes = [1, 1, 1]\n',
        'fix 1: codes must be a list of 6 numbers'),
    "boundary codes not integers": (
        HEX_GROUP + '[[fix]]\nnodes = "base"\ncodes = [1, 1, 1, 0, 0, 0.5]\n',
        'fix 1: codes must be an integer, not 0.5'),
    "title too long": (
        f'title = "{"T" * 73}"\n' + HEX_GROUP,
        'config: title must be text of at most 72 printable ASCII characters'),
    "modal analysis without its modal card": (
        'ndyn = 1\n' + HEX_GROUP, 'modal: NDYN 1 needs the modal card\'s fields IFPR'),
    "modal card outside a modal analysis": (
        'modal = { IFPR = 0 }\n' + HEX_GROUP, 'modal: the modal card belongs to NDYN 1 only'),
    "modal card field missing": (
        'ndyn = 1\nmodal = { IFPR = 0 }\n' + HEX_GROUP, 'modal: the modal card needs "IFSS"'),
    "gravity not positive": (
        'grav = 0.0\n' + HEX_GROUP, 'config: grav must be greater than 1e-10'),
    "gravity not finite": (
        'grav = inf\n' + HEX_GROUP, 'config: grav must be greater than 1e-10'),
    "element field not finite": (
        HEX_GROUP + 'element = { Tref = nan }\n',
        'group 1: element: nan is not a finite single-precision number'),
    "unknown key": ('groups = 1\n' + HEX_GROUP, 'config: unknown key "groups"'),
    "unknown group key": (
        HEX_GROUP + 'thickness = 1.0\n', 'group 1: unknown key "thickness"'),
    "not TOML": ('[[group]\n', "Expected ']]' at the end of an array declaration"),
}


def _run(config_text, mesh, tmp_path, capsys):
    config = tmp_path / "config.toml"
    config.write_text(config_text)
    out = tmp_path / "model.dat"
    status = deck.main([str(mesh), "-o", str(out), "--config", str(config)])
    captured = capsys.readouterr()
    return status, captured, out, config


@pytest.mark.parametrize("case", CASES)
def test_config_error(case, gmsh_mesh, tmp_path, capsys):
    config_text, message = CASES[case]
    status, captured, out, config = _run(config_text, gmsh_mesh("hex_block"), tmp_path, capsys)
    assert status == 1
    assert captured.err.startswith(f"zembdeck: {config}: ")
    assert message in captured.err
    assert captured.out == ""
    assert not out.exists() and not (tmp_path / "model.dat.part").exists()


def test_beam_orientation_node_outside_the_mesh(gmsh_mesh, tmp_path, capsys):
    config_text = (
        '[[group]]\ncells = "edge"\ntype = 2\nmaterial = { E = 3e7, GN = 1.15e7, wt = 0.283, '
        'Alpha1 = 0, Alpha2 = 0, Alpha3 = 0, Tref = 70.0 }\nsection = { A1 = 10.0, S2 = 5.0, '
        'S3 = 5.0, T1 = 2.0, I2 = 85.0, I3 = 85.0, Z2 = 4.0, Z3 = 4.0 }\nelement = { k = 13 }\n')
    status, captured, out, _ = _run(config_text, gmsh_mesh("quad_shell"), tmp_path, capsys)
    assert status == 1
    assert "group 1: the orientation node k 13 is not a node of the mesh (1 to 12)" in captured.err
    assert not out.exists()


def test_unreadable_mesh(tmp_path, capsys):
    mesh = tmp_path / "mesh.msh"
    mesh.write_text("not a mesh\n")
    status, captured, out, _ = _run(HEX_GROUP, mesh, tmp_path, capsys)
    assert status == 1
    assert captured.err.startswith(f"zembdeck: {mesh}: cannot be read as a mesh")
    assert not out.exists()


def test_a_good_config_writes_the_deck(gmsh_mesh, tmp_path, capsys):
    status, captured, out, _ = _run(HEX_GROUP + TOP_LOAD, gmsh_mesh("hex_block"), tmp_path,
                                    capsys)
    assert status == 0, captured.err
    assert captured.out == f"{out}: 45 nodes, 16 elements in 1 groups, 15 nodal loads in 1 load " \
                           f"cases\n"
    assert out.exists() and not (tmp_path / "model.dat.part").exists()
