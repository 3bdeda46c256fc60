"""zembdeck: writes a free-format deck from any mesh that meshio reads.

    python3 -m zemb.deck MESH -o DECK --config CONFIG.toml

The config names the title, the analysis code, the element groups (a cell set or cell type of
the mesh, an element type and its material), the boundary codes of named node sets and the
nodal loads; see the README. Everything is checked before the deck is written: a config that
asks for something the mesh or the element type cannot give, or a value that the translator
would not read back exactly, ends with a message naming the part of the config or mesh and what
is wrong, exit status 1 and no deck. No value is made up: a field the config does not give is
written only where the card reads 0 as "none" (free boundary codes, no load, no element load
factors). The deck is written beside its place and renamed in when whole; `-o -` writes it to
the standard output.
"""
import argparse
import contextlib
import io
import os
import signal
import stat
import sys
import tempfile
import tomllib
import warnings
from dataclasses import dataclass
from pathlib import Path
from typing import Any, Callable, Dict, Iterable, Iterator, List, Optional, Sequence, TextIO, Tuple

import meshio
import numpy as np

from ._version import __version__
from . import fields
from .elements import DECK_TYPES, LAMINATE, PLY, SECTION, Card, DeckType, Rows, node_columns
from . import records
from .model import _kind as _file_kind

# The translator's working pool (bytes) bounds the nodal load cards it can hold, and the load
# cases: 28 bytes each, with room for at least one card (30 bytes) beside them.
POOL_BYTES = 64000
MAX_LOAD_CASES = (POOL_BYTES - 60) // 28
INT16 = (-2 ** 15, 2 ** 15 - 1)
TITLE_COLUMNS = 72
CONFIG_BYTES = 64 << 20  # far more than any config: a bound on what is read
CARD_COLUMNS = 80  # master, group control and load cards are read as 80 columns of text

_TOP_KEYS = {"title", "ndyn", "grav", "group", "fix", "load", "modal", "xref"}
_GROUP_KEYS = {"cells", "type", "material", "element", "section", "laminates", "variant"}


def _modal_card_fields() -> Tuple[Tuple[str, int, str], ...]:
    """The modal card's fields in card order, (name, columns, "i" or "f"), as the translator
    reads them: from its description in text, modal_card.txt, installed beside this module."""
    out = []
    for line in Path(__file__).with_name("modal_card.txt").read_text().splitlines():
        if line and not line.startswith("#"):
            name, letter, width = line.split()
            out.append((name, int(width), "i" if letter == "I" else "f"))
    return tuple(out)


_MODAL_CARD = _modal_card_fields()


# A factor card's field: element load factors and load-case factors are not taken from the
# config, and 0 is what the translator reads as "no such load".
_ZERO_FACTORS = "       0.0"


# A config as TOML gives it; a mesh's named cell sets, name -> the rows of each cell block in the
# set; and (cell type, connectivity) blocks of cells.
Config = Dict[str, Any]
CellSets = Dict[str, List[np.ndarray]]
Blocks = List[Tuple[str, np.ndarray]]


class ConfigError(Exception):
    """What the config asks for and cannot have; the message names the part of the config."""


class MeshError(ConfigError):
    """What no deck can hold of the mesh; the message names the part of the mesh."""


# ---- reading the config ------------------------------------------------------------------------


def _number(where: str, name: str, value: Any, integer: bool = False,
            bounds: Tuple[int, int] = fields.INT32) -> Any:
    """value, a number (an integer within bounds when integer is set), else ConfigError."""
    ok = isinstance(value, int) if integer else isinstance(value, (int, float))
    if isinstance(value, bool) or not ok:
        kind = "an integer" if integer else "a number"
        raise ConfigError(f"{where}: {name} must be {kind}, not {fields.shown(value)}")
    low, high = bounds
    if integer and not low <= value <= high:
        raise ConfigError(f"{where}: {name} must be an integer from {low} to {high}, not "
                          f"{fields.shown(value)}")
    return value


def _numbers(where: str, name: str, value: Any, count: int, integer: bool = False) -> List[Any]:
    if not isinstance(value, list) or len(value) != count:
        raise ConfigError(f"{where}: {name} must be a list of {count} numbers")
    return [_number(where, name, v, integer) for v in value]


def _table(where: str, name: str, value: Any) -> Dict[str, Any]:
    if not isinstance(value, dict):
        raise ConfigError(f"{where}: {name} must be a table")
    return value


def _keys(where: str, table: Dict[str, Any], allowed: Iterable[str], what: str = "key") -> None:
    for key in table:
        if key not in allowed:
            known = ", ".join(sorted(allowed))
            raise ConfigError(f"{where}: unknown {what} \"{key}\" (known: {known})")


def _entries(cfg: Config, key: str) -> List[Any]:
    """The entries of an array of tables ([[key]]) of the config."""
    value = cfg.get(key, [])
    if isinstance(value, dict):
        raise ConfigError(f"config: {key} must be an array of tables, [[{key}]], not a single "
                          f"table [{key}]")
    if not isinstance(value, list):
        raise ConfigError(f"config: {key} must be an array of tables, [[{key}]]")
    return value


def _card_values(where: str, what: str, given: Dict[str, Any],
                 names: List[str]) -> Dict[str, Any]:
    """The values of a card's named fields, every one of them needed."""
    _keys(where, given, set(names), f"field of the {what}")
    for name in names:
        if name not in given:
            raise ConfigError(f"{where}: the {what} needs \"{name}\"")
        _number(where, name, given[name])
    return given


