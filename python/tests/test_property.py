"""Random configs on random small meshes: whatever zembdeck writes, zemb translates without a
word on the standard error or a warning on the console, and the model holds what the mesh and
the config gave, to single precision; whatever zembdeck refuses, it refuses with one line of
message. Some configs carry one hostile value (an integer or real that no deck carries), which
zembdeck must refuse. Each case is drawn from its own seed, so a failure names the case to
rerun."""
import json
import subprocess

import meshio
import numpy as np
import pytest

import zemb
from conftest import translate
from zemb import deck
from zemb.elements import DECK_TYPES

CASES = 400
F32 = np.float32

# The node fields of each type's property record, in the order of the cell's nodes.
NODE_FIELDS = {1: "i j", 2: "i j", 3: "i j k l", 4: "i j k l", 6: "i j k l", 15: "i j k l",
               16: "i j k l", 5: "n1 n2 n3 n4 n5 n6 n7 n8", 39: "n1 n2 n3 n4 n5 n6 n7 n8",
               49: "n1 n2 n3 n4 n5 n6 n7 n8", 9: " ".join(f"n{k}" for k in range(1, 11)),
               38: " ".join(f"n{k}" for k in range(1, 11)),
               48: " ".join(f"n{k}" for k in range(1, 11)), 7: "np"}
# The node fields that a cell fills, by cell type (a triangle repeats its last corner).
CELL_FIELDS = {"vertex": [0], "line": [0, 1], "triangle": [0, 1, 2, 2], "quad": [0, 1, 2, 3],
               "tetra": [0, 1, 2, 3, None, None, None, None, None, None],
               "tetra10": list(range(10)), "hexahedron": list(range(8))}
CELL_NODES = {"vertex": 1, "line": 2, "triangle": 3, "quad": 4, "tetra": 4, "tetra10": 10,
              "hexahedron": 8}
# Analysis codes with the element types that go with them.
FAMILIES = [((0, 0, 2, 100, -7), (1, 2, 3, 4, 5, 6, 7, 9, 15, 16)),
            ((1,), (1, 2, 3, 4, 5, 6, 7, 9, 15, 16)),
            ((10, 11), (38, 39)), ((40, 41), (48, 49))]
# Integer fields of element cards, with the values their records hold.
ELEMENT_INTEGERS = {"Iorder": (-32768, 32767), "RSint": (-32768, 32767),
                    "Tint": (-32768, 32767), "BCface": (-32768, 32767), "Tcode": (-128, 127),
                    "Rcode": (-128, 127), "Ncode": (-2 ** 31, 2 ** 31 - 1)}


def toml(value):
    if isinstance(value, dict):
        return "{ " + ", ".join(f"{json.dumps(k)} = {toml(v)}" for k, v in value.items()) + " }"
    if isinstance(value, list):
        return "[" + ", ".join(toml(v) for v in value) + "]"
    if isinstance(value, str):
        return json.dumps(value)
    if isinstance(value, float):
        return {"inf": "inf", "-inf": "-inf", "nan": "nan"}.get(repr(value), repr(value))
    return str(value)


def config_text(cfg):
    lines = [f"{json.dumps(k)} = {toml(v)}" for k, v in cfg.items() if not isinstance(v, list)
             or k == "xref"]
    for key in ("group", "fix", "load"):
        for entry in cfg.get(key, []):
            lines.append(f"[[{key}]]")
            lines += [f"{json.dumps(k)} = {toml(v)}" for k, v in entry.items()]
    return "\n".join(lines) + "\n"


class Draw:
    def __init__(self, seed):
        self.rng = np.random.default_rng(seed)

    def chance(self, p):
        return self.rng.random() < p

    def pick(self, items):
        return items[int(self.rng.integers(len(items)))]

    def real(self):
        """A real that a ten-column field mostly takes: a few digits at some scale, now and then
        an extreme of single precision."""
        kind = self.rng.random()
        if kind < 0.1:
            return 0.0
        if kind < 0.15:
            return float(self.pick([3.4e38, -3.4e38, 1.2e-38, 1e-45, -0.0]))
        mantissa = int(self.rng.integers(-9999, 10000))
        return float(f"{mantissa}e{int(self.rng.integers(-12, 9))}")

    def integer(self, low, high):
        if self.chance(0.2):
            return int(self.pick([low, high]))
        return int(self.rng.integers(max(low, -1000), min(high, 1000) + 1))


