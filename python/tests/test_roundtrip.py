"""Meshes made by gmsh through zembdeck, zemb and zemb.read: the model holds the mesh's points
(to single precision), the cells of the configured set in its order, the configured boundary
codes, material and loads."""
import meshio
import numpy as np
import pytest

import zemb
from conftest import set_cells, set_nodes

HEX = """
title = "HEX BLOCK"
[[group]]
cells = "solid"
type = 5
material = { EE = 3.0e7, Mu = 0.3, Wden = 0.283, Alpha = 6.5e-6, Gn = 1.15e7 }
[[fix]]
nodes = "base"
codes = [1, 1, 1, 1, 1, 1]
[[load]]
case = 1
nodes = "top"
force = [0.0, 0.0, -100.0]
"""

TET = """
title = "TET BLOCK"
grav = 32.2
[[group]]
cells = "tetra"
type = 9
material = { EE = 2.9e7, Mu = 0.29, Wden = 0.3, Alpha = 7.0e-6, Gn = 0.0 }
element = { Tref = 70.0 }
[[fix]]
nodes = "base"
codes = [1, 1, 1, 0, 0, 0]
[[load]]
case = 2
nodes = "top"
force = [10.0, 0.0, -2.5]
"""

# The same block meshed with second-order tetrahedra.
TET10 = TET.replace('cells = "tetra"', 'cells = "tetra10"')

SHELL = """
title = "QUAD SHELL"
[[group]]
cells = "plate"
type = 6
element = { Thick = 0.125 }
[group.material]
Ctwm = 0.25
ro = 7.3e-4
Alpha1 = 6.5e-6
Alpha2 = 6.5e-6
C11 = 3.3e7
C12 = 1.0e7
C1s = 0.0
C22 = 3.3e7
C2s = 0.0
G = 1.15e7
[[fix]]
nodes = "clamped"
codes = [1, 1, 1, 1, 1, 1]
[[load]]
case = 1
nodes = "edge"
force = [0.0, 0.0, -10.0]
moment = [0.0, 5.0, 0.0]
"""

# mesh, its order, config, cell set, element type, cell type, fixed set, bc bits of its nodes,
# load set, load case, force, moment
CASES = {
    "hex": ("hex_block", 1, HEX, "solid", 5, "hexahedron", "base", 63, "top", 1, [0, 0, -100],
            [0, 0, 0]),
    "tet": ("tet_block", 1, TET, "solid", 9, "tetra", "base", 56, "top", 2, [10, 0, -2.5],
            [0, 0, 0]),
    "tet10": ("tet_block", 2, TET10, "solid", 9, "tetra10", "base", 56, "top", 2, [10, 0, -2.5],
              [0, 0, 0]),
    "shell": ("quad_shell", 1, SHELL, "plate", 6, "quad", "clamped", 63, "edge", 1,
              [0, 0, -10], [0, 5, 0]),
}


@pytest.mark.parametrize("case", CASES)
def test_mesh_through_zembdeck_zemb_and_read(case, gmsh_mesh, mesh_model):
    name, order, config, cells, code, cell_type, fixed, bits, loaded, lc, force, moment = \
        CASES[case]
    mesh_path = gmsh_mesh(name, order)
    model_path = mesh_model(mesh_path, config)
    source = meshio.read(mesh_path)
    model = zemb.read(model_path)

    np.testing.assert_array_equal(model.points, source.points.astype(np.float32))
    assert [b.type for b in model.cells] == [cell_type]
    expected = np.concatenate([c for _, c in set_cells(source, cells)]) \
        if cells not in ("tetra", "tetra10") else source.get_cells_type(cells)
    np.testing.assert_array_equal(model.cells[0].data, expected)
    assert set(model.cell_data["type"][0]) == {code}
    assert set(model.cell_data["group"][0]) == {1}
    assert set(model.cell_data["matid"][0]) == {1}

    bc = np.zeros(len(source.points), dtype=np.int32)
    bc[set_nodes(source, fixed)] = bits
    np.testing.assert_array_equal(model.point_data["bc"], bc)

    forces = model.info["forces"]
    np.testing.assert_array_equal(forces["node"], set_nodes(source, loaded) + 1)
    np.testing.assert_array_equal(forces["fvec"], np.tile(np.float32(force), (len(forces), 1)))
    np.testing.assert_array_equal(forces["mvec"], np.tile(np.float32(moment), (len(forces), 1)))
    cases = model.info["load_cases"]
    assert len(cases) == lc
    assert cases["number"].tolist() == [0] * (lc - 1) + [len(forces)]