def _expand_lists(table: Dict[str, Any]) -> Dict[str, Any]:
    """C = [a, b] stands for the fields C[0] and C[1] of a card table."""
    out = {}
    for key, value in table.items():
        if isinstance(value, list) and key != "rows":
            out.update({f"{key}[{k}]": v for k, v in enumerate(value)})
        else:
            out[key] = value
    return out


# ---- the mesh's sets ---------------------------------------------------------------------------


def cell_sets(mesh: meshio.Mesh) -> CellSets:
    """The mesh's named cell sets: name -> one array of row numbers per cell block. These are
    meshio's cell sets (gmsh 4 physical groups, Abaqus ELSETs, ...) and the physical groups of
    gmsh 2 files, which meshio gives as field data (name -> physical tag and dimension) and the
    cell data "gmsh:physical" (each cell's tag) instead."""
    sets = {name: [np.asarray(rows if rows is not None else [], dtype=np.int64).ravel()
                   for rows in blocks]
            for name, blocks in mesh.cell_sets.items()}
    physical = mesh.cell_data.get("gmsh:physical")
    if physical is None or len(physical) != len(mesh.cells):
        return sets
    for name, value in mesh.field_data.items():
        tag_dim = np.asarray(value).ravel()
        if name in sets or len(tag_dim) != 2:
            continue
        tag, dim = tag_dim.tolist()
        sets[name] = [np.flatnonzero(np.asarray(tags).ravel() == tag)
                      if getattr(block, "dim", None) == dim
                      else np.zeros(0, dtype=np.int64)
                      for block, tags in zip(mesh.cells, physical)]
    return sets


def cells_of(mesh: meshio.Mesh, name: Optional[str] = None, cell_type: Optional[str] = None,
             sets: Optional[CellSets] = None) -> Optional[Blocks]:
    """(cell type, connectivity) blocks, in the mesh's order: of the cell set or cell type name,
    of the cell type cell_type, or, given both, of the cells of that type in that set; None when
    the mesh has no such set or type. sets: cell_sets(mesh), when it is at hand."""
    sets = cell_sets(mesh) if sets is None else sets
    if name is not None and name in sets:
        return [(block.type, block.data[rows]) for block, rows in zip(mesh.cells, sets[name])
                if len(rows) and cell_type in (None, block.type)]
    if name is not None and cell_type is not None:
        return None  # the set named is not one of the mesh's
    wanted = cell_type if name is None else name
    blocks = [(b.type, b.data) for b in mesh.cells if b.type == wanted]
    return blocks or None


def nodes_of(mesh: meshio.Mesh, name: str,
             sets: Optional[CellSets] = None) -> Optional[np.ndarray]:
    """0-based numbers of the nodes of a set: the nodes of a cell set's cells or of a cell
    type's cells, or a point set; None when the mesh has no such set."""
    blocks = cells_of(mesh, name, sets=sets)
    if blocks is not None:
        return np.unique(np.concatenate([conn.ravel() for _, conn in blocks] + [[]]).astype(
            np.int64))
    if name in mesh.point_sets:
        return np.unique(np.asarray(mesh.point_sets[name], dtype=np.int64))
    return None


def _names(words: Iterable[str]) -> str:
    return ", ".join(sorted(words)) or "none"


def what_the_mesh_has(mesh: meshio.Mesh, sets: CellSets, nodes: bool = False) -> str:
    """The sets and cell types that a config may name, for a message: "(the mesh has cell sets:
    base, top; cell types: quad)", with the point sets too for a set of nodes."""
    parts = [f"cell sets: {_names(n for n in sets if not n.startswith('gmsh:'))}"]
    if nodes:
        parts.append(f"node sets: {_names(mesh.point_sets)}")
    parts.append(f"cell types: {_names({b.type for b in mesh.cells})}")
    return f"(the mesh has {'; '.join(parts)})"


# Node counts of the cell types that zembdeck writes, for the check of a mesh's blocks.
_CELL_NODES = {"vertex": 1, "line": 2, "triangle": 3, "quad": 4, "tetra": 4, "tetra10": 10,
               "hexahedron": 8}


def mesh_points(mesh: meshio.Mesh) -> np.ndarray:
    """The mesh's points as three coordinates each (0 for those a 1-D or 2-D mesh does not give),
    after the checks that every deck needs of a mesh: one to three real coordinates per point,
    finite in single precision; cell blocks that are not empty, with as many integer node
    indices per cell as the cell type has, each one of the points. MeshError names the part of
    the mesh that fails."""
    points = np.asarray(mesh.points)
    if points.ndim != 2:
        raise MeshError("points must have one to three coordinates each, these are not a table "
                        "of coordinates")
    if not 1 <= points.shape[1] <= 3:
        raise MeshError(f"points must have one to three coordinates each, these have "
                        f"{points.shape[1]}")
    if not (np.issubdtype(points.dtype, np.integer) or np.issubdtype(points.dtype, np.floating)):
        raise MeshError(f"the coordinates are not real numbers ({points.dtype})")
    with np.errstate(over="ignore", invalid="ignore"):
        finite = np.isfinite(points.astype(np.float32)).all(axis=1)
    if not finite.all():
        bad = int(np.flatnonzero(~finite)[0])
        raise MeshError(f"point {bad} has coordinates that are not finite "
                        f"single-precision numbers: {points[bad].tolist()}")
    if len(points) > fields.INT32[1]:
        raise MeshError(f"{len(points)} points, more than the {fields.INT32[1]} that a deck "
                        f"numbers")
    for k, block in enumerate(mesh.cells, start=1):
        _check_block(f"cell block {k} ({block.type})", np.asarray(block.data),
                     _CELL_NODES.get(block.type), len(points))
    out = np.zeros((len(points), 3))
    out[:, :points.shape[1]] = points
    return out