def draw_mesh(draw, cell_types):
    n = int(draw.rng.integers(10, 26))
    dims = 3 if draw.chance(0.8) else int(draw.rng.integers(1, 3))
    points = np.array([[draw.real() for _ in range(dims)] for _ in range(n)])
    if draw.chance(0.2):  # any single-precision number, of every length of text
        bits = draw.rng.integers(0, 2 ** 32, points.shape, dtype=np.uint64).astype(np.uint32)
        with np.errstate(invalid="ignore"):  # the NaNs among them, made 0 below
            points = bits.view(np.float32).astype(float)
        points[~np.isfinite(points)] = 0.0
    cells = []
    for cell_type in cell_types:
        count = int(draw.rng.integers(1, 6))
        cells.append((cell_type, np.array([draw.rng.choice(n, CELL_NODES[cell_type],
                                                           replace=False)
                                           for _ in range(count)])))
    return meshio.Mesh(points, cells)


def draw_material(draw, dt):
    names = dt.material_names()
    material = {}
    density = draw.pick(["wt", "ro"]) if "wt" in names else None
    for name in names:
        if name in ("wt", "ro") and name != density:
            continue
        material[name] = draw.real()
    if dt.rows is not None:
        material["rows"] = [{name: draw.real() for name in dt.rows.names()}
                            for _ in range(int(draw.rng.integers(1, 4)))]
    return material


def draw_group(draw, code, cell_type, nnodes):
    dt = DECK_TYPES[code]
    group = {"cells": cell_type, "type": code}
    if dt.material:
        group["material"] = draw_material(draw, dt)
    if "section" in dt.extra:
        group["section"] = {name: draw.real() for name in deck.SECTION.names()}
    if "variant" in dt.extra:
        group["variant"] = int(draw.rng.integers(0, 3))
    if "laminates" in dt.extra:
        group["laminates"] = [
            {"ncore": draw.integer(-32768, 32767),
             "plies": [{"matid": draw.integer(-9999, 32767), "thick": draw.real(),
                        "theta": draw.real()} for _ in range(int(draw.rng.integers(1, 4)))]}
            for _ in range(int(draw.rng.integers(1, 3)))]
    element = {}
    for name, required in dt.element_fields.items():
        if not (required or draw.chance(0.5)):
            continue
        if name == "k":
            element[name] = int(draw.rng.integers(1, nnodes + 1))
        elif name == "Lamno":
            element[name] = int(draw.rng.integers(1, len(group["laminates"]) + 1))
        elif name in ELEMENT_INTEGERS:
            element[name] = draw.integer(*ELEMENT_INTEGERS[name])
        else:
            element[name] = draw.real()
    if element:
        group["element"] = element
    return group


def draw_case(seed):
    """(mesh, config, hostile): hostile says what value no deck carries, or None."""
    draw = Draw(seed)
    ndyns, codes = draw.pick(FAMILIES)
    ndyn = int(draw.pick(ndyns))
    group_codes = [int(draw.pick(codes)) for _ in range(int(draw.rng.integers(1, 4)))]
    group_cells = [draw.pick(sorted(DECK_TYPES[c].cells)) for c in group_codes]
    mesh = draw_mesh(draw, sorted(set(group_cells)))
    nnodes = len(mesh.points)
    title = "".join(chr(int(c)) for c in draw.rng.integers(32, 127, int(draw.rng.integers(0, 72))))
    if draw.chance(0.05):
        title += " "
    cfg = {"title": title, "ndyn": ndyn}
    if draw.chance(0.5):
        cfg["grav"] = float(f"{draw.rng.integers(1, 10000)}e{draw.rng.integers(-8, 30)}")
    if ndyn != 11 and draw.chance(0.5):
        cfg["xref"] = [draw.real() for _ in range(3)]
    if ndyn == 1:
        cfg["modal"] = {name: draw.integer(-9999, 99999) if kind == "i" else draw.real()
                        for name, _, kind in deck._MODAL_CARD}
    cfg["group"] = [draw_group(draw, c, t, nnodes) for c, t in zip(group_codes, group_cells)]
    kinds = sorted({b.type for b in mesh.cells})
    cfg["fix"] = [{"nodes": draw.pick(kinds),
                   "codes": [draw.integer(-2 ** 31, 2 ** 31 - 1) if draw.chance(0.1)
                             else int(draw.rng.integers(-2, 4)) for _ in range(6)]}
                  for _ in range(int(draw.rng.integers(0, 3)))]
    cases = 2 if ndyn == 1 else 3
    cfg["load"] = []
    for _ in range(int(draw.rng.integers(0, 4))):
        load = {"case": int(draw.rng.integers(1, cases + 1)), "nodes": draw.pick(kinds),
                "force": [float(draw.rng.integers(-99, 100)) for _ in range(3)]}
        if draw.chance(0.5):
            load["moment"] = [draw.real() for _ in range(3)]
        cfg["load"].append(load)
    # The translator drops a title's trailing blanks.
    hostile = "title" if len(title) > 1 and title.endswith(" ") else None
    if draw.chance(0.15):
        hostile = make_hostile(draw, mesh, cfg)
    return mesh, cfg, hostile


