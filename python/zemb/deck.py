"""zembdeck: writes a free-format deck from any mesh that meshio reads.

    python3 -m zemb.deck MESH -o DECK --config CONFIG.toml

The config names the title, the analysis code, the element groups (a cell set or cell type of
the mesh, an element type and its material), the boundary codes of named node sets and the
nodal loads; see the README. Everything is checked before the deck is written: a config that
asks for something the mesh or the element type cannot give ends with a message naming the part
of the config and what is wrong, exit status 1 and no deck. No value is made up: a field the
config does not give is written only where the card reads 0 as "none" (free boundary codes, no
load, no element load factors).
"""
import argparse
import contextlib
import io
import os
import sys
import tomllib
from dataclasses import dataclass

import meshio
import numpy as np

from ._version import __version__
from . import fields
from .elements import DECK_TYPES, LAMINATE, PLY, SECTION, node_columns

# The translator's working pool (bytes) bounds the nodal load cards it can hold.
POOL_BYTES = 64000
TITLE_COLUMNS = 72
CARD_COLUMNS = 80  # master, group control and load cards are read as 80 columns of text

_TOP_KEYS = {"title", "ndyn", "grav", "group", "fix", "load", "modal", "xref"}
_GROUP_KEYS = {"cells", "type", "material", "element", "section", "laminates", "variant"}
_MODAL_CARD = (("IFPR", 5, "i"), ("IFSS", 5, "i"), ("NITER", 5, "i"), ("RTOL", 10, "f"),
               ("COFQ", 10, "f"), ("NFO", 5, "i"), ("NSF", 5, "i"), ("SHIFT", 10, "f"),
               ("NORTH", 5, "i"))


# A factor card's field: element load factors and load-case factors are not taken from the
# config, and 0 is what the translator reads as "no such load".
_ZERO_FACTORS = "       0.0"


class ConfigError(Exception):
    pass


# ---- reading the config ------------------------------------------------------------------------


def _number(where, name, value, integer=False):
    ok = isinstance(value, int) if integer else isinstance(value, (int, float))
    if isinstance(value, bool) or not ok:
        kind = "an integer" if integer else "a number"
        raise ConfigError(f"{where}: {name} must be {kind}, not {value!r}")
    return value


def _numbers(where, name, value, count, integer=False):
    if not isinstance(value, list) or len(value) != count:
        raise ConfigError(f"{where}: {name} must be a list of {count} numbers")
    return [_number(where, name, v, integer) for v in value]


def _table(where, name, value):
    if not isinstance(value, dict):
        raise ConfigError(f"{where}: {name} must be a table")
    return value


def _keys(where, table, allowed, what="key"):
    for key in table:
        if key not in allowed:
            known = ", ".join(sorted(allowed))
            raise ConfigError(f"{where}: unknown {what} \"{key}\" (known: {known})")


def _card_values(where, what, given, names):
    """The values of a card's named fields, every one of them needed."""
    _keys(where, given, set(names), f"field of the {what}")
    for name in names:
        if name not in given:
            raise ConfigError(f"{where}: the {what} needs \"{name}\"")
        _number(where, name, given[name])
    return given


def _expand_lists(table):
    """C = [a, b] stands for the fields C[0] and C[1] of a card table."""
    out = {}
    for key, value in table.items():
        if isinstance(value, list) and key != "rows":
            out.update({f"{key}[{k}]": v for k, v in enumerate(value)})
        else:
            out[key] = value
    return out


# ---- the mesh's sets ---------------------------------------------------------------------------


def cells_of(mesh, name):
    """(cell type, connectivity) blocks of a cell set or a cell type, in the mesh's order."""
    if name in mesh.cell_sets:
        out = []
        for block, rows in zip(mesh.cells, mesh.cell_sets[name]):
            if rows is not None and len(rows):
                out.append((block.type, block.data[np.asarray(rows, dtype=np.int64)]))
        return out
    blocks = [(b.type, b.data) for b in mesh.cells if b.type == name]
    return blocks or None


def nodes_of(mesh, name):
    """0-based numbers of the nodes of a set: the nodes of a cell set's cells, or a point set."""
    blocks = cells_of(mesh, name)
    if blocks is not None:
        return np.unique(np.concatenate([conn.ravel() for _, conn in blocks] + [[]]).astype(
            np.int64))
    if name in mesh.point_sets:
        return np.unique(np.asarray(mesh.point_sets[name], dtype=np.int64))
    return None


# ---- planning the deck -------------------------------------------------------------------------


@dataclass
class GroupPlan:
    number: int
    code: int
    npar: list
    material_lines: list
    factor_lines: list
    template: str  # one element's card(s), with %d for the element number and node fields
    numbered: bool
    blocks: list  # node columns per block of cells

    def nele(self):
        return sum(len(b) for b in self.blocks)


@dataclass
class Plan:
    title: str
    master: str
    ndyn: int
    points: np.ndarray
    codes: np.ndarray
    groups: list
    nlcase: int
    load_lines: list
    modal_line: str
    xref: list


def _card_line(where, card, values):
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


