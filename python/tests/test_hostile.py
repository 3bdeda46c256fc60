"""Inputs that no deck can carry as given, through the command: each gives one line of message
on the standard error naming the part of the config or mesh, exit status 1 and no deck; never a
traceback, and no Python or numpy warning."""
import os
import subprocess
import sys

import meshio
import numpy as np
import pytest

from zemb import deck

SOLID = "material = { EE = 3.0e7, Mu = 0.3, Wden = 0.283, Alpha = 6.5e-6, Gn = 0.0 }"
TETRA = f'[[group]]\ncells = "tetra"\ntype = 9\n{SOLID}\n'
TRUSS = '[[group]]\ncells = "line"\ntype = 1\nmaterial = { E = 3e7, Alpha = 0, Area = 1.0, '
SHELL = ('[[group]]\ncells = "triangle"\ntype = 15\nmaterial = { C = [1, 1, 1, 1, 1, 1, 1, 1], '
         'Alpha = [0, 0, 0, 0, 0, 0, 0] }\nelement = { Lamno = 1 }\n[[group.laminates]]\n')
MODAL = ('ndyn = 1\nmodal = {{ IFPR = 0, IFSS = 0, NITER = {niter}, RTOL = 0.0, COFQ = 0.0, '
         'NFO = 0, NSF = 0, SHIFT = 0.0, NORTH = 0 }}\n')
BIG = "1" + "0" * 309  # 1e309 as a TOML integer: beyond every float
HUGE = "1" + "0" * 5000  # beyond the integers that Python converts from text

# config text: the message after "zembdeck: CONFIG: "
CONFIGS = {
    "boundary code of 2^63": (
        TETRA + '[[fix]]\nnodes = "tetra"\ncodes = [9223372036854775808, 0, 0, 0, 0, 0]\n',
        "fix 1: codes must be an integer from -2147483648 to 2147483647, not "
        "9223372036854775808"),
    "boundary code of 2^31": (
        TETRA + '[[fix]]\nnodes = "tetra"\ncodes = [1, 1, 1, 0, 0, 2147483648]\n',
        "fix 1: codes must be an integer from -2147483648 to 2147483647, not 2147483648"),
    "real field given as an integer beyond every float": (
        TETRA.replace("EE = 3.0e7", f"EE = {BIG}"),
        "group 1: EE: an integer of about 310 digits is not a finite single-precision number"),
    "real field beyond single precision": (
        TETRA.replace("EE = 3.0e7", "EE = 1e39"),
        "group 1: EE: 1e+39 is not a finite single-precision number"),
    "real field beyond double precision": (
        TETRA.replace("EE = 3.0e7", "EE = 1e400"),
        "group 1: EE: inf is not a finite single-precision number"),
    "element real beyond single precision": (
        TETRA + "element = { Tref = -1e39 }\n",
        "group 1: element: -1e+39 is not a finite single-precision number"),
    "load beyond single precision": (
        TETRA + '[[load]]\ncase = 1\nnodes = "tetra"\nforce = [0.0, 3.5e38, 0.0]\n',
        "load 1: 3.5e+38 is not a finite single-precision number"),
    "reference point beyond single precision": (
        "xref = [0, 0, 1e39]\n" + TETRA, "config: xref: 1e+39 is not a finite single-precision "
                                         "number"),
    "gravity beyond single precision": (
        "grav = 1e39\n" + TETRA, "config: grav must be greater than 1e-10 (and a "
                                 "single-precision number)"),
    "gravity that single precision makes 1e-10": (
        "grav = 1.00000001e-10\n" + TETRA, "config: grav must be greater than 1e-10"),
    "mass density whose weight density is beyond single precision": (
        TRUSS + "ro = 1e37 }\n", "group 1: the weight density ro × grav = 1e+37 × 386.4 is not "
                                 "a finite single-precision number"),
    "analysis code beyond 32 bits": (
        "ndyn = 2147483648\n" + TETRA,
        "config: ndyn must be an integer from -32768 to 32767, not 2147483648"),
    "analysis code beyond the header's 16 bits": (
        "ndyn = 65537\n" + TETRA,
        "config: ndyn must be an integer from -32768 to 32767, not 65537"),
    "variant given as a real": (
        '[[group]]\ncells = "triangle"\ntype = 4\nvariant = 2.0\nmaterial = { wt = 0.1, '
        'Wang = 0.0, rows = [{ temp = 70.0, En = 1e7, Es = 1e7, Et = 1e7, Muns = 0.3, '
        'Munt = 0.3, Must = 0.3, Gns = 3.8e6, Alphan = 1e-5, Alphas = 1e-5, Alphat = 1e-5 }] }\n'
        'element = { Thick = 0.1 }\n',
        "group 1: type 4 needs variant 0 (axisymmetric), 1 (plane strain) or 2 (plane stress)"),
    "element integer beyond its 16-bit field": (
        TETRA + "element = { Iorder = 40000 }\n",
        "group 1: Iorder must be an integer from -32768 to 32767, not 40000"),
    "element integer given as a real": (
        TETRA + "element = { Iorder = 2.0 }\n", "group 1: Iorder must be an integer, not 2.0"),
    "boundary element code beyond its 8-bit field": (
        '[[group]]\ncells = "vertex"\ntype = 7\nelement = { Tcode = 300, Rcode = 0 }\n',
        "group 1: Tcode must be an integer from -128 to 127, not 300"),
    "beam orientation node beyond 32 bits": (
        '[[group]]\ncells = "line"\ntype = 2\nmaterial = { E = 3e7, GN = 1e7, wt = 0.283, '
        'Alpha1 = 0, Alpha2 = 0, Alpha3 = 0, Tref = 70.0 }\nsection = { A1 = 1, S2 = 1, S3 = 1, '
        'T1 = 1, I2 = 1, I3 = 1, Z2 = 1, Z3 = 1 }\nelement = { k = 1099511627777 }\n',
        "group 1: k must be an integer from -2147483648 to 2147483647, not 1099511627777"),
    "ply material given as a real": (
        SHELL + "ncore = 0\nplies = [{ matid = 1.5, thick = 0.1, theta = 0.0 }]\n",
        "group 1: laminate 1: ply 1: matid must be an integer, not 1.5"),
    "laminate core beyond its 16-bit field": (
        SHELL + "ncore = 40000\nplies = [{ matid = 1, thick = 0.1, theta = 0.0 }]\n",
        "group 1: laminate 1: ncore must be an integer from -32768 to 32767, not 40000"),
    "load case beyond the translator's pool": (
        TETRA + '[[load]]\ncase = 40000\nnodes = "tetra"\nforce = [0.0, 0.0, 1.0]\n',
        "load 1: case 40000: the translator holds at most 2283 load cases"),
    "load case beyond 32 bits": (
        TETRA + '[[load]]\ncase = 4294967297\nnodes = "tetra"\nforce = [0.0, 0.0, 1.0]\n',
        "load 1: case must be an integer from -2147483648 to 2147483647, not 4294967297"),
    "modal integer given as a real": (
        MODAL.format(niter=2.5) + TETRA, "modal: NITER must be an integer, not 2.5"),
    "title ending in a blank": (
        'title = "BLOCK "\n' + TETRA,
        "config: title must not end in blanks, which the translator drops"),
    "integer beyond what Python reads": (
        TETRA.replace("EE = 3.0e7", f"EE = {HUGE}"), "an integer of more than 4300 digits"),
}


