"""Reads a model file (.lst, .ltt, .let, either record width) into a meshio.Mesh.

The walk follows zembdump's: header, title, special nodes, nodes, the group blocks, the load
section, the auxiliary records and the closing record. Each count is checked against the bytes
left before anything is read, and a fault ends the walk with zembdump's own message (the byte
offset and the record expected). The header's counts and sizes are compared with what the file
holds, as zembdump's checks do; a file that disagrees with its header is damaged too. Records
are read as numpy views of the file's bytes, a whole section at a time; the cells come from the
property records' node columns, one block per group and shape, with zembdump's mapping.
"""
import os
import stat
from dataclasses import dataclass, field
from typing import Any, Optional, Union

import meshio
import numpy as np

from . import element_table
from . import records as R

PathLike = Union[str, "os.PathLike[str]"]


class ModelError(ValueError):
    """A damaged or truncated model file, or one that disagrees with its header.

    The message is zembdump's: the byte offset and the record expected, or the check of the
    header against the file that fails. ``check`` names that check (None for other faults).
    """

    def __init__(self, message: str, check: Optional[str] = None) -> None:
        super().__init__(message)
        self.check = check


@dataclass(frozen=True)
class Check:
    """A count or size that the file states, and what the file holds or its layout implies."""
    what: str
    stated: int
    actual: int


def _at(offset):
    return f"byte {offset}: "


@dataclass(frozen=True)
class Layout:
    """A record's layout in both widths, with the names zembdump gives it."""
    long_name: str
    short_name: str
    long: Optional[np.dtype]  # None for a laminate, whose size depends on its ply count
    short: Optional[np.dtype]

    def name(self, long_records: bool) -> str:
        """The record's name in that width."""
        return self.long_name if long_records else self.short_name

    def size(self, long_records: bool) -> int:
        """The record's size in bytes in that width (0 for a laminate, which varies)."""
        dtype = self.long if long_records else self.short
        return dtype.itemsize if dtype is not None else 0

    def fits(self, long_records: bool, nbytes: int) -> bool:
        """Whether items of nbytes bytes are records of this layout."""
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
_TETRA = "n1 n2 n3 n4 n5 n6 n7 n8 n9 n10"  # four corners, then the mid-side nodes or zeros
# Which fields of each element record make the element's cell, as in zembdump.
_PROPS = {p.layout.long_name.removeprefix("LONG_"): p for p in (
    _prop("TY1_PROP", "line", "i j"),
    _prop("TY2_PROP", "line", "i j"),
    _prop("TY3_PROP", "face", "i j k l"),
    _prop("TY5_PROP", "hexahedron", _HEXA),
    _prop("TY6_PROP", "face", "i j k l"),
    _prop("TY7_PROP", "vertex", "np", matid=False),
    _prop("TY9_PROP", "tetra", _TETRA),
    _prop("TY13_PROP", "line", "pri sec", matid=False),
    _prop("TY14_PROP", "line", "i j"),
    _prop("TY15_PROP", "face", "i j k l", matid=False),
    _prop("TY35_PROP", "vertex", "np", matid=False),
    _prop("TY38_PROP", "tetra", _TETRA),
    _prop("TY39_PROP", "hexahedron", _HEXA),
    _prop("TY40_PROP", "face", "i j k l"),
)}


@dataclass(frozen=True)
class ElementType:
    """An element type as its group block holds it: the header's stated sizes and counts, the
    element record and the layouts of its arrays."""
    code: int
    name: str
    thermal: bool  # carries the thermal factor record
    narray: int
    proplen: tuple  # (long, short)
    numnode: int
    prop: Prop  # None: the type writes no element records
    arrays: tuple