def _check_block(where: str, data: np.ndarray, nodes_per_cell: Optional[int],
                 npoints: int) -> None:
    if data.ndim != 2 or not len(data):
        raise MeshError(f"{where} has no cells")
    if not np.issubdtype(data.dtype, np.integer):
        raise MeshError(f"{where} has node indices that are not integers ({data.dtype})")
    if nodes_per_cell is not None and data.shape[1] != nodes_per_cell:
        raise MeshError(f"{where} has {data.shape[1]} nodes per cell, not {nodes_per_cell}")
    _check_indices(where, data, npoints)


def _check_indices(where: str, indices: np.ndarray, npoints: int) -> None:
    outside = (indices < 0) | (indices >= npoints)
    if outside.any():
        bad = int(np.asarray(indices)[outside].ravel()[0])
        raise MeshError(f"{where} names point {bad}, outside the mesh's {npoints} points "
                        f"(0 to {npoints - 1})")


def _record_bounds(code: int, name: str) -> Tuple[int, int]:
    """The integers that the element property record's field name holds (long records, as a
    free-format deck gets); 32-bit for a field that the record does not keep."""
    record = getattr(records, _PROPERTY_RECORDS[code])[0]
    if name not in record.names or not np.issubdtype(record[name].base, np.integer):
        return fields.INT32
    info = np.iinfo(record[name].base)
    return int(info.min), int(info.max)


# The element property record of each type that zembdeck writes.
_PROPERTY_RECORDS = {1: "TY1_PROP", 2: "TY2_PROP", 3: "TY3_PROP", 4: "TY3_PROP", 5: "TY5_PROP",
                     6: "TY6_PROP", 7: "TY7_PROP", 9: "TY9_PROP", 15: "TY15_PROP",
                     16: "TY15_PROP", 38: "TY38_PROP", 48: "TY38_PROP", 39: "TY39_PROP",
                     49: "TY39_PROP"}


# ---- planning the deck -------------------------------------------------------------------------


@dataclass
class GroupPlan:
    """One element group of the deck, checked and ready to be written."""
    number: int  # from 1
    code: int  # the element type
    npar: List[int]  # the group control card
    material_lines: List[str]  # the material cards, in their columns
    factor_lines: List[str]  # the element load factor cards
    template: str  # one element's card(s), with %d for the element number and node fields
    numbered: bool  # the element card starts with the element number
    blocks: List[np.ndarray]  # the node fields of the elements, per block of cells

    def nele(self) -> int:
        """The number of elements of the group."""
        return sum(len(b) for b in self.blocks)


@dataclass
class Plan:
    """The whole deck, checked against the translator's limits, before a byte of it is
    written: plan() makes it and write() writes it."""
    title: str
    master: str  # the master control card
    ndyn: int
    points: np.ndarray  # three coordinates per node
    codes: np.ndarray  # six boundary codes per node
    groups: List[GroupPlan]
    nlcase: int
    load_lines: List[str]  # the nodal load cards
    modal_line: Optional[str]  # the modal card, for NDYN 1 only
    xref: str  # the reference point card


def _card_line(where: str, card: Card, values: Dict[str, Any]) -> str:
    out = []
    for width, kind, name in card.items:
        if kind == "x" or name == "-":
            out.append(" " * width)
        elif kind == "a":
            out.append(name.ljust(width))
        else:
            value = values.get(name, 0)
            try:
                out.append(fields.fixed_int(value, width) if kind == "i" else
                           fields.fixed_real(value, width))
            except fields.FieldError as e:
                raise ConfigError(f"{where}: {name}: {e}") from None
    return "".join(out).rstrip()


def _density(where: str, what: str, given: Dict[str, Any], names: List[str]) -> List[str]:
    """The density pair: one of wt and ro is given, the other is written as 0."""
    if "wt" not in names:
        return names
    has = [n for n in ("wt", "ro") if n in given]
    if len(has) != 1:
        raise ConfigError(f"{where}: the {what} needs one of \"wt\" (weight density) and \"ro\" "
                          f"(mass density), {'not both' if has else 'it has neither'}")
    return [n for n in names if n not in ("wt", "ro")] + has


def _weight_density(where: str, given: Dict[str, Any], grav: float) -> None:
    """A mass density becomes the weight density ro × grav in single precision, which must
    stay a finite number there."""
    if "ro" in given:
        with np.errstate(over="ignore", invalid="ignore"):
            wt = fields.single(given["ro"]) * fields.single(grav)
        if not np.isfinite(wt):
            raise ConfigError(f"{where}: the weight density ro × grav = {given['ro']!r} × "
                              f"{grav!r} is not a finite single-precision number")


