"""Every element type that zembdeck writes: its material, factor and element cards translate
without a warning, and the cells come back with zembdump's mapping."""
import subprocess

import meshio
import numpy as np
import pytest

import zemb
from conftest import set_cells

SOLID = "{ EE = 3.0e7, Mu = 0.3, Wden = 0.283, Alpha = 6.5e-6, Gn = 0.0 }"
MEMBRANE = ("{ wt = 0.1, Wang = 30.0, rows = [{ temp = 70.0, En = 1e7, Es = 1e7, Et = 1e7, "
            "Muns = 0.3, Munt = 0.3, Must = 0.3, Gns = 3.8e6, Alphan = 1e-5, Alphas = 1e-5, "
            "Alphat = 1e-5 }, { temp = 400.0, En = 9e6, Es = 9e6, Et = 9e6, Muns = 0.3, "
            "Munt = 0.3, Must = 0.3, Gns = 3.4e6, Alphan = 1.1e-5, Alphas = 1.1e-5, "
            "Alphat = 1.1e-5 }] }")
THERMAL = ("{ ro = 0.00025, Sboltz = 0.0, ATconv = 0.0, rows = [{ temp = 70.0, Ei = 25.0, "
           "Ej = 25.0, Ek = 25.0, Cp = 0.11 }] }")
COMPOSITE_15 = "{ C = [1e7, 3e6, 0, 1e7, 0, 4e6, 0, 0], Alpha = [1e-5, 1e-5, 0, 0, 0, 0, 0] }"
COMPOSITE_16 = ("{ C = [1e7, 3e6, 0, 1e7, 0, 4e6, 0, 0, 1e6, 1e6], "
                "Alpha = [1e-5, 1e-5, 0, 0, 0, 0, 0, 0, 0] }")
LAMINATES = ("[{ ncore = 0, plies = [{ matid = 1, thick = 0.05, theta = 0.0 }, "
             "{ matid = 1, thick = 0.05, theta = 90.0 }] }]")

# element type code: (mesh, order, cells, ndyn, group keys, cell type read back)
TYPES = {
    1: ("quad_shell", 1, "edge", 0,
        "material = { E = 3e7, Alpha = 6.5e-6, Area = 1.5, wt = 0.283 }", "line"),
    2: ("quad_shell", 1, "edge", 0,
        "material = { E = 3e7, GN = 1.15e7, wt = 0.283, Alpha1 = 6.5e-6, Alpha2 = 6.5e-6, "
        "Alpha3 = 6.5e-6, Tref = 70.0 }\n"
        "section = { A1 = 10.0, S2 = 5.0, S3 = 5.0, T1 = 2.0, I2 = 85.0, I3 = 85.0, Z2 = 4.0, "
        "Z3 = 4.0 }\nelement = { k = 1 }", "line"),
    3: ("quad_shell", 1, "plate", 0, f"material = {MEMBRANE}\nelement = {{ Thick = 0.1 }}",
        "quad"),
    4: ("quad_shell", 1, "plate", 0,
        f"variant = 2\nmaterial = {MEMBRANE}\nelement = {{ Thick = 0.1, Tref = 70.0 }}", "quad"),
    5: ("hex_block", 1, "solid", 0, f"material = {SOLID}\nelement = {{ Iorder = 2 }}",
        "hexahedron"),
    6: ("tet_block", 1, "top", 0,
        "material = { Ctwm = 0.25, wt = 0.283, Alpha1 = 0, Alpha2 = 0, C11 = 3.3e7, C12 = 1e7, "
        "C1s = 0, C22 = 3.3e7, C2s = 0, G = 1.15e7 }\nelement = { Thick = 0.1, Press = 5.0 }",
        "triangle"),
    9: ("tet_block", 2, "solid", 0, f"material = {SOLID}", "tetra10"),
    15: ("quad_shell", 1, "plate", 0,
         f"material = {COMPOSITE_15}\nlaminates = {LAMINATES}\nelement = {{ Lamno = 1 }}",
         "quad"),
    16: ("quad_shell", 1, "plate", 0,
         f"material = {COMPOSITE_16}\nlaminates = {LAMINATES}\nelement = {{ Lamno = 1 }}",
         "quad"),
    38: ("tet_block", 1, "solid", 10, f"material = {THERMAL}", "tetra"),
    48: ("tet_block", 2, "solid", 40, f"material = {THERMAL}", "tetra10"),
    39: ("hex_block", 1, "solid", 10, f"material = {THERMAL}\nelement = {{ HTgen = 2.5 }}",
         "hexahedron"),
    49: ("hex_block", 1, "solid", 40, f"material = {THERMAL}", "hexahedron"),
}