def _array_layouts():
    """The layouts of each type's arrays, in block order, as zembdump reads them."""
    m = _M
    ty38_arrays = (m["TY38_MAT"], m["TY38_TEMP"], _TY38_MAXIS, m["TY38_MCOL"])
    ty39_arrays = (m["TY38_MAT"], m["TY38_TEMP"], _TY39_MAXIS)
    ty40_arrays = (m["TY38_MAT"], m["TY40_TEMP"])
    solid = (m["TY5_MAT"], m["TY5_SLOAD"])
    planar = (m["TY3_MAT"], m["TY3_TEMP"])
    return {
        1: (m["TY1_MAT"],), 2: (m["TY2_MAT"], m["TY2_SECT"], m["TY2_ENDFM"], m["TY2_STIL"]),
        3: planar, 4: planar, 5: solid, 6: (m["TY6_MAT"],), 7: (), 9: solid, 10: (), 12: (),
        13: (), 14: (m["TY14_MAT"],), 15: (m["TY15_MAT"], LAMINATE),
        16: (m["TY16_MAT"], LAMINATE), 35: (), 38: ty38_arrays, 39: ty39_arrays,
        40: ty40_arrays, 45: (), 48: ty38_arrays, 49: ty39_arrays, 50: ty40_arrays,
    }


def _types():
    arrays = _array_layouts()
    types = {}
    for row in element_table.ROWS.values():
        if row.code not in arrays:
            continue
        prop = _PROPS[row.record] if row.record else None
        proplen = (prop.layout.size(True), prop.layout.size(False)) if prop else (0, 0)
        types[row.code] = ElementType(row.code, row.name, row.thermal, row.narray, proplen,
                                      row.numnode, prop, arrays[row.code])
    return types


# Type 8 (no block at all) and the codes the translator refuses are missing on purpose.
ELEMENT_TYPES = _types()


@dataclass
class Group:
    """One element group block: its header, factor record, arrays and element records."""
    number: int  # 1-based
    type: int
    header: np.void
    factor: Optional[np.void]  # None when fixlen is not the factor record's size
    arrays: list  # numpy arrays of the decoded arrays (None where not decoded)
    elements: Optional[np.ndarray]  # the property records, None where not decoded


@dataclass
class Model:
    """Every section of a model file, as numpy records (field names as zembdump's)."""
    long_records: bool
    header: np.void
    title: str
    special_nodes: np.ndarray
    nodes: np.ndarray
    groups: list = field(default_factory=list)
    load_cases: Optional[np.ndarray] = None
    forces: Optional[np.ndarray] = None
    centrifugal: Optional[np.void] = None
    modal: Optional[np.void] = None
    # The checks of the header against the file that fail (only with strict=False), and what
    # zembdump notes besides (groups of type 8 write no block, so fewer blocks are no fault).
    disagreements: list = field(default_factory=list)
    notes: list = field(default_factory=list)