def _material_lines(where: str, dt: DeckType, given: Any, grav: float) -> List[str]:
    what = f"type {dt.code} material card"
    given = _table(where, "material", given)
    if not dt.material:
        if given:
            raise ConfigError(f"{where}: type {dt.code} has no material card, so no field "
                              f"\"{next(iter(given))}\"")
        return []
    given = _expand_lists(given)
    names = _density(where, what, given, dt.material_names())
    rows: List[Dict[str, Any]] = []
    if dt.rows is not None:
        if "rows" not in given:
            raise ConfigError(f"{where}: the {what} needs \"rows\", its temperature rows")
        rows = given.pop("rows")
        if not isinstance(rows, list) or not rows or not all(isinstance(r, dict) for r in rows):
            raise ConfigError(f"{where}: rows must be a list of one or more tables of a "
                              f"temperature row's fields")
    _card_values(where, what, given, names)
    values = {**given, "mat": 1, "ntc": len(rows)}
    lines = [_card_line(where, c, values) for c in dt.material]
    _weight_density(where, given, grav)
    if dt.rows is not None:
        lines += _temperature_rows(where, dt.rows, rows)
    return lines


def _temperature_rows(where: str, table: Rows, rows: List[Dict[str, Any]]) -> List[str]:
    lines = []
    for k, row in enumerate(rows):
        row_where = f"{where}: temperature row {k + 1}"
        _card_values(row_where, "temperature row", row, table.names())
        lines += [_card_line(row_where, c, row) for c in table.cards]
    return lines


def _section_lines(where: str, group: Dict[str, Any]) -> List[str]:
    section = _table(where, "section", group.get("section", {}))
    _card_values(where, "beam section card", section, SECTION.names())
    return [_card_line(where, SECTION, {**section, "mat": 1})]


def _laminate_lines(where: str, group: Dict[str, Any]) -> Tuple[List[str], int]:
    laminates = group.get("laminates")
    if not isinstance(laminates, list) or not laminates:
        raise ConfigError(f"{where}: the composite needs laminates, a list of one or more "
                          f"tables with ncore and plies")
    lines = []
    for k, lam in enumerate(laminates):
        lam_where = f"{where}: laminate {k + 1}"
        _keys(lam_where, _table(lam_where, "laminate", lam), {"ncore", "plies"})
        plies = lam.get("plies")
        if "ncore" not in lam or not isinstance(plies, list) or not plies:
            raise ConfigError(f"{lam_where}: needs ncore and plies, a list of one or more tables "
                              f"of matid, thick and theta")
        _number(lam_where, "ncore", lam["ncore"], integer=True, bounds=INT16)
        lines.append(_card_line(lam_where, LAMINATE,
                                {"mat": k + 1, "nlay": len(plies), "ncore": lam["ncore"]}))
        for p, ply in enumerate(plies):
            ply_where = f"{lam_where}: ply {p + 1}"
            _card_values(ply_where, "ply card", _table(ply_where, "ply", ply), PLY.names())
            _number(ply_where, "matid", ply["matid"], integer=True, bounds=INT16)
            lines.append(_card_line(ply_where, PLY, ply))
    return lines, len(laminates)


def _element_values(where: str, dt: DeckType, group: Dict[str, Any],
                    nnodes: int) -> Dict[str, Any]:
    given = _table(where, "element", group.get("element", {}))
    _keys(where, given, set(dt.element_fields), f"field of the type {dt.code} element card")
    for name, required in dt.element_fields.items():
        if required and name not in given:
            raise ConfigError(f"{where}: the type {dt.code} element card needs \"{name}\"")
    integer_fields = {t[2:] for t in dt.element if t.startswith("i:")}
    for name, value in given.items():
        _number(where, name, value, integer=name in integer_fields,
                bounds=_record_bounds(dt.code, name))
    if dt.code == 2 and not 1 <= given["k"] <= nnodes:
        raise ConfigError(f"{where}: the orientation node k {given['k']} is not a node of the "
                          f"mesh (1 to {nnodes})")
    if "laminates" in dt.extra and not 1 <= given["Lamno"] <= len(group["laminates"]):
        raise ConfigError(f"{where}: Lamno {given['Lamno']} is not one of the group's "
                          f"{len(group['laminates'])} laminates")
    return given


def element_template(dt: DeckType, values: Dict[str, Any], width: int) -> str:
    """The element's card(s) with %d for the element number and each of width node fields."""
    out = []
    for token in dt.element:
        if token in ("#", "#i"):
            out.append("%d")
        elif token == "n":
            out += ["%d"] * width
        elif token == "m":
            out.append("1")
        elif token in ("-f", "-i"):
            out.append("0")
        elif token == "/":
            out.append("\n")
        elif token[:2] in ("f:", "i:"):
            value = values.get(token[2:], 0)
            out.append(fields.real(value) if token[0] == "f" else str(int(value)))
        else:
            out.append(token)
    return " ".join(out).replace(" \n ", "\n")


_CELLS_KEYS = {"set", "type"}


def _group_cells(mesh: meshio.Mesh, sets: CellSets, where: str,
                 cells: Any) -> Tuple[Blocks, str]:
    """The blocks that a group's cells name, and how to name them in a message."""
    if isinstance(cells, dict):
        _keys(f"{where}: cells", cells, _CELLS_KEYS)
        if not cells or not all(isinstance(v, str) for v in cells.values()):
            raise ConfigError(f"{where}: cells must be a table of a cell set (set) and a cell "
                              f"type (type), or the name of either")
        name, cell_type = cells.get("set"), cells.get("type")
    elif isinstance(cells, str):
        name, cell_type = cells, None
    else:
        raise ConfigError(f"{where}: cells must be the name of a cell set or a cell type, or a "
                          f"table {{ set = ..., type = ... }}")
    blocks = cells_of(mesh, name, cell_type, sets)
    if name is None:
        shown = f"{{ type = \"{cell_type}\" }}"
        missing = f"the mesh has no cell type \"{cell_type}\""
    elif cell_type is None:
        shown = f"\"{name}\""
        missing = f"the mesh has no cell set or cell type \"{name}\""
    else:
        shown = f"{{ set = \"{name}\", type = \"{cell_type}\" }}"
        missing = f"the mesh has no cell set \"{name}\""
    if blocks is None:
        raise ConfigError(f"{where}: {missing} {what_the_mesh_has(mesh, sets)}")
    if not blocks:
        if cell_type is not None and name is not None:
            types = _names({t for t, _ in cells_of(mesh, name, sets=sets) or []})
            raise ConfigError(f"{where}: the cell set \"{name}\" has no {cell_type} cells (it "
                              f"has {types})")
        raise ConfigError(f"{where}: the cell set \"{name}\" has no cells")
    return blocks, shown