def test_material_reaches_the_model(gmsh_mesh, mesh_model):
    model = zemb.read_model(mesh_model(gmsh_mesh("hex_block"), HEX))
    assert model.title == "HEX BLOCK"
    (material,) = model.groups[0].arrays[0]
    assert material.tolist() == tuple(np.float32([3.0e7, 0.3, 0.283, 6.5e-6, 1.15e7]).tolist())
    assert model.header["grav"] == np.float32(386.4)


def test_mass_density_becomes_weight_density(gmsh_mesh, mesh_model):
    model = zemb.read_model(mesh_model(gmsh_mesh("quad_shell"), SHELL))
    (material,) = model.groups[0].arrays[0]
    assert material["Wden"] == np.float32(np.float32(7.3e-4) * np.float32(386.4))
    assert set(model.groups[0].elements["Thick"]) == {np.float32(0.125)}


def test_abaqus_input_gives_the_same_model(gmsh_mesh, mesh_model, tmp_path):
    source = meshio.read(gmsh_mesh("hex_block"))
    sets = {k: [np.asarray(rows, dtype=np.int64) for rows in v]
            for k, v in source.cell_sets.items() if not k.startswith("gmsh:")}
    inp = tmp_path / "hex_block.inp"
    meshio.write(inp, meshio.Mesh(source.points, source.cells, cell_sets=sets))

    from_msh, from_inp = tmp_path / "msh", tmp_path / "inp"
    from_msh.mkdir()
    from_inp.mkdir()
    models = []
    for mesh_path, where in ((gmsh_mesh("hex_block"), from_msh), (inp, from_inp)):
        models.append(mesh_model(mesh_path, HEX, where).read_bytes())
    assert models[0] == models[1]


def test_triangles_repeat_their_last_corner(gmsh_mesh, mesh_model):
    """Triangles repeat their last corner on a plane element card and read back as triangles."""
    config = """
[[group]]
cells = "base"
type = 3
element = { Thick = 0.5 }
[group.material]
wt = 0.1
Wang = 0.0
[[group.material.rows]]
temp = 70.0
En = 1e7
Es = 1e7
Et = 1e7
Muns = 0.3
Munt = 0.3
Must = 0.3
Gns = 3.8e6
Alphan = 1e-5
Alphas = 1e-5
Alphat = 1e-5
"""
    mesh_path = gmsh_mesh("tet_block")
    model = zemb.read(mesh_model(mesh_path, config))
    source = meshio.read(mesh_path)
    assert [b.type for b in model.cells] == ["triangle"]
    np.testing.assert_array_equal(model.cells[0].data, set_cells(source, "base")[0][1])


def test_modal_analysis_gets_its_modal_card(gmsh_mesh, mesh_model):
    config = HEX.replace('title = "HEX BLOCK"', 'ndyn = 1\nmodal = { IFPR = 1, IFSS = 0, '
                         'NITER = 16, RTOL = 1e-6, COFQ = 0.0, NFO = 5, NSF = 2, SHIFT = 10.5, '
                         'NORTH = 0 }\nxref = [1.0, 2.0, 3.5]').replace("case = 1", "case = 2")
    model = zemb.read_model(mesh_model(gmsh_mesh("hex_block"), config))
    assert model.modal.tolist() == (44, 2, 1, 0, 16, 5, 2, 0, np.float32(1e-6), 0.0, 10.5)
    assert model.load_cases["number"].tolist() == [0, 15]
    assert model.header["xref"].tolist() == [1.0, 2.0, 3.5]


def test_steady_thermal_analysis_has_no_reference_point_card(gmsh_mesh, mesh_model):
    config = ('ndyn = 11\n[[group]]\ncells = "solid"\ntype = 39\nmaterial = { wt = 0.1, '
              'Sboltz = 0.0, ATconv = 0.0, rows = [{ temp = 70.0, Ei = 25.0, Ej = 25.0, '
              'Ek = 25.0, Cp = 0.11 }] }\n')
    model_path = mesh_model(gmsh_mesh("hex_block"), config)
    deck = model_path.with_suffix(".dat")
    assert deck.read_text().endswith("0\n       0.0       0.0       0.0       0.0\n")
    model = zemb.read_model(model_path)
    assert model.header["ndyn"] == 11 and len(model.groups[0].elements) == 16