@pytest.fixture(scope="module")
def small_mesh(tmp_path_factory):
    """A tetrahedron with a triangle, a line and a vertex on its nodes."""
    path = tmp_path_factory.mktemp("mesh") / "small.vtu"
    points = np.array([[0, 0, 0], [1, 0, 0], [0, 1, 0], [0, 0, 1]], dtype=float)
    meshio.write(path, meshio.Mesh(points, [("tetra", np.array([[0, 1, 2, 3]])),
                                            ("triangle", np.array([[0, 1, 2]])),
                                            ("line", np.array([[0, 1]])),
                                            ("vertex", np.array([[3]]))]))
    return path


def refused(mesh, config, tmp_path, message):
    deck = tmp_path / "deck.dat"
    before = sorted(p.name for p in tmp_path.iterdir())
    proc = subprocess.run([sys.executable, "-m", "zemb.deck", str(mesh), "-o", str(deck),
                           "--config", str(config)], capture_output=True, text=True)
    assert proc.returncode == 1, proc.stdout
    assert proc.stdout == ""
    assert proc.stderr.startswith("zembdeck: ") and proc.stderr.count("\n") == 1, proc.stderr
    assert message in proc.stderr
    assert sorted(p.name for p in tmp_path.iterdir()) == before


@pytest.mark.parametrize("case", CONFIGS)
def test_config_that_no_deck_carries(case, small_mesh, tmp_path):
    text, message = CONFIGS[case]
    config = tmp_path / "config.toml"
    config.write_text(text)
    refused(small_mesh, config, tmp_path, f"{config}: {message}")


def test_config_that_is_not_utf8(small_mesh, tmp_path):
    config = tmp_path / "config.toml"
    config.write_bytes(b'title = "CAF\xc9"\n' + TETRA.encode())
    refused(small_mesh, config, tmp_path, f"zembdeck: {config}: is not UTF-8 text (byte 0xc9 at "
                                          f"offset 12)\n")


