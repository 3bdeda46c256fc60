"""Reads a model file (.lst, .ltt, .let, either record width) into a meshio.Mesh.

The walk follows zembdump's: header, title, special nodes, nodes, the group blocks, the load
section, the auxiliary records and the closing record. Each count is checked against the bytes
left before anything is read, and a fault ends the walk with zembdump's own message (the byte
offset and the record expected). Records are read as numpy views of the file's bytes, a whole
section at a time; the cells come from the property records' node columns, one block per group
and shape, with zembdump's mapping.
"""
from dataclasses import dataclass, field

import meshio
import numpy as np

from . import records as R


class ModelError(ValueError):
    """A damaged or truncated model file; the message names the byte offset and the record."""


def _at(offset):
    return f"byte {offset}: "


@dataclass(frozen=True)
class Layout:
    long_name: str
    short_name: str
    long: np.dtype  # None for a laminate, whose size depends on its ply count
    short: np.dtype

    def name(self, long_records):
        return self.long_name if long_records else self.short_name

    def size(self, long_records):
        dtype = self.long if long_records else self.short
        return dtype.itemsize if dtype is not None else 0

    def fits(self, long_records, nbytes):
        if self.long is None:
            head, ply = R.TY15_LAMH.itemsize, R.TY15_LAMREC.itemsize
            return nbytes >= head and (nbytes - head) % ply == 0
        return nbytes == self.size(long_records)


def _one(name, dtype):
    return Layout(name, name, dtype, dtype)


def _pair(name, twin):
    return Layout("LONG_" + name, "SHORT_" + name, twin[0], twin[1])


MAIN_HEADER = _pair("MAIN_HDR", R.MAIN_HDR)
SPECIAL_NODE = _pair("SPECIAL_NODE", R.SPECIAL_NODE)
NODE = _one("FNODE", R.FNODE)
GROUP_HEADER = _pair("FGROUP_HDR", R.FGROUP_HDR)
ELFACTOR = _pair("ELFACTOR", R.ELFACTOR)
TELFACTOR = _pair("TELFACTOR", R.TELFACTOR)
ARRAY_HEADER = _pair("FARRAY_HDR", R.FARRAY_HDR)
LOAD_CASE = _pair("FLCASE", R.FLCASE)
FORCE = _pair("LCFM", R.LCFM)
CENTRIF = _pair("AUX_CENTRIF", R.AUX_CENTRIF)
MODE = _pair("AUX_MODE", R.AUX_MODE)
CLOSING = _one("AUX_END", R.AUX_END)
LAMINATE = Layout("TY15_LAMH+TY15_LAMREC", "TY15_LAMH+TY15_LAMREC", None, None)

_TY38_MAXIS = _pair("TY38_MAXIS", R.TY38_MAXIS)
_TY39_MAXIS = _pair("TY39_MAXIS", R.TY38_MAXIS)
_M = {name: _one(name, getattr(R, name)) for name in (
    "TY1_MAT", "TY2_MAT", "TY2_SECT", "TY2_ENDFM", "TY2_STIL", "TY3_MAT", "TY3_TEMP", "TY5_MAT",
    "TY5_SLOAD", "TY6_MAT", "TY14_MAT", "TY15_MAT", "TY16_MAT", "TY38_MAT", "TY38_TEMP",
    "TY40_TEMP", "TY38_MCOL")}


@dataclass(frozen=True)
class Prop:
    """An element property record and which of its fields make the element's cell."""
    layout: Layout
    shape: str  # "vertex", "line", "face", "tetra", "hexahedron"
    nodes: tuple
    matid: bool  # the record has a Matid field


def _prop(name, shape, nodes, matid=True):
    return Prop(_pair(name, getattr(R, name)), shape, tuple(nodes.split()), matid)