def make_hostile(draw, mesh, cfg):
    group = cfg["group"][0]
    choices = ["code", "ndyn", "coordinate", "cell index", "title"]
    if "material" in group:
        choices.append("material")
    if any(name in ELEMENT_INTEGERS for name in group.get("element", {})):
        choices.append("element integer")
    if "variant" in group:
        choices.append("variant")
    choice = draw.pick(choices)
    if choice == "code":
        cfg["fix"].append({"nodes": mesh.cells[0].type,
                           "codes": [0, 0, draw.pick([2 ** 31, -2 ** 31 - 1, 2 ** 63]), 0, 0, 0]})
    elif choice == "ndyn":
        cfg["ndyn"] = draw.pick([2 ** 15, 2 ** 31, -2 ** 15 - 1])
    elif choice == "coordinate":
        mesh.points[int(draw.rng.integers(len(mesh.points))), 0] = draw.pick([1e39, -np.inf])
    elif choice == "cell index":
        mesh.cells[0].data[0, 0] = draw.pick([len(mesh.points), -1, 2 ** 40])
    elif choice == "title":
        cfg["title"] = draw.pick(["A" * 73, "caf\u00e9", "TAB\tBED", "BLANK "])
    elif choice == "variant":
        group["variant"] = float(group["variant"])
    elif choice == "material":
        name = next(k for k in group["material"] if k != "rows")
        group["material"][name] = draw.pick([1e39, -1e39, float("nan"), 10 ** 40])
    else:
        name = next(k for k in group["element"] if k in ELEMENT_INTEGERS)
        low, high = ELEMENT_INTEGERS[name]
        group["element"][name] = draw.pick([high + 1, low - 1, float(high)])
    return choice


# ---- what the model must hold ------------------------------------------------------------------


def expected_codes(cfg, nnodes, mesh):
    codes = np.zeros((nnodes, 6), dtype=np.int64)
    for entry in cfg["fix"]:
        nodes = np.unique(np.concatenate([b.data.ravel() for b in mesh.cells
                                          if b.type == entry["nodes"]]))
        given = np.array(entry["codes"])
        codes[nodes] = np.where(given != 0, given, codes[nodes])
    return codes


def expected_special_nodes(codes):
    """A node with a code greater than 1 is special: one record per such code, in node order."""
    return [(n + 1, *row) for n, row in enumerate(codes.tolist()) for c in row if c > 1]


def weight_density(material, grav):
    if "wt" in material:
        return F32(material["wt"])
    product = F32(material["ro"]) * F32(grav)
    return product if product >= 1.1e-25 else F32(0)


def check_material(group, cfg_group, grav):
    material = cfg_group.get("material", {})
    if not material:
        return
    (record,) = group.arrays[0]
    for name in record.dtype.names:
        if name == "Wden" and "Wden" not in material:
            assert record[name] == weight_density(material, grav)
        elif name in material:
            np.testing.assert_array_equal(record[name], F32(material[name]), err_msg=name)
    for k, row in enumerate(material.get("rows", [])):
        for name, value in row.items():
            assert group.arrays[1][k][name] == F32(value), name