def _density(where, what, given, names):
    """The density pair: one of wt and ro is given, the other is written as 0."""
    if "wt" not in names:
        return names
    has = [n for n in ("wt", "ro") if n in given]
    if len(has) != 1:
        raise ConfigError(f"{where}: the {what} needs one of \"wt\" (weight density) and \"ro\" "
                          f"(mass density), {'not both' if has else 'it has neither'}")
    return [n for n in names if n not in ("wt", "ro")] + has


def _material_lines(where, dt, given):
    what = f"type {dt.code} material card"
    given = _table(where, "material", given)
    if not dt.material:
        if given:
            raise ConfigError(f"{where}: type {dt.code} has no material card, so no field "
                              f"\"{next(iter(given))}\"")
        return []
    given = _expand_lists(given)
    names = _density(where, what, given, dt.material_names())
    rows = []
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
    for k, row in enumerate(rows):
        row_where = f"{where}: temperature row {k + 1}"
        _card_values(row_where, "temperature row", row, dt.rows.names())
        lines += [_card_line(row_where, c, row) for c in dt.rows.cards]
    return lines


def _section_lines(where, group):
    section = _table(where, "section", group.get("section", {}))
    _card_values(where, "beam section card", section, SECTION.names())
    return [_card_line(where, SECTION, {**section, "mat": 1})]


def _laminate_lines(where, group):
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
        _number(lam_where, "ncore", lam["ncore"], integer=True)
        lines.append(_card_line(lam_where, LAMINATE,
                                {"mat": k + 1, "nlay": len(plies), "ncore": lam["ncore"]}))
        for p, ply in enumerate(plies):
            ply_where = f"{lam_where}: ply {p + 1}"
            _card_values(ply_where, "ply card", _table(ply_where, "ply", ply), PLY.names())
            lines.append(_card_line(ply_where, PLY, ply))
    return lines, len(laminates)


def _element_values(where, dt, group, nnodes):
    given = _table(where, "element", group.get("element", {}))
    _keys(where, given, set(dt.element_fields), f"field of the type {dt.code} element card")
    for name, required in dt.element_fields.items():
        if required and name not in given:
            raise ConfigError(f"{where}: the type {dt.code} element card needs \"{name}\"")
    integer_fields = {t[2:] for t in dt.element if t.startswith("i:")}
    for name, value in given.items():
        _number(where, name, value, integer=name in integer_fields)
    if dt.code == 2 and not 1 <= given["k"] <= nnodes:
        raise ConfigError(f"{where}: the orientation node k {given['k']} is not a node of the "
                          f"mesh (1 to {nnodes})")
    if "laminates" in dt.extra and not 1 <= given["Lamno"] <= len(group["laminates"]):
        raise ConfigError(f"{where}: Lamno {given['Lamno']} is not one of the group's "
                          f"{len(group['laminates'])} laminates")
    return given


def element_template(dt, values, width):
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


def _group(mesh, number, group, nnodes):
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
    lines = _material_lines(where, dt, group.get("material", {}))
    name = group["cells"]
    if not isinstance(name, str):
        raise ConfigError(f"{where}: cells must be the name of a cell set or a cell type")
    blocks = cells_of(mesh, name)
    if blocks is None:
        raise ConfigError(f"{where}: the mesh has no cell set or cell type \"{name}\"")
    if not blocks:
        raise ConfigError(f"{where}: the cell set \"{name}\" has no cells")
    for cell_type, _ in blocks:
        if cell_type not in dt.cells:
            raise ConfigError(f"{where}: type {code} takes {' and '.join(dt.takes())} cells, "
                              f"\"{name}\" has {cell_type} cells")
    npar[1] = sum(len(conn) for _, conn in blocks)
    if "section" in dt.extra:  # the beam: one section, its material count in npar[4]
        lines += _section_lines(where, group)
        npar[4] = 1
    if "laminates" in dt.extra:
        laminate_lines, npar[3] = _laminate_lines(where, group)
        lines += laminate_lines
    if "variant" in dt.extra:
        variant = group.get("variant")
        if variant not in (0, 1, 2) or isinstance(variant, bool):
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


def _node_set(mesh, where, entry):
    name = entry.get("nodes")
    if not isinstance(name, str):
        raise ConfigError(f"{where}: needs \"nodes\", the name of a set of the mesh")
    nodes = nodes_of(mesh, name)
    if nodes is None:
        raise ConfigError(f"{where}: the mesh has no set \"{name}\"")
    if not len(nodes):
        raise ConfigError(f"{where}: the set \"{name}\" has no nodes")
    return nodes


def _codes(mesh, cfg):
    codes = np.zeros((len(mesh.points), 6), dtype=np.int64)
    for k, entry in enumerate(cfg.get("fix", [])):
        where = f"fix {k + 1}"
        entry = _table(where, "fix", entry)
        _keys(where, entry, {"nodes", "codes"})
        nodes = _node_set(mesh, where, entry)
        if "codes" not in entry:
            raise ConfigError(f"{where}: needs \"codes\", six boundary codes dx dy dz rx ry rz")
        given = np.array(_numbers(where, "codes", entry["codes"], 6, integer=True))
        # A later entry's codes replace the earlier ones where they are not 0.
        rows = codes[nodes]
        codes[nodes] = np.where(given != 0, given, rows)
    return codes