class _Walker:
    def __init__(self, data):
        self.data = data
        self.pos = 0
        self.long = False
        self.scope = ""
        self.disagreements = []
        self.notes = []

    def check(self, what, stated, actual):
        if stated != actual:
            self.disagreements.append(Check(what, int(stated), int(actual)))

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
        self.lchoff = self.pos
        self.groups(model)
        self.check("lchoff", int(header["lchoff"]), self.lchoff)
        self.load_section(model)
        self.check("bytes after the closing record", 0, self.left())
        model.disagreements, model.notes = self.disagreements, self.notes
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
        header = self.single("main header", MAIN_HEADER)
        self.check("len", int(header["len"]), MAIN_HEADER.size(self.long))
        self.check("ghlen", int(header["ghlen"]), GROUP_HEADER.size(self.long))
        return header

    def title(self, txtlen):
        if txtlen < 0:
            raise ModelError(f"{_at(self.pos)}the title length txtlen is negative ({txtlen})")
        self.need_one(txtlen, "the title text of txtlen bytes")
        raw = bytes(self.data[self.pos:self.pos + txtlen])
        self.check("zero byte ending the title", 1, 1 if raw.endswith(b"\0") else 0)
        text = raw.split(b"\0", 1)[0]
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
        ngroups = int(model.header["ngroups"])
        for number in range(1, ngroups + 1):
            # A group of type 8 writes no block, so the blocks may end early: the load section
            # then follows, which begins with a zero or an auxiliary record's length.
            if self.left() >= 4 and self.load_section_follows(self.next_type(), model.header):
                break
            model.groups.append(self.group(number))
        if len(model.groups) < ngroups:
            self.notes.append(f"the header counts {ngroups} groups, the file has "
                              f"{len(model.groups)} group blocks; groups of type 8 write none")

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
        factor_layout = TELFACTOR if et.thermal else ELFACTOR
        self.check("fixlen of " + name, fixlen, factor_layout.size(self.long))
        self.check("narray of " + name, int(head["narray"]), et.narray)
        self.check("proplen of " + name, int(head["proplen"]), et.proplen[0 if self.long else 1])
        self.check("numnode of " + name, int(head["numnode"]), et.numnode)
        self.check("arrayoff of " + name, int(head["arrayoff"]),
                   GROUP_HEADER.size(self.long) + fixlen)
        if fixlen < 0:
            raise ModelError(f"{_at(start)}fixlen of {name} is negative")
        factor = None
        if fixlen == factor_layout.size(self.long):
            factor = self.single("element factor record", factor_layout)
        else:
            self.raw("element factor record", fixlen)
        arrays = self.arrays(et, int(head["narray"]), name)
        self.check("propoff of " + name, int(head["propoff"]), self.pos - start)
        self.lchoff += self.pos - start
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
                if layout is not None and layout.size(self.long) > 0:
                    self.check(f"nbytes of {title} of {name}", nbytes, layout.size(self.long))
                else:
                    self.notes.append(f"{title} of {name} has items of {nbytes} bytes, which no "
                                      f"layout of {et.name} fits")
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
        cases = self.list("load cases", LOAD_CASE, int(model.header["nlcase"]))
        numbers = cases["number"].astype(np.int64)
        running = np.concatenate(([0], np.cumsum(numbers)))
        offsets = cases["offset"].astype(np.int64)
        for k in np.flatnonzero(offsets != running[:-1]).tolist():
            self.check(f"offset of load case {k + 1}", int(offsets[k]), int(running[k]))
        self.check("nfmlc", int(model.header["nfmlc"]), int(running[-1]))
        forces = self.list("nodal forces and moments", FORCE, int(model.header["nfmlc"]))
        node = forces["node"].astype(np.int64)
        strays = int(((node < 1) | (node > int(model.header["nnodes"]))).sum())
        self.check("forces on nodes that the file does not have", 0, strays)
        model.load_cases, model.forces = cases, forces
        self.auxiliary(model)

    def auxiliary(self, model):
        found = 0
        head_type = np.dtype(("<i4" if self.long else "<i2", (2,)))
        while True:
            length, kind = (int(v) for v in self.peek(
                head_type, "an auxiliary record or the closing record"))
            if length == 0 and kind == 0:
                self.single("closing record", CLOSING)
                break
            layout = {1: CENTRIF, 2: MODE}.get(kind)
            if layout is None or found & kind:
                raise ModelError(
                    f"{_at(self.pos)}expected an auxiliary record (id 1 or 2, once each) or the "
                    f"closing record (two zeros), found len {length} and id {kind}")
            found |= kind
            title = "centrifugal record" if kind == 1 else "modal record"
            record = self.single(title, layout)
            self.check("len of the " + title, length, layout.size(self.long))
            if kind == 1:
                model.centrifugal = record
            else:
                model.modal = record
        # flaux: 1 for the centrifugal record, 2 for the modal one.
        self.check("flaux", int(model.header["flaux"]), found)


def _kind(mode: int) -> str:
    if stat.S_ISDIR(mode):
        return "a directory"
    if stat.S_ISCHR(mode) or stat.S_ISBLK(mode):
        return "a device"
    if stat.S_ISFIFO(mode):
        return "a pipe"
    if stat.S_ISSOCK(mode):
        return "a socket"
    return "not a regular file"