def check_elements(group, cfg_group, mesh, nnodes):
    code = cfg_group["type"]
    conn = np.concatenate([b.data for b in mesh.cells if b.type == cfg_group["cells"]])
    elements = group.elements
    assert len(elements) == len(conn)
    for field, column in zip(NODE_FIELDS[code].split(), CELL_FIELDS[cfg_group["cells"]]):
        want = conn[:, column] + 1 if column is not None else 0
        np.testing.assert_array_equal(elements[field], want, err_msg=field)
    for name, value in cfg_group.get("element", {}).items():
        if name in elements.dtype.names:
            want = value if isinstance(value, int) and name != "k" else F32(value)
            assert (elements[name] == want).all(), name


def check_model(model_path, mesh, cfg):
    nnodes = len(mesh.points)
    points = np.zeros((nnodes, 3), dtype=F32)
    points[:, :mesh.points.shape[1]] = mesh.points
    read = zemb.read(model_path)
    np.testing.assert_array_equal(read.points, points)
    codes = expected_codes(cfg, nnodes, mesh)
    bc = ((codes != 0) * (1 << np.arange(5, -1, -1))).sum(axis=1)
    np.testing.assert_array_equal(read.point_data["bc"], bc)
    model = zemb.read_model(model_path)
    assert [tuple(r) for r in model.special_nodes.tolist()] == expected_special_nodes(codes)
    assert model.title == cfg["title"]
    assert model.header["ndyn"] == cfg["ndyn"]
    grav = cfg.get("grav", 386.4)
    assert model.header["grav"] == F32(grav)
    xref = cfg.get("xref", [0, 0, 0]) if cfg["ndyn"] != 11 else [0, 0, 0]
    np.testing.assert_array_equal(model.header["xref"], F32(xref))
    assert [g.type for g in model.groups] == [g["type"] for g in cfg["group"]]
    for group, cfg_group in zip(model.groups, cfg["group"]):
        check_material(group, cfg_group, grav)
        check_elements(group, cfg_group, mesh, nnodes)
    forces = []
    for case in sorted({entry["case"] for entry in cfg["load"]}):
        for entry in cfg["load"]:
            if entry["case"] == case:
                nodes = np.unique(np.concatenate([b.data.ravel() for b in mesh.cells
                                                  if b.type == entry["nodes"]]))
                moment = entry.get("moment", [0, 0, 0])
                forces += [(n + 1, *F32(entry["force"]), *F32(moment)) for n in nodes]
    got = [(int(f["node"]), *f["fvec"], *f["mvec"]) for f in model.forces]
    assert got == forces


@pytest.mark.parametrize("seed", range(CASES))
def test_what_zembdeck_writes_comes_back(seed, zemb_binary, tmp_path, capsys):
    mesh, cfg, hostile = draw_case(seed)
    mesh_path = tmp_path / "mesh.vtu"
    meshio.write(mesh_path, mesh)  # VTU gives points three coordinates, saying so
    capsys.readouterr()
    config = tmp_path / "config.toml"
    config.write_text(config_text(cfg), encoding="utf-8")
    out = tmp_path / "model.dat"
    status = deck.main([str(mesh_path), "-o", str(out), "--config", str(config)])
    captured = capsys.readouterr()
    if status != 0:
        assert status == 1
        assert captured.err.startswith("zembdeck: ") and captured.err.count("\n") == 1, \
            captured.err
        assert not out.exists()
        if hostile is None:  # a value too wide for its columns, or a weight density too large
            assert "columns" in captured.err or "weight density" in captured.err, captured.err
        return
    assert hostile is None, f"{hostile} accepted: {config.read_text()}"
    assert captured.err == ""
    check_model(translate(zemb_binary, out), mesh, cfg)


def test_most_plain_configs_make_a_deck(tmp_path, capsys):
    """The property above is not vacuous: most of the configs without a hostile value are
    written."""
    written = plain = 0
    for seed in range(CASES):
        mesh, cfg, hostile = draw_case(seed)
        if hostile is not None:
            continue
        plain += 1
        mesh_path = tmp_path / "mesh.vtu"
        meshio.write(mesh_path, mesh)
        config = tmp_path / "config.toml"
        config.write_text(config_text(cfg), encoding="utf-8")
        out = tmp_path / "model.dat"
        written += deck.main([str(mesh_path), "-o", str(out), "--config", str(config)]) == 0
        capsys.readouterr()
    assert written >= 0.6 * plain, (written, plain)