@pytest.mark.parametrize("code", TYPES)
def test_type_translates_and_reads_back(code, gmsh_mesh, mesh_model):
    name, order, cells, ndyn, keys, cell_type = TYPES[code]
    mesh_path = gmsh_mesh(name, order)
    config = f"ndyn = {ndyn}\n[[group]]\ncells = \"{cells}\"\ntype = {code}\n{keys}\n"
    model = zemb.read(mesh_model(mesh_path, config))
    ((source_type, conn),) = set_cells(meshio.read(mesh_path), cells)
    assert [b.type for b in model.cells] == [cell_type]
    # A triangle is a plane or shell element whose last corner is given twice.
    corners = {"triangle": 3}.get(source_type, conn.shape[1])
    np.testing.assert_array_equal(model.cells[0].data, conn[:, :corners])
    assert set(model.cell_data["type"][0]) == {code}


def test_ten_node_tetrahedra_fill_all_node_fields(gmsh_mesh, mesh_model):
    mesh_path = gmsh_mesh("tet_block", 2)
    model_path = mesh_model(mesh_path, f"[[group]]\ncells = \"solid\"\ntype = 9\n"
                                       f"material = {SOLID}\n")
    elements = zemb.read_model(model_path).groups[0].elements
    ((_, conn),) = set_cells(meshio.read(mesh_path), "solid")
    nodes = np.stack([elements[f"n{k}"] for k in range(1, 11)], axis=1)
    np.testing.assert_array_equal(nodes, conn + 1)


def test_four_node_tetrahedra_leave_mid_side_nodes_zero(gmsh_mesh, mesh_model):
    model_path = mesh_model(gmsh_mesh("tet_block"), f"ndyn = 10\n[[group]]\ncells = \"solid\"\n"
                                                    f"type = 38\nmaterial = {THERMAL}\n")
    elements = zemb.read_model(model_path).groups[0].elements
    for k in range(5, 11):
        assert not elements[f"n{k}"].any()


def test_boundary_elements_on_vertices(mesh_model, tmp_path):
    points = np.array([[0, 0, 0], [1, 0, 0], [1, 1, 0]], dtype=float)
    mesh_path = tmp_path / "springs.vtu"
    meshio.write(mesh_path, meshio.Mesh(points, [("vertex", np.array([[0], [2]]))]))
    model = zemb.read_model(mesh_model(mesh_path, "[[group]]\ncells = \"vertex\"\ntype = 7\n"
                                                  "element = { Tcode = 1, Rcode = 0, SD = 1e6 }\n"))
    elements = model.groups[0].elements
    assert elements["np"].tolist() == [1, 3]
    assert elements["Tcode"].tolist() == [1, 1]
    assert elements["SD"].tolist() == [1e6, 1e6]


# VTK's quadratic tetrahedron, as meshio orders it: the mid-side node k lies on the edge EDGES[k].
EDGES = [(0, 1), (1, 2), (0, 2), (0, 3), (1, 3), (2, 3)]


@pytest.mark.parametrize("code,ndyn", [(9, 0), (38, 10), (48, 40)])
def test_ten_node_tetrahedra_come_back_as_tetra10_from_both_readers(code, ndyn, gmsh_mesh,
                                                                    mesh_model,
                                                                    zembdump_binary, tmp_path):
    material = SOLID if code == 9 else THERMAL
    model_path = mesh_model(gmsh_mesh("tet_block", 2),
                            f"ndyn = {ndyn}\n[[group]]\ncells = \"solid\"\ntype = {code}\n"
                            f"material = {material}\n")
    vtu = tmp_path / "model.vtu"
    subprocess.run([zembdump_binary, "--vtk", str(vtu), str(model_path)], check=True,
                   capture_output=True)
    for mesh in (zemb.read(model_path), meshio.read(vtu)):
        assert [b.type for b in mesh.cells] == ["tetra10"]
        conn = mesh.cells[0].data
        for k, (a, b) in enumerate(EDGES):
            np.testing.assert_allclose(mesh.points[conn[:, 4 + k]],
                                       (mesh.points[conn[:, a]] + mesh.points[conn[:, b]]) / 2,
                                       atol=1e-5)
    np.testing.assert_array_equal(zemb.read(model_path).cells[0].data,
                                  meshio.read(vtu).cells[0].data)


def test_a_tetrahedron_missing_a_mid_side_node_stays_a_four_node_one(gmsh_mesh, mesh_model,
                                                                    zembdump_binary, tmp_path):
    model_path = mesh_model(gmsh_mesh("tet_block", 2), f"[[group]]\ncells = \"solid\"\ntype = 9\n"
                                                       f"material = {SOLID}\n")
    elements = zemb.read_model(model_path).groups[0].elements
    data = bytearray(model_path.read_bytes())
    n10 = data.find(elements[:1].tobytes()) + elements.dtype.fields["n10"][1]
    data[n10:n10 + 4] = bytes(4)  # the first element's last mid-side node field
    damaged = tmp_path / "damaged.lst"
    damaged.write_bytes(bytes(data))
    vtu = tmp_path / "model.vtu"
    subprocess.run([zembdump_binary, "--vtk", str(vtu), str(damaged)], check=True,
                   capture_output=True)
    for mesh in (zemb.read(damaged), meshio.read(vtu)):
        assert sorted((b.type, len(b.data)) for b in mesh.cells) == \
            [("tetra", 1), ("tetra10", len(elements) - 1)]