def _group(mesh: meshio.Mesh, sets: CellSets, number: int, group: Any, nnodes: int,
           grav: float) -> "GroupPlan":
    where = f"group {number}"
    group = _table(where, "group", group)
    _keys(where, group, _GROUP_KEYS)
    for key in ("cells", "type"):
        if key not in group:
            raise ConfigError(f"{where}: needs \"{key}\"")
    code = _number(where, "type", group["type"], integer=True)
    dt = DECK_TYPES.get(code)
    if dt is None:
        raise ConfigError(f"{where}: zembdeck writes no element type {code} (it writes types "
                          f"{', '.join(map(str, sorted(DECK_TYPES)))})")
    for key in ("section", "laminates", "variant"):
        if key in group and key not in dt.extra:
            raise ConfigError(f"{where}: type {code} takes no \"{key}\"")
    npar = [0] * 18
    npar[0] = code
    npar[2] = 1 if dt.material else 0
    lines = _material_lines(where, dt, group.get("material", {}), grav)
    blocks, name = _group_cells(mesh, sets, where, group["cells"])
    for cell_type, _ in blocks:
        if cell_type not in dt.cells:
            raise ConfigError(f"{where}: type {code} takes {' and '.join(dt.takes())} cells, "
                              f"{name} has {cell_type} cells")
    npar[1] = sum(len(conn) for _, conn in blocks)
    if "section" in dt.extra:  # the beam: one section, its material count in npar[4]
        lines += _section_lines(where, group)
        npar[4] = 1
    if "laminates" in dt.extra:
        laminate_lines, npar[3] = _laminate_lines(where, group)
        lines += laminate_lines
    if "variant" in dt.extra:
        variant = group.get("variant")
        if isinstance(variant, bool) or not isinstance(variant, int) or variant not in (0, 1, 2):
            raise ConfigError(f"{where}: type 4 needs variant 0 (axisymmetric), 1 (plane strain) "
                              f"or 2 (plane stress)")
        npar[4] = variant
    values = _element_values(where, dt, group, nnodes)
    columns = [node_columns(t, dt.cells, conn) for t, conn in blocks]
    try:
        template = element_template(dt, values, columns[0].shape[1])
    except fields.FieldError as e:
        raise ConfigError(f"{where}: element: {e}") from None
    factors = [_ZERO_FACTORS * dt.factor_fields] * dt.factor_cards
    return GroupPlan(number, code, npar, lines, factors, template, dt.element[0].startswith("#"),
                     columns)


def _node_set(mesh: meshio.Mesh, sets: CellSets, where: str,
              entry: Dict[str, Any]) -> np.ndarray:
    name = entry.get("nodes")
    if not isinstance(name, str):
        raise ConfigError(f"{where}: needs \"nodes\", the name of a set of the mesh")
    nodes = nodes_of(mesh, name, sets)
    if nodes is None:
        raise ConfigError(f"{where}: the mesh has no set \"{name}\" "
                          f"{what_the_mesh_has(mesh, sets, nodes=True)}")
    if not len(nodes):
        raise ConfigError(f"{where}: the set \"{name}\" has no nodes")
    _check_indices(f"the node set \"{name}\"", nodes, len(mesh.points))
    return nodes


def _codes(mesh: meshio.Mesh, sets: CellSets, cfg: Config) -> np.ndarray:
    codes = np.zeros((len(mesh.points), 6), dtype=np.int64)
    for k, entry in enumerate(_entries(cfg, "fix")):
        where = f"fix {k + 1}"
        entry = _table(where, "fix", entry)
        _keys(where, entry, {"nodes", "codes"})
        nodes = _node_set(mesh, sets, where, entry)
        if "codes" not in entry:
            raise ConfigError(f"{where}: needs \"codes\", six boundary codes dx dy dz rx ry rz")
        given = np.array(_numbers(where, "codes", entry["codes"], 6, integer=True))
        # A later entry's codes replace the earlier ones where they are not 0.
        rows = codes[nodes]
        codes[nodes] = np.where(given != 0, given, rows)
    return codes