def test_config_without_end(small_mesh, tmp_path):
    """/dev/zero as the config: refused once more bytes came than a config holds, before the
    memory runs out."""
    refused(small_mesh, "/dev/zero", tmp_path, "zembdeck: /dev/zero: is longer than 64 MiB, "
                                               "which no config is\n")


@pytest.mark.parametrize("make, kind", [
    (lambda path: path.symlink_to("/dev/zero"), "a device"),
    (lambda path: os.mkfifo(path), "a pipe"),
    (lambda path: path.mkdir(), "a directory"),
])
def test_mesh_that_is_not_a_regular_file(make, kind, tmp_path):
    """A device never ends and a pipe without a writer never opens: refused before meshio
    reads them (through a link too)."""
    config = tmp_path / "config.toml"
    config.write_text(TETRA)
    mesh = tmp_path / "mesh.msh"
    make(mesh)
    refused(mesh, config, tmp_path, f"zembdeck: {mesh}: cannot be read as a mesh: not a "
                                    f"regular file ({kind})\n")


def test_mesh_reader_out_of_memory_names_it(monkeypatch):
    def exhausted(path):
        raise MemoryError()
    monkeypatch.setattr(meshio, "read", exhausted)
    assert deck.read_mesh("mesh.msh") == (None, "MemoryError")


@pytest.mark.parametrize("make, reason", [
    (lambda config: None, "No such file or directory"),
    (lambda config: config.mkdir(), "Is a directory"),
])
def test_config_that_cannot_be_read(make, reason, small_mesh, tmp_path):
    config = tmp_path / "config.toml"
    make(config)
    refused(small_mesh, config, tmp_path, f"zembdeck: {config}: cannot be read: {reason}\n")


def _vtu(points, cells):
    def write(path):
        meshio.write(path.with_suffix(".vtu"), meshio.Mesh(np.array(points, dtype=float), cells))
        return path.with_suffix(".vtu")
    return write


def _text(suffix, text):
    def write(path):
        path = path.with_suffix(suffix)
        path.write_text(text)
        return path
    return write


CORNERS = [[0, 0, 0], [1, 0, 0], [0, 1, 0], [0, 0, 1]]
ABAQUS_NODES = "*NODE\n1, 0, 0, 0\n2, 1, 0, 0\n3, 0, 1, 0\n4, 0, 0, 1\n"

# the mesh: the message after "zembdeck: MESH: "
MESHES = {
    "nodes with four coordinates": (
        _text(".inp", "*NODE\n1, 0, 0, 0, 0\n2, 1, 0, 0, 0\n3, 0, 1, 0, 0\n4, 0, 0, 1, 0\n"
                      "*ELEMENT, TYPE=C3D4\n1, 1, 2, 3, 4\n"),
        "points must have one to three coordinates each, these have 4"),
    "empty element block": (
        _text(".inp", ABAQUS_NODES + "*ELEMENT, TYPE=C3D4\n*ELEMENT, TYPE=C3D4\n1, 1, 2, 3, 4\n"),
        "cell block 1 (tetra) has no cells"),
    "cell index beyond 32 bits": (
        _vtu(CORNERS, [("tetra", np.array([[0, 1, 2, 2 ** 40]]))]),
        "cell block 1 (tetra) names point 1099511627776, outside the mesh's 4 points "
        "(0 to 3)"),
    "cell index at the number of points": (
        _vtu(CORNERS, [("tetra", np.array([[0, 1, 2, 4]]))]),
        "cell block 1 (tetra) names point 4, outside the mesh's 4 points (0 to 3)"),
    "negative cell index": (
        _vtu(CORNERS, [("tetra", np.array([[0, 1, 2, 3]])), ("triangle", np.array([[0, -1, 2]]))]),
        "cell block 2 (triangle) names point -1, outside the mesh's 4 points (0 to 3)"),
    "coordinate beyond single precision": (
        _vtu([[0, 0, 0], [1e39, 0, 0], [0, 1, 0], [0, 0, 1]],
             [("tetra", np.array([[0, 1, 2, 3]]))]),
        "point 1 has coordinates that are not finite single-precision numbers: "
        "[1e+39, 0.0, 0.0]"),
    "coordinate not a number": (
        _vtu([[0, 0, 0], [1, 0, 0], [0, np.nan, 0], [0, 0, 1]],
             [("tetra", np.array([[0, 1, 2, 3]]))]),
        "point 2 has coordinates that are not finite single-precision numbers: [0.0, nan, 0.0]"),
}


@pytest.mark.parametrize("case", MESHES)
def test_mesh_that_no_deck_carries(case, tmp_path):
    make, message = MESHES[case]
    mesh = make(tmp_path / "mesh")
    config = tmp_path / "config.toml"
    config.write_text(TETRA)
    refused(mesh, config, tmp_path, f"zembdeck: {mesh}: {message}\n")
