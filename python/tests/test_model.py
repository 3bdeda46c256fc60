"""zemb.read against zembdump: the translated example decks in both record widths give the
same mesh as zembdump --vtk; the record layouts agree with the translator's declarations; a
million-node model reads in seconds."""
import os
import pathlib
import re
import subprocess
import time

import meshio
import numpy as np
import pytest

import zemb
from conftest import EXAMPLES
from zemb import records

def _cells(mesh):
    """Every cell as (cell type, points, group, type, matid), sorted: the two meshes may split
    the cells into blocks differently."""
    out = []
    for k, block in enumerate(mesh.cells):
        for c, points in enumerate(block.data.tolist()):
            out.append((block.type, tuple(points),
                        *(int(mesh.cell_data[n][k][c]) for n in ("group", "type", "matid"))))
    return sorted(out)


@pytest.mark.parametrize("width", ["/l", "/s"])
@pytest.mark.parametrize("name", EXAMPLES)
def test_mesh_agrees_with_zembdump_vtk(name, width, models, zembdump_binary, tmp_path):
    model = models[name, width]
    vtu = tmp_path / "model.vtu"
    subprocess.run([zembdump_binary, "--vtk", str(vtu), str(model)], check=True,
                   capture_output=True)
    expected = meshio.read(vtu)
    mesh = zemb.read(model)
    np.testing.assert_array_equal(mesh.points, expected.points)
    np.testing.assert_array_equal(mesh.point_data["bc"], expected.point_data["bc"])
    np.testing.assert_array_equal(mesh.point_data["temp"], expected.point_data["temp"])
    assert _cells(mesh) == _cells(expected)
    assert zemb.read_model(model).long_records == (width == "/l" or name == "frame_free")


def test_meshio_reads_model_files_once_zemb_is_imported(models):
    mesh = meshio.read(models["thermal", "/s"])
    assert mesh.point_data.keys() == {"bc", "temp"}
    assert mesh.cell_data.keys() == {"group", "type", "matid"}


_C_SIZES = {"int8_t": 1, "uint8_t": 1, "int16_t": 2, "uint16_t": 2, "int32_t": 4, "float": 4,
            "fpoint3st": 12}


def _declared_layouts(source_dir):
    """sizeof of every record as the translator's record description declares it (and its
    static_asserts check), and offsetof of every field, the fields packed in order."""
    text = (source_dir / "src" / "model" / "records.def").read_text()
    sizes, offsets = {}, {}
    for m in re.finditer(r"^(TWIN|ONE)\((\w+),(?: \w+,)? (\d+)(?:, (\d+))?\)\n(.*?)^END\(\)",
                         text, re.M | re.S):
        kind, name, long_size, short_size, body = m.groups()
        widths = [(name, 0)] if kind == "ONE" else [("LONG_" + name, 0), ("SHORT_" + name, 1)]
        for record, width in widths:
            sizes[record] = int(short_size if width else long_size)
            at = 0
            for f in re.finditer(r'(?:FIELD|ARRAY)\((\w+), (?:(\d+), )?(\w+), (\w+), "', body):
                offsets[record, f[1]] = at
                at += _C_SIZES[f[3 + width]] * int(f[2] or 1)
    return sizes, offsets


def test_record_layouts_agree_with_the_declarations(source_dir):
    sizes, offsets = _declared_layouts(source_dir)
    catalogue = records.catalogue()
    assert set(sizes) == set(catalogue)
    for name, size in sizes.items():
        assert catalogue[name].itemsize == size, name
    for (name, member), offset in offsets.items():
        assert catalogue[name].fields[member][1] == offset, (name, member)
    assert len(offsets) > 300