def _read_regular_file(path: PathLike) -> bytes:
    """The bytes of a regular file. A directory, device, pipe or socket is refused before it is
    opened (a pipe might block the open, a device never end), and again after the open, in
    case the name was replaced meanwhile."""
    if not stat.S_ISREG(os.stat(path).st_mode):
        raise ModelError(f"not a regular file ({_kind(os.stat(path).st_mode)})")
    fd = os.open(path, os.O_RDONLY | getattr(os, "O_BINARY", 0) | getattr(os, "O_NONBLOCK", 0))
    with os.fdopen(fd, "rb") as f:
        mode = os.fstat(fd).st_mode
        if not stat.S_ISREG(mode):
            raise ModelError(f"not a regular file ({_kind(mode)})")
        return f.read()


def _disagreement(found: list) -> ModelError:
    first: Check = found[0]
    text = f"{first.what}: the file says {first.stated}, expected {first.actual}"
    if len(found) > 1:
        more = len(found) - 1
        text += f" (and {more} more disagreement{'s' if more > 1 else ''})"
    return ModelError(text, check=first.what)


def read_model(path: PathLike, strict: bool = True) -> Model:
    """Every section of the model file at path, as numpy records (views of the file's bytes).

    Raises ModelError for a damaged or truncated file and, unless strict is False, for one
    whose header disagrees with what it holds (the failing checks are then in
    ``Model.disagreements``). Only a regular file is read; OSError when it cannot be.
    """
    model = _Walker(_read_regular_file(path)).walk()
    if strict and model.disagreements:
        raise _disagreement(model.disagreements)
    return model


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


def _inside(nodes, nnodes):
    return ((nodes >= 1) & (nodes <= nnodes)).all(axis=1)


def _tetra_blocks(nodes, nnodes):
    """A tetrahedron whose six mid-side node fields all name a node is a 10-node one (in
    meshio's order, as zembdeck writes them), any other a 4-node one."""
    ten = (nodes[:, 4:] != 0).all(axis=1)
    four_rows = np.flatnonzero(~ten & _inside(nodes[:, :4], nnodes))
    ten_rows = np.flatnonzero(ten & _inside(nodes, nnodes))
    if four_rows.size or not ten_rows.size:
        yield "tetra", four_rows, nodes[four_rows, :4] - 1
    if ten_rows.size:
        yield "tetra10", ten_rows, nodes[ten_rows] - 1


def _group_blocks(group, prop, nnodes):
    """(meshio cell type, rows of the group's records, 0-based points) per shape."""
    elements = group.elements
    corners = np.stack([elements[name].astype(np.int64) for name in prop.nodes], axis=1)
    if prop.shape == "tetra":
        yield from _tetra_blocks(corners, nnodes)
        return
    rows = np.flatnonzero(_inside(corners, nnodes))
    points = corners[rows] - 1
    if prop.shape == "face":
        for cell_type, sub, kept in _face_blocks(points):
            yield cell_type, rows[sub], kept
    else:
        yield prop.shape, rows, points


def to_mesh(model: Model) -> Any:
    """The meshio.Mesh of a model read by read_model (see read)."""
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


def read(path: PathLike, strict: bool = True) -> Any:
    """The model file at path as a meshio.Mesh.

    Points; cells, one block per group and shape (``vertex``, ``line``, ``triangle``, ``quad``,
    ``tetra``, ``tetra10``, ``hexahedron``) with the cells of ``zembdump --vtk``; point data
    ``bc`` (boundary-code bits) and ``temp``; cell data ``group``, ``type`` and ``matid``;
    ``info`` holds the title, the record width and the load section (``load_cases``,
    ``forces``). Raises ModelError as read_model does.
    """
    return to_mesh(read_model(path, strict=strict))