def _loads(mesh: meshio.Mesh, sets: CellSets, cfg: Config,
           ndyn: int) -> Tuple[int, List[str]]:
    entries = _entries(cfg, "load")
    nlcase = 2 if ndyn == 1 else 0
    cards = []
    for k, entry in enumerate(entries):
        where = f"load {k + 1}"
        entry = _table(where, "load", entry)
        _keys(where, entry, {"case", "nodes", "force", "moment"})
        case = _number(where, "case", entry.get("case"), integer=True)
        if case < 1 or (ndyn == 1 and case > 2):
            cases = "1 or 2" if ndyn == 1 else "1 or more"
            raise ConfigError(f"{where}: case {case} is not a load case ({cases})")
        if case > MAX_LOAD_CASES:
            raise ConfigError(f"{where}: case {case}: the translator holds at most "
                              f"{MAX_LOAD_CASES} load cases")
        nodes = _node_set(mesh, sets, where, entry)
        if "force" not in entry:
            raise ConfigError(f"{where}: needs \"force\", three components x y z")
        vector = _numbers(where, "force", entry["force"], 3)
        vector += _numbers(where, "moment", entry.get("moment", [0, 0, 0]), 3)
        try:
            text = ",".join(fields.real(v) for v in vector)
        except fields.FieldError as e:
            raise ConfigError(f"{where}: {e}") from None
        longest = len(f"{len(mesh.points)},{case},{text}")
        if longest > CARD_COLUMNS:
            raise ConfigError(f"{where}: the load card needs {longest} columns, more than the "
                              f"{CARD_COLUMNS} that the translator reads")
        cards += [f"{n + 1},{case},{text}" for n in nodes.tolist()]
        if ndyn != 1:
            nlcase = max(nlcase, case)
    limit = (POOL_BYTES - 28 * nlcase) // 30 - 1
    if len(cards) > limit:
        raise ConfigError(f"load: {len(cards)} nodal load cards, more than the {limit} that the "
                          f"translator holds with {nlcase} load cases")
    return nlcase, cards


def _modal(cfg: Config, ndyn: int) -> Optional[str]:
    modal = cfg.get("modal")
    if ndyn != 1:
        if modal is not None:
            raise ConfigError("modal: the modal card belongs to NDYN 1 only")
        return None
    if modal is None:
        raise ConfigError("modal: NDYN 1 needs the modal card's fields "
                          + ", ".join(n for n, _, _ in _MODAL_CARD))
    modal = _table("modal", "modal", modal)
    _card_values("modal", "modal card", modal, [n for n, _, _ in _MODAL_CARD])
    out = []
    for name, width, kind in _MODAL_CARD:
        try:
            if kind == "i":
                _number("modal", name, modal[name], integer=True)
                out.append(fields.fixed_int(modal[name], width))
            else:
                out.append(fields.fixed_real(modal[name], width))
        except fields.FieldError as e:
            raise ConfigError(f"modal: {name}: {e}") from None
    return "".join(out)


def plan(mesh: meshio.Mesh, cfg: Config) -> Plan:
    """The deck of the mesh as the config asks for it, every card checked: ConfigError (or
    MeshError) names what no deck that the translator reads back exactly can carry."""
    _keys("config", cfg, _TOP_KEYS)
    title = cfg.get("title", "")
    if not isinstance(title, str) or len(title) > TITLE_COLUMNS or not title.isascii() or \
            not title.isprintable():
        raise ConfigError(f"config: title must be text of at most {TITLE_COLUMNS} printable "
                          f"ASCII characters")
    if len(title) > 1 and title.endswith(" "):
        raise ConfigError("config: title must not end in blanks, which the translator drops")
    ndyn = _number("config", "ndyn", cfg.get("ndyn", 0), integer=True, bounds=INT16)
    grav = _number("config", "grav", cfg.get("grav", 386.4))
    # The translator takes a GRAV of 1e-10 or less, as it reads the text, for "none given".
    if not 1e-10 < grav < np.finfo(np.float32).max or not float(fields.real(grav)) > 1e-10:
        raise ConfigError("config: grav must be greater than 1e-10 (and a single-precision "
                          "number)")
    groups = _entries(cfg, "group")
    if not groups:
        raise ConfigError("config: needs at least one [[group]]")
    points = mesh_points(mesh)
    nnodes = len(points)
    sets = cell_sets(mesh)
    group_plans = [_group(mesh, sets, k + 1, g, nnodes, grav) for k, g in enumerate(groups)]
    codes = _codes(mesh, sets, cfg)
    nlcase, load_lines = _loads(mesh, sets, cfg, ndyn)
    modal_line = _modal(cfg, ndyn)
    xref = _numbers("config", "xref", cfg.get("xref", [0, 0, 0]), 3)
    try:
        xref_line = "".join(fields.fixed_real(v, 10) for v in xref)
    except fields.FieldError as e:
        raise ConfigError(f"config: xref: {e}") from None
    # NDYN 1 always has two load cases, whatever LL says.
    ll = 0 if ndyn == 1 else nlcase
    master = f"{nnodes},{len(group_plans)},{ll},0,0,{ndyn}," + "0," * 11 + fields.real(grav)
    if len(master) > CARD_COLUMNS:
        raise ConfigError(f"config: the master control card needs {len(master)} columns, more "
                          f"than {CARD_COLUMNS}")
    for g in group_plans:
        if len(",".join(map(str, g.npar))) > CARD_COLUMNS:
            raise ConfigError(f"group {g.number}: the group control card needs more than "
                              f"{CARD_COLUMNS} columns")
    return Plan(title, master, ndyn, points, codes, group_plans, nlcase, load_lines, modal_line,
                xref_line)


# ---- writing -----------------------------------------------------------------------------------


# Cards are formatted a block of rows at a time: one %-operation per block instead of one per
# card keeps a million-node deck to seconds.
_ROWS_PER_BLOCK = 20000


def _blocks(template: str, rows: np.ndarray) -> Iterator[str]:
    """rows (a 2-D array, ints or objects) through template, one card per row."""
    for start in range(0, len(rows), _ROWS_PER_BLOCK):
        block = rows[start:start + _ROWS_PER_BLOCK]
        yield (template * len(block)) % tuple(block.ravel().tolist())