def _structured_hex_mesh(n):
    """An n × n × n block of nodes meshed with (n - 1)^3 hexahedra."""
    ids = np.arange(n ** 3).reshape(n, n, n)
    corners = [ids[:-1, :-1, :-1], ids[:-1, :-1, 1:], ids[:-1, 1:, 1:], ids[:-1, 1:, :-1],
               ids[1:, :-1, :-1], ids[1:, :-1, 1:], ids[1:, 1:, 1:], ids[1:, 1:, :-1]]
    conn = np.stack([c.ravel() for c in corners], axis=1)
    z, y, x = np.meshgrid(*(np.arange(n) * 0.125,) * 3, indexing="ij")
    return meshio.Mesh(np.stack([x.ravel(), y.ravel(), z.ravel()], axis=1),
                       [("hexahedron", conn)])


def test_counts_beyond_the_short_record_limits(mesh_model, tmp_path):
    """74088 nodes and 68921 bricks in one group: more than a short-record file takes."""
    mesh = _structured_hex_mesh(42)
    mesh_path = tmp_path / "block.vtu"
    meshio.write(mesh_path, mesh)
    config = ('[[group]]\ncells = "hexahedron"\ntype = 5\nmaterial = { EE = 3.0e7, Mu = 0.3, '
              'Wden = 0.283, Alpha = 6.5e-6, Gn = 0.0 }\n')
    model = zemb.read(mesh_model(mesh_path, config))
    assert model.info["long_records"]
    np.testing.assert_array_equal(model.points, mesh.points.astype(np.float32))
    np.testing.assert_array_equal(model.cells[0].data, mesh.cells[0].data)


# The same geometry in both gmsh formats: gmsh 2 files name their physical groups in field data
# and tag each cell, gmsh 4 ones give cell sets; the decks, and so the models, are the same.
GMSH_2_CASES = {"hex": ("hex_block", 1, HEX), "tet": ("tet_block", 1, TET),
                "shell": ("quad_shell", 1, SHELL),
                "second-order tet": ("tet_block", 2, TET.replace('cells = "tetra"',
                                                                 'cells = "solid"'))}


@pytest.mark.parametrize("case", GMSH_2_CASES)
def test_gmsh_2_physical_groups_give_the_model_of_gmsh_4(case, gmsh_mesh, mesh_model, tmp_path):
    name, order, config = GMSH_2_CASES[case]
    models = []
    for fmt in ("msh2", "msh41"):
        where = tmp_path / fmt
        where.mkdir()
        models.append(mesh_model(gmsh_mesh(name, order, fmt), config, where).read_bytes())
    assert models[0] == models[1]


def test_one_set_of_two_cell_types_in_two_groups(mesh_model, tmp_path):
    """{ set, type } takes the cells of one type in a set: the set "part" holds tetrahedra and
    triangles, which become a solid and a shell group."""
    mesh_path = tmp_path / "part.inp"
    mesh_path.write_text("*NODE\n1, 0, 0, 0\n2, 1, 0, 0\n3, 0, 1, 0\n4, 0, 0, 1\n5, 1, 1, 1\n"
                         "*ELEMENT, TYPE=C3D4\n1, 1, 2, 3, 4\n2, 2, 3, 4, 5\n"
                         "*ELEMENT, TYPE=S3\n3, 1, 2, 3\n4, 2, 3, 5\n5, 1, 2, 4\n"
                         "*ELSET, ELSET=part\n2, 3, 5\n")
    tetra = np.array([[1, 2, 3, 4]])
    triangle = np.array([[0, 1, 2], [0, 1, 3]])
    config = ('[[group]]\ncells = { set = "part", type = "tetra" }\ntype = 9\n'
              'material = { EE = 3.0e7, Mu = 0.3, Wden = 0.283, Alpha = 6.5e-6, Gn = 0.0 }\n'
              '[[group]]\ncells = { type = "triangle", set = "part" }\ntype = 6\n'
              'material = { Ctwm = 0.25, wt = 0.283, Alpha1 = 0, Alpha2 = 0, C11 = 3.3e7, '
              'C12 = 1e7, C1s = 0, C22 = 3.3e7, C2s = 0, G = 1.15e7 }\n'
              'element = { Thick = 0.1 }\n')
    model = zemb.read(mesh_model(mesh_path, config))
    assert [b.type for b in model.cells] == ["tetra", "triangle"]
    np.testing.assert_array_equal(model.cells[0].data, tetra)
    np.testing.assert_array_equal(model.cells[1].data, triangle)
    assert [set(g) for g in model.cell_data["group"]] == [{1}, {2}]