def _loads(mesh, cfg, ndyn):
    entries = cfg.get("load", [])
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
        nodes = _node_set(mesh, where, entry)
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


def _modal(cfg, ndyn):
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


def plan(mesh, cfg):
    _keys("config", cfg, _TOP_KEYS)
    title = cfg.get("title", "")
    if not isinstance(title, str) or len(title) > TITLE_COLUMNS or not title.isascii() or \
            not title.isprintable():
        raise ConfigError(f"config: title must be text of at most {TITLE_COLUMNS} printable "
                          f"ASCII characters")
    ndyn = _number("config", "ndyn", cfg.get("ndyn", 0), integer=True)
    grav = _number("config", "grav", cfg.get("grav", 386.4))
    if not 1e-10 < grav < np.finfo(np.float32).max:
        raise ConfigError("config: grav must be greater than 1e-10 (and a single-precision "
                          "number)")
    groups = cfg.get("group", [])
    if not isinstance(groups, list) or not groups:
        raise ConfigError("config: needs at least one [[group]]")
    nnodes = len(mesh.points)
    if not np.isfinite(np.asarray(mesh.points, dtype=np.float32)).all():
        raise ConfigError("mesh: it has coordinates that are not finite single-precision numbers")
    points = np.zeros((nnodes, 3))
    points[:, :mesh.points.shape[1]] = mesh.points
    group_plans = [_group(mesh, k + 1, g, nnodes) for k, g in enumerate(groups)]
    codes = _codes(mesh, cfg)
    nlcase, load_lines = _loads(mesh, cfg, ndyn)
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


def _blocks(template, rows):
    """rows (a 2-D array, ints or objects) through template, one card per row."""
    for start in range(0, len(rows), _ROWS_PER_BLOCK):
        block = rows[start:start + _ROWS_PER_BLOCK]
        yield (template * len(block)) % tuple(block.ravel().tolist())


def _node_lines(points, codes):
    rows = np.empty((len(points), 10), dtype=object)
    rows[:, 0] = np.arange(1, len(points) + 1)
    rows[:, 1:7] = codes
    rows[:, 7:] = fields.reals(points)
    card = "%d %d %d %d %d %d %d %s %s %s 0 0"
    # The first card also carries the coordinate system (Cartesian) and an unused field.
    yield from _blocks(card + " 0 0\n", rows[:1])
    yield from _blocks(card + "\n", rows[1:])


def _element_lines(group):
    first = 1
    for columns in group.blocks:
        rows = columns
        if group.numbered:
            numbers = np.arange(first, first + len(columns), dtype=np.int64)[:, None]
            rows = np.hstack([numbers, columns])
        first += len(columns)
        yield from _blocks(group.template + "\n", rows)


def write(plan, out):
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


def main(argv=None):
    parser = argparse.ArgumentParser(
        prog="zembdeck", description="Writes a free-format deck from a mesh that meshio reads.")
    parser.add_argument("mesh", help="the mesh (any format meshio reads)")
    parser.add_argument("-o", dest="deck", required=True, help="the deck to write")
    parser.add_argument("--config", required=True, help="the TOML config")
    parser.add_argument("--version", action="version", version=f"zembdeck {__version__}")
    args = parser.parse_args(argv)
    try:
        with open(args.config, "rb") as f:
            cfg = tomllib.load(f)
    except (OSError, tomllib.TOMLDecodeError) as e:
        return _fail(f"{args.config}: {e}")
    mesh, problem = read_mesh(args.mesh)
    if mesh is None:
        return _fail(f"{args.mesh}: cannot be read as a mesh: {problem}")
    try:
        p = plan(mesh, cfg)
    except ConfigError as e:
        return _fail(f"{args.config}: {e}")
    temporary = args.deck + ".part"
    try:
        with open(temporary, "w", encoding="ascii", newline="\n") as out:
            write(p, out)
        os.replace(temporary, args.deck)
    except OSError as e:
        if os.path.exists(temporary):
            os.remove(temporary)
        return _fail(f"{args.deck}: cannot be written: {e}")
    nele = sum(g.nele() for g in p.groups)
    print(f"{args.deck}: {len(p.points)} nodes, {nele} elements in {len(p.groups)} groups, "
          f"{len(p.load_lines)} nodal loads in {p.nlcase} load cases")
    return 0


def read_mesh(path):
    """(mesh, None) or (None, what went wrong). meshio prints the complaints of each format it
    tries on standard output and ends the process when none fits; both are kept in here."""
    said = io.StringIO()
    try:
        with contextlib.redirect_stdout(said), contextlib.redirect_stderr(said):
            return meshio.read(path), None
    except (Exception, SystemExit) as e:  # meshio's readers raise many kinds, and exit
        text = " ".join(said.getvalue().split())
        return None, " ".join([text] + ([str(e)] if not isinstance(e, SystemExit) else [])).strip()


def _fail(message):
    print(f"zembdeck: {message}", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