_HEXA = "n1 n2 n3 n4 n5 n6 n7 n8"
_TETRA = "n1 n2 n3 n4"
_TY1 = _prop("TY1_PROP", "line", "i j")
_TY2 = _prop("TY2_PROP", "line", "i j")
_TY3 = _prop("TY3_PROP", "face", "i j k l")
_TY5 = _prop("TY5_PROP", "hexahedron", _HEXA)
_TY6 = _prop("TY6_PROP", "face", "i j k l")
_TY7 = _prop("TY7_PROP", "vertex", "np", matid=False)
_TY9 = _prop("TY9_PROP", "tetra", _TETRA)
_TY13 = _prop("TY13_PROP", "line", "pri sec", matid=False)
_TY14 = _prop("TY14_PROP", "line", "i j")
_TY15 = _prop("TY15_PROP", "face", "i j k l", matid=False)
_TY35 = _prop("TY35_PROP", "vertex", "np", matid=False)
_TY38 = _prop("TY38_PROP", "tetra", _TETRA)
_TY39 = _prop("TY39_PROP", "hexahedron", _HEXA)
_TY40 = _prop("TY40_PROP", "face", "i j k l")


@dataclass(frozen=True)
class ElementType:
    code: int
    name: str
    thermal: bool  # carries the thermal factor record
    narray: int
    proplen: tuple  # (long, short)
    numnode: int
    prop: Prop  # None: the type writes no element records
    arrays: tuple


def _types():
    m = _M
    ty38_arrays = (m["TY38_MAT"], m["TY38_TEMP"], _TY38_MAXIS, m["TY38_MCOL"])
    ty39_arrays = (m["TY38_MAT"], m["TY38_TEMP"], _TY39_MAXIS)
    ty40_arrays = (m["TY38_MAT"], m["TY40_TEMP"])
    table = [
        (1, "3-D Truss", False, 1, (14, 10), 2, _TY1, (m["TY1_MAT"],)),
        (2, "3-D Beam", False, 4, (50, 44), 2, _TY2,
         (m["TY2_MAT"], m["TY2_SECT"], m["TY2_ENDFM"], m["TY2_STIL"])),
        (3, "3-D Membrane", False, 2, (34, 26), 4, _TY3, (m["TY3_MAT"], m["TY3_TEMP"])),
        (4, "2-D elasticity", False, 2, (34, 26), 4, _TY3, (m["TY3_MAT"], m["TY3_TEMP"])),
        (5, "3-D Brick", False, 2, (48, 32), 8, _TY5, (m["TY5_MAT"], m["TY5_SLOAD"])),
        (6, "3-D Plate/Shell", False, 1, (38, 28), 5, _TY6, (m["TY6_MAT"],)),
        (7, "3-D boundary", False, 0, (34, 24), 5, _TY7, ()),
        (9, "3-D Tetra", False, 2, (56, 36), 10, _TY9, (m["TY5_MAT"], m["TY5_SLOAD"])),
        (10, "3-D Stiffness matrix", False, 0, (0, 0), 0, None, ()),
        (12, "3-D Pipe", False, 0, (0, 0), 0, None, ()),
        (13, "3-D Rigid element", False, 0, (14, 8), 2, _TY13, ()),
        (14, "3-D Gap element", False, 1, (16, 12), 2, _TY14, (m["TY14_MAT"],)),
        (15, "Type 15 thin composite element", False, 2, (40, 28), 4, _TY15,
         (m["TY15_MAT"], LAMINATE)),
        (16, "Type 16 Thick sandwich composite element", False, 2, (40, 28), 4, _TY15,
         (m["TY16_MAT"], LAMINATE)),
        (35, "Thermal boundary", True, 0, (12, 10), 1, _TY35, ()),
        (38, "3-D Thermal tetrahedron", True, 4, (58, 38), 10, _TY38, ty38_arrays),
        (39, "3-D Thermal brick", True, 3, (62, 46), 8, _TY39, ty39_arrays),
        (40, "2-D thermal", True, 2, (44, 36), 4, _TY40, ty40_arrays),
        (45, "Voltage boundary", True, 0, (12, 10), 1, _TY35, ()),
        (48, "3-D Electrostat tetrahedron", True, 4, (58, 38), 10, _TY38, ty38_arrays),
        (49, "3-D Electrostat brick", True, 3, (62, 46), 8, _TY39, ty39_arrays),
        (50, "2-D electrostat", True, 2, (44, 36), 4, _TY40, ty40_arrays),
    ]
    return {row[0]: ElementType(*row) for row in table}