def _node_lines(points: np.ndarray, codes: np.ndarray) -> Iterator[str]:
    rows = np.empty((len(points), 10), dtype=object)
    rows[:, 0] = np.arange(1, len(points) + 1)
    rows[:, 1:7] = codes
    rows[:, 7:] = fields.reals(points)
    card = "%d %d %d %d %d %d %d %s %s %s 0 0"
    # The first card also carries the coordinate system (Cartesian) and an unused field.
    yield from _blocks(card + " 0 0\n", rows[:1])
    yield from _blocks(card + "\n", rows[1:])


def _element_lines(group: GroupPlan) -> Iterator[str]:
    first = 1
    for columns in group.blocks:
        rows = columns
        if group.numbered:
            numbers = np.arange(first, first + len(columns), dtype=np.int64)[:, None]
            rows = np.hstack([numbers, columns])
        first += len(columns)
        yield from _blocks(group.template + "\n", rows)


def write(plan: Plan, out: TextIO) -> None:
    """Writes the planned deck to the text stream out, card by card."""
    out.write(f"{plan.title}\n{plan.master}\n")
    out.writelines(_node_lines(plan.points, plan.codes))
    for group in plan.groups:
        npar = group.npar[:]
        out.write(",".join(map(str, npar)) + "\n")
        out.writelines(line + "\n" for line in group.material_lines + group.factor_lines)
        out.writelines(_element_lines(group))
    out.writelines(line + "\n" for line in plan.load_lines)
    out.write("0\n")
    factor_cards = plan.nlcase if plan.ndyn == 0 else 1
    out.write((_ZERO_FACTORS * 4 + "\n") * factor_cards)
    if plan.modal_line is not None:
        out.write(plan.modal_line + "\n")
    if plan.ndyn != 11:
        out.write(plan.xref + "\n")


def main(argv: Optional[Sequence[str]] = None) -> int:
    """The zembdeck command (argv: its arguments, else the process's): the exit status, 0 when
    the deck is written, 1 with a message on the standard error when it is not."""
    parser = argparse.ArgumentParser(
        prog="zembdeck", description="Writes a free-format deck from a mesh that meshio reads.")
    parser.add_argument("mesh", help="the mesh (any format meshio reads)")
    parser.add_argument("-o", dest="deck", required=True,
                        help="the deck to write; - for the standard output")
    parser.add_argument("--config", required=True, help="the TOML config")
    parser.add_argument("--version", action="version", version=f"zembdeck {__version__}")
    args = parser.parse_args(argv)
    # Every problem of the input has its own message: no Python or numpy warning on top.
    with _interruptions_end_quietly(), warnings.catch_warnings():
        warnings.simplefilter("ignore")
        return _run(args.mesh, args.config, args.deck)


def _run(mesh_path: str, config_path: str, deck: str) -> int:
    problem = output_problem(deck, (("mesh", mesh_path), ("config", config_path)))
    if problem:
        return _fail(problem)
    try:
        with open(config_path, "rb") as f:
            text = f.read(CONFIG_BYTES + 1)
        if len(text) > CONFIG_BYTES:  # /dev/zero, say: read no further than a config can go
            return _fail(f"{config_path}: is longer than {CONFIG_BYTES >> 20} MiB, which no "
                         f"config is")
        cfg = tomllib.loads(text.decode("utf-8"))
    except UnicodeDecodeError as e:
        return _fail(f"{config_path}: is not UTF-8 text (byte 0x{e.object[e.start]:02x} at "
                     f"offset {e.start})")
    except OSError as e:
        return _fail(f"{config_path}: cannot be read: {e.strerror or e}")
    except tomllib.TOMLDecodeError as e:
        return _fail(f"{config_path}: {e}")
    except ValueError:  # an integer too long for Python to convert
        return _fail(f"{config_path}: an integer of more than {sys.get_int_max_str_digits()} "
                     f"digits")
    special = _special_file(mesh_path)
    if special:  # a device might never end, a pipe never be written; meshio wants a file
        return _fail(f"{mesh_path}: cannot be read as a mesh: not a regular file ({special})")
    mesh, problem = read_mesh(mesh_path)
    if mesh is None:
        return _fail(f"{mesh_path}: cannot be read as a mesh: {problem}")
    try:
        p = plan(mesh, cfg)
    except MeshError as e:
        return _fail(f"{mesh_path}: {e}")
    except ConfigError as e:
        return _fail(f"{config_path}: {e}")
    name = "(standard output)" if deck == "-" else deck
    try:
        if deck == "-":
            _write_to_stdout(p)
        else:
            write_beside(deck, lambda out: write(p, out))
    except OSError as e:
        return _fail(f"{name}: cannot be written: {e.strerror or e}")
    nele = sum(g.nele() for g in p.groups)
    # With the deck on the standard output, the summary goes beside the diagnostics. The deck
    # is written: a summary that cannot be printed changes nothing.
    with contextlib.suppress(OSError):
        print(f"{name}: {len(p.points)} nodes, {nele} elements in {len(p.groups)} groups, "
              f"{len(p.load_lines)} nodal loads in {p.nlcase} load cases",
              file=sys.stderr if deck == "-" else sys.stdout, flush=True)
    return 0


# ---- where the deck goes -----------------------------------------------------------------------


def _same_file(a: os.stat_result, b: os.stat_result) -> bool:
    return (a.st_dev, a.st_ino) == (b.st_dev, b.st_ino)