def _million_node_model(path, nx=100, ny=100, nz=100):
    """A long-record model of an nx × ny × nz block of nodes and its bricks, built directly."""
    nnodes = nx * ny * nz
    ids = np.arange(nnodes).reshape(nz, ny, nx) + 1
    corners = [ids[:-1, :-1, :-1], ids[:-1, :-1, 1:], ids[:-1, 1:, 1:], ids[:-1, 1:, :-1],
               ids[1:, :-1, :-1], ids[1:, :-1, 1:], ids[1:, 1:, 1:], ids[1:, 1:, :-1]]
    bricks = np.zeros(corners[0].size, dtype=records.TY5_PROP[0])
    for k, c in enumerate(corners):
        bricks[f"n{k + 1}"] = c.ravel()
    bricks["Matid"] = 1
    nodes = np.zeros(nnodes, dtype=records.FNODE)
    z, y, x = np.meshgrid(np.arange(nz), np.arange(ny), np.arange(nx), indexing="ij")
    nodes["ptt"] = np.stack([x.ravel(), y.ravel(), z.ravel()], axis=1)
    nodes["bc"][:nx * ny] = 63
    title = b"MILLION\0"
    header = np.zeros(1, dtype=records.MAIN_HDR[0])
    group = np.zeros(1, dtype=records.FGROUP_HDR[0])
    group[0] = (5, len(bricks), 154, 2, 48, 8, 186, 222)
    arrays = np.array([(1, 20), (0, 12)], dtype=records.FARRAY_HDR[0])
    material = np.zeros(1, dtype=records.TY5_MAT)
    factor = np.zeros(1, dtype=records.ELFACTOR[0])
    lchoff = 84 + len(title) + 18 * nnodes + 32 + 154 + 16 + 20
    header[0] = (84, -20, 32, len(title), 0, nnodes, 1, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 386.4,
                 (0, 0, 0), 56, 6, lchoff, 0, 0)
    with open(path, "wb") as f:
        for part in (header, title, nodes, group, factor, arrays, material, bricks,
                     np.zeros(1, dtype=records.AUX_END)):
            f.write(part.tobytes() if hasattr(part, "tobytes") else part)
    return nodes, bricks


def test_a_million_nodes_read_in_seconds(tmp_path):
    path = tmp_path / "million.lst"
    nodes, bricks = _million_node_model(path)
    start = time.perf_counter()
    mesh = zemb.read(path)
    seconds = time.perf_counter() - start
    assert seconds < 10
    assert len(mesh.points) == 1_000_000
    np.testing.assert_array_equal(mesh.points, nodes["ptt"])
    np.testing.assert_array_equal(mesh.cells[0].data[-1], np.array(
        [bricks[-1][f"n{k}"] for k in range(1, 9)]) - 1)
    assert int(mesh.point_data["bc"].sum()) == 63 * 100 * 100


def test_a_model_without_cells_gives_a_vtk_file_that_meshio_reads(zembdump_binary, tmp_path):
    """Every element naming node 0 leaves the mesh without cells; the grid still reads, with
    every point."""
    path = tmp_path / "nocells.lst"
    nodes, bricks = _million_node_model(path, 3, 2, 2)
    data = bytearray(path.read_bytes())
    start = data.find(bricks.tobytes())
    data[start:start + len(bricks.tobytes())] = bytes(len(bricks.tobytes()))
    path.write_bytes(bytes(data))
    assert zemb.read(path).cells[0].data.shape == (0, 8)
    for mode in ([], ["--ascii"]):
        vtu = tmp_path / "nocells.vtu"
        proc = subprocess.run([zembdump_binary, "--vtk", str(vtu), *mode, str(path)],
                              capture_output=True, text=True)
        assert proc.returncode == 0, proc.stderr
        assert proc.stdout == f"{vtu}: 12 points, 0 cells\n"
        mesh = meshio.read(vtu)
        np.testing.assert_array_equal(mesh.points, nodes["ptt"])
        assert sum(len(b.data) for b in mesh.cells) == 0
        np.testing.assert_array_equal(mesh.point_data["bc"], nodes["bc"])


def _zembdump_refusal(zembdump_binary, path):
    proc = subprocess.run([zembdump_binary, str(path)], capture_output=True, text=True,
                          timeout=20)
    assert proc.returncode == 1
    prefix = f"zembdump: {path}: "
    assert proc.stderr.startswith(prefix)
    return proc.stderr[len(prefix):].rstrip("\n")


def test_only_regular_files_are_read(zembdump_binary, tmp_path):
    fifo = tmp_path / "model.lst"
    os.mkfifo(fifo)
    for path in (fifo, tmp_path, pathlib.Path("/dev/zero")):
        expected = _zembdump_refusal(zembdump_binary, path)
        with pytest.raises(zemb.ModelError) as refused:
            zemb.read(path)
        assert str(refused.value) == expected
    assert [_zembdump_refusal(zembdump_binary, p) for p in (fifo, tmp_path, "/dev/zero")] == \
        ["not a regular file (a pipe)", "not a regular file (a directory)",
         "not a regular file (a device)"]