# Type 8 (no block at all) and the codes the translator refuses are missing on purpose.
ELEMENT_TYPES = _types()


@dataclass
class Group:
    number: int  # 1-based
    type: int
    header: np.void
    factor: np.void  # None when fixlen is not the factor record's size
    arrays: list  # numpy arrays of the decoded arrays (None where not decoded)
    elements: np.ndarray  # the property records, None where not decoded


@dataclass
class Model:
    long_records: bool
    header: np.void
    title: str
    special_nodes: np.ndarray
    nodes: np.ndarray
    groups: list = field(default_factory=list)
    load_cases: np.ndarray = None
    forces: np.ndarray = None
    centrifugal: np.void = None
    modal: np.void = None


class _Walker:
    def __init__(self, data):
        self.data = data
        self.pos = 0
        self.long = False
        self.scope = ""

    def left(self):
        return len(self.data) - self.pos

    def need(self, count, size, what, record):
        if count < 0:
            raise ModelError(f"{_at(self.pos)}the count of {what}s is negative ({count})")
        if size <= 0 or count <= self.left() // size:
            return
        whole = self.left() // size
        raise ModelError(
            f"{_at(self.pos + whole * size)}expected {what} {whole + 1} of {count} ({record}, "
            f"{size} bytes), but the file ends at byte {len(self.data)}")

    def need_one(self, size, what):
        if size <= self.left():
            return
        raise ModelError(f"{_at(self.pos)}expected {what} ({size} bytes), but the file ends at "
                         f"byte {len(self.data)}")

    def view(self, dtype, count):
        out = np.frombuffer(self.data, dtype=dtype, count=count, offset=self.pos)
        self.pos += count * dtype.itemsize
        return out

    def peek(self, dtype, what):
        if self.left() < dtype.itemsize:
            raise ModelError(f"{_at(self.pos)}expected {what} ({dtype.itemsize} bytes), but the "
                             f"file ends at byte {len(self.data)}")
        return np.frombuffer(self.data, dtype=dtype, count=1, offset=self.pos)[0]

    def single(self, title, layout):
        size, name = layout.size(self.long), layout.name(self.long)
        self.need_one(size, self.scope + title + (" " + name if name else ""))
        return self.view(layout.long if self.long else layout.short, 1)[0]

    def list(self, title, layout, count):
        dtype = layout.long if self.long else layout.short
        self.need(count, dtype.itemsize, self.scope + title + " record", layout.name(self.long))
        return self.view(dtype, count)

    def raw(self, title, size):
        self.need_one(size, self.scope + title)
        self.pos += size

    # ---- sections ----------------------------------------------------------------------------

    def walk(self):
        header = self.header()
        model = Model(self.long, header, self.title(int(header["txtlen"])), None, None)
        model.special_nodes = self.list("special nodes", SPECIAL_NODE, int(header["nsnodes"]))
        model.nodes = self.list("nodes", NODE, int(header["nnodes"]))
        self.groups(model)
        self.load_section(model)
        return model

    def header(self):
        if self.left() < 4:
            raise ModelError(f"{_at(0)}expected the main header (len and version), but the file "
                             f"has only {self.left()} bytes")
        version = int(np.frombuffer(self.data, dtype="<i2", count=1, offset=2)[0])
        if version not in (20, -20):
            raise ModelError(f"{_at(2)}expected the main header's version, 20 (short records) or "
                             f"-20 (long records), found {version}")
        self.long = version == -20
        name = MAIN_HEADER.name(self.long)
        self.peek(MAIN_HEADER.long if self.long else MAIN_HEADER.short, f"the main header {name}")
        return self.single("main header", MAIN_HEADER)

    def title(self, txtlen):
        if txtlen < 0:
            raise ModelError(f"{_at(self.pos)}the title length txtlen is negative ({txtlen})")
        self.need_one(txtlen, "the title text of txtlen bytes")
        text = bytes(self.data[self.pos:self.pos + txtlen]).split(b"\0", 1)[0]
        self.pos += txtlen
        return text.decode("latin-1")

    def next_type(self):
        return int(self.peek(np.dtype("<i4" if self.long else "<i2"), "a group header"))

    def load_section_follows(self, lead, header):
        if lead == 0:
            return True
        if header["nlcase"] != 0 or header["nfmlc"] != 0:
            return False
        return lead in (CENTRIF.size(self.long), MODE.size(self.long))

    def groups(self, model):
        for number in range(1, int(model.header["ngroups"]) + 1):
            # A group of type 8 writes no block, so the blocks may end early: the load section
            # then follows, which begins with a zero or an auxiliary record's length.
            if self.left() >= 4 and self.load_section_follows(self.next_type(), model.header):
                break
            model.groups.append(self.group(number))

    def group(self, number):
        name = f"group {number}"
        start = self.pos
        self.scope = name + " "
        head = self.single("group header", GROUP_HEADER)
        code = int(head["type"])
        et = ELEMENT_TYPES.get(code)
        if et is None:
            raise ModelError(f"{_at(start)}expected a group header with a known element type, "
                             f"found type {code}")
        fixlen = int(head["fixlen"])
        if fixlen < 0:
            raise ModelError(f"{_at(start)}fixlen of {name} is negative")
        factor_layout = TELFACTOR if et.thermal else ELFACTOR
        factor = None
        if fixlen == factor_layout.size(self.long):
            factor = self.single("element factor record", factor_layout)
        else:
            self.raw("element factor record", fixlen)
        arrays = self.arrays(et, int(head["narray"]), name)
        elements = self.properties(et, int(head["nele"]), int(head["proplen"]), name)
        self.scope = ""
        return Group(number, code, head, factor, arrays, elements)

    def arrays(self, et, narray, name):
        heads = self.list("array headers", ARRAY_HEADER, narray)
        out = []
        for k, (nitems, nbytes) in enumerate(zip(heads["nitems"].tolist(),
                                                 heads["nbytes"].tolist())):
            title = f"array {k + 1}"
            if nitems < 0 or nbytes < 0:
                raise ModelError(f"{_at(self.pos)}array header {k + 1} of {name} has a negative "
                                 f"count (nitems {nitems}, nbytes {nbytes})")
            layout = et.arrays[k] if k < len(et.arrays) else None
            if layout is not None and layout.fits(self.long, nbytes):
                if layout.long is None:
                    self.need(nitems, nbytes, self.scope + title + " record",
                              layout.name(self.long))
                    out.append(self.view(np.dtype((np.void, nbytes)), nitems))
                else:
                    out.append(self.list(title, layout, nitems))
            else:
                self.need(nitems, nbytes, self.scope + title + " item", "undecoded")
                self.raw(title, nitems * nbytes)
                out.append(None)
        return out

    def properties(self, et, nele, proplen, name):
        if proplen < 0:
            raise ModelError(f"{_at(self.pos)}proplen of {name} is negative")
        if et.prop is None or proplen != et.prop.layout.size(self.long):
            if proplen > 0:
                self.need(nele, proplen, self.scope + "element record", "undecoded")
                self.raw("element records", nele * proplen)
            return None
        return self.list("element records", et.prop.layout, nele)

    def load_section(self, model):
        model.load_cases = self.list("load cases", LOAD_CASE, int(model.header["nlcase"]))
        model.forces = self.list("nodal forces and moments", FORCE, int(model.header["nfmlc"]))
        self.auxiliary(model)

    def auxiliary(self, model):
        found = 0
        head_type = np.dtype(("<i4" if self.long else "<i2", (2,)))
        while True:
            length, kind = (int(v) for v in self.peek(
                head_type, "an auxiliary record or the closing record"))
            if length == 0 and kind == 0:
                self.single("closing record", CLOSING)
                return
            layout = {1: CENTRIF, 2: MODE}.get(kind)
            if layout is None or found & kind:
                raise ModelError(
                    f"{_at(self.pos)}expected an auxiliary record (id 1 or 2, once each) or the "
                    f"closing record (two zeros), found len {length} and id {kind}")
            found |= kind
            if kind == 1:
                model.centrifugal = self.single("centrifugal record", layout)
            else:
                model.modal = self.single("modal record", layout)