def output_problem(deck: str, inputs: Iterable[Tuple[str, str]]) -> Optional[str]:
    """Why the deck may not go to deck (a path, or - for the standard output), or None: it is
    one of the inputs ((what, path) pairs) under this or another name (links included), a
    directory, a special file that renaming would replace, a file that may not be written, or
    in a directory that is not there. Looked at before anything is read."""
    if deck == "-":
        try:
            out = os.fstat(sys.stdout.fileno())
        except (OSError, ValueError, AttributeError, io.UnsupportedOperation):
            return None
        where = "the standard output"
    else:
        try:
            out = os.stat(deck)
        except FileNotFoundError:
            if not os.path.isdir(os.path.dirname(os.path.realpath(deck))):
                return f"{deck}: cannot be written: No such file or directory"
            return None
        except OSError as e:
            return f"{deck}: cannot be written: {e.strerror}"
        if stat.S_ISDIR(out.st_mode):
            return f"{deck}: cannot be written: Is a directory"
        if not stat.S_ISREG(out.st_mode):
            return f"{deck}: is not a regular file; not overwritten (use -o - for the standard " \
                   f"output)"
        # Renaming would replace a write-protected file as well; it is left as it is.
        if not os.access(deck, os.W_OK):
            return f"{deck}: cannot be written: Permission denied"
        where = deck
    for what, path in inputs:
        try:
            if _same_file(os.stat(path), out):
                return f"{where}: is the {what} {path} itself; not overwritten"
        except OSError:
            pass
    return None


def write_beside(path: str, write_text: Callable[[TextIO], None]) -> None:
    """Calls write_text(stream) on a new file beside path and renames it to path once it is
    complete: path is then either the earlier file, untouched, or the whole new one. Through a
    symbolic link, the file it leads to is replaced and the link kept; an existing file keeps its
    permissions. On any failure or interruption the new file is removed."""
    target = os.path.realpath(path)
    try:
        mode = stat.S_IMODE(os.stat(target).st_mode)
    except FileNotFoundError:
        umask = os.umask(0)
        os.umask(umask)
        mode = 0o666 & ~umask
    fd, temporary = tempfile.mkstemp(prefix=".zembdeck-", suffix=".part",
                                     dir=os.path.dirname(target))
    try:
        with os.fdopen(fd, "w", encoding="ascii", newline="\n") as out:
            write_text(out)
        os.chmod(temporary, mode)
        os.replace(temporary, target)
    except BaseException:
        with contextlib.suppress(OSError):
            os.remove(temporary)
        raise


def _write_to_stdout(p: Plan) -> None:
    out = io.TextIOWrapper(sys.stdout.buffer, encoding="ascii", newline="\n")
    try:
        write(p, out)
        out.flush()
    except OSError:
        # What is left in the buffers goes nowhere, so that the exit does not fail on it again.
        with contextlib.suppress(OSError, ValueError, AttributeError):
            devnull = os.open(os.devnull, os.O_WRONLY)
            os.dup2(devnull, sys.stdout.fileno())
            os.close(devnull)
        raise
    finally:
        with contextlib.suppress(Exception):
            out.detach()


class _Interrupted(BaseException):
    def __init__(self, signum: int) -> None:
        super().__init__(signum)
        self.signum = signum


@contextlib.contextmanager
def _interruptions_end_quietly() -> Iterator[None]:
    """Ctrl-C, a termination request or a hang-up unwinds the run (so that a half-written deck
    is removed) and then ends the process by that signal, without a traceback."""
    def interrupted(signum: int, frame: Any) -> None:
        raise _Interrupted(signum)

    previous = {}
    try:
        for name in ("SIGTERM", "SIGHUP"):
            if hasattr(signal, name):
                signum = getattr(signal, name)
                previous[signum] = signal.signal(signum, interrupted)
    except ValueError:  # not the main thread: signals stay as they are
        pass
    try:
        yield
    except (KeyboardInterrupt, _Interrupted) as e:
        signum = e.signum if isinstance(e, _Interrupted) else signal.SIGINT
        with contextlib.suppress(Exception):
            sys.stdout.flush()
        signal.signal(signum, signal.SIG_DFL)
        os.kill(os.getpid(), signum)
        raise
    finally:
        for signum, handler in previous.items():
            signal.signal(signum, handler)


def _special_file(path: str) -> Optional[str]:
    """What the file at path is when it is not a regular file ("a device", ...); None for a
    regular file or one that cannot be looked at (meshio then says why)."""
    try:
        mode = os.stat(path).st_mode
    except (OSError, ValueError):
        return None
    return None if stat.S_ISREG(mode) else _file_kind(mode)


def read_mesh(path: str) -> Tuple[Optional[meshio.Mesh], Optional[str]]:
    """(mesh, None) or (None, what went wrong). meshio prints the complaints of each format it
    tries on standard output and ends the process when none fits; both are kept in here."""
    said = io.StringIO()
    try:
        with contextlib.redirect_stdout(said), contextlib.redirect_stderr(said):
            return meshio.read(path), None
    except (Exception, SystemExit) as e:  # meshio's readers raise many kinds, and exit
        text = " ".join(said.getvalue().split())
        # MemoryError says nothing of itself: its name is the reason
        reason = (str(e) or type(e).__name__) if not isinstance(e, SystemExit) else ""
        return None, " ".join([text, reason]).strip()


def _fail(message: str) -> int:
    print(f"zembdeck: {message}", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