def read_model(path):
    """The model file's records, section by section (numpy views of the file's bytes)."""
    with open(path, "rb") as f:
        data = f.read()
    return _Walker(data).walk()


# ---- the mesh ----------------------------------------------------------------------------------

_FACE_TYPES = {4: "quad", 3: "triangle", 2: "line", 1: "vertex"}


def _face_blocks(corners):
    """A corner given twice makes the face a triangle (or less): the first of each kept."""
    n = corners.shape[1]
    dup = np.zeros(corners.shape, dtype=bool)
    for p in range(1, n):
        dup[:, p] = (corners[:, :p] == corners[:, p:p + 1]).any(axis=1)
    unique = n - dup.sum(axis=1)
    for count in sorted(_FACE_TYPES, reverse=True):
        rows = np.flatnonzero(unique == count)
        if rows.size:
            kept = corners[rows][~dup[rows]].reshape(rows.size, count)
            yield _FACE_TYPES[count], rows, kept


def _group_blocks(group, prop, nnodes):
    """(meshio cell type, rows of the group's records, 0-based points) per shape."""
    elements = group.elements
    corners = np.stack([elements[name].astype(np.int64) for name in prop.nodes], axis=1)
    inside = ((corners >= 1) & (corners <= nnodes)).all(axis=1)
    rows = np.flatnonzero(inside)
    points = corners[rows] - 1
    if prop.shape == "face":
        for cell_type, sub, kept in _face_blocks(points):
            yield cell_type, rows[sub], kept
    else:
        yield prop.shape, rows, points


def to_mesh(model):
    nodes = model.nodes
    points = np.ascontiguousarray(nodes["ptt"])
    cells, group_data, type_data, matid_data = [], [], [], []
    for group in model.groups:
        prop = ELEMENT_TYPES[group.type].prop
        if prop is None or group.elements is None:
            continue
        for cell_type, rows, pts in _group_blocks(group, prop, len(nodes)):
            cells.append((cell_type, pts))
            group_data.append(np.full(len(rows), group.number, dtype=np.int64))
            type_data.append(np.full(len(rows), group.type, dtype=np.int64))
            if prop.matid:
                matid_data.append(group.elements["Matid"][rows].astype(np.int64))
            else:
                matid_data.append(np.zeros(len(rows), dtype=np.int64))
    return meshio.Mesh(
        points,
        cells,
        point_data={"bc": nodes["bc"].astype(np.int32), "temp": np.array(nodes["temp"])},
        cell_data={"group": group_data, "type": type_data, "matid": matid_data},
        info={"title": model.title, "long_records": model.long_records,
              "load_cases": model.load_cases, "forces": model.forces},
    )


def read(path):
    """The model file at path as a meshio.Mesh: points, cells per group and shape, point data
    bc and temp, cell data group, type and matid; info holds the title and the load section."""
    return to_mesh(read_model(path))
