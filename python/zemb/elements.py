"""What the deck holds for each element type that a mesh can feed: which cells it takes and how
their corners fill its node fields, its material cards, its element card and its factor cards.

Material cards are fixed-column cards also in a free-format deck; each is described by its
descriptor items (width, kind, field name) in card order, where the names are those of the
material card tables. A field named "-" is written blank (read and not used by the translator);
"mat" is the material number. The density pair wt/ro goes through the translator's density
rule, so one of the two is given and the other written as 0.
"""
from dataclasses import dataclass, field
from typing import Optional

import numpy as np

from . import element_table

# Corner columns of a cell, by meshio cell type: a triangle repeats its last corner, a 4-node
# tetrahedron leaves the mid-side node fields of a 10-node type 0.
#
# The node fields n1 to n10 of a 10-node tetrahedron (types 9, 38, 48) are taken in meshio's
# order, which is VTK's quadratic tetrahedron: the corners 1 to 4, then the mid-side nodes of
# the edges 1-2, 2-3, 1-3, 1-4, 2-4, 3-4 (gmsh's own order has the last two swapped; meshio
# reorders them when it reads a .msh file). The translator stores the fields as given, and
# zemb.read and zembdump --vtk read them back in this order.
LINE = {"line": [0, 1]}
FACE = {"triangle": [0, 1, 2, 2], "quad": [0, 1, 2, 3]}
TETRA = {"tetra": [0, 1, 2, 3] + [None] * 6, "tetra10": list(range(10))}
HEXA = {"hexahedron": list(range(8))}
VERTEX = {"vertex": [0]}
_CELLS = {"line": LINE, "area": FACE, "brick": HEXA, "tetra": TETRA, "boundary": VERTEX}


def node_columns(cell_type, corners, conn):
    """The node fields of the elements (1-based node numbers, 0 where a field has no node)."""
    cols = corners[cell_type]
    out = np.zeros((len(conn), len(cols)), dtype=np.int64)
    for k, c in enumerate(cols):
        if c is not None:
            out[:, k] = conn[:, c] + 1
    return out


# Fields that zembdeck fills itself: the material number and the temperature row count.
_COUNTS = ("-", "mat", "ntc")


@dataclass(frozen=True)
class Card:
    """A fixed-column card: (width, kind, name) items, kind "i" integer, "f" real, "x" skipped,
    "a" text."""
    items: tuple

    def names(self):
        """The names of the fields that the config gives."""
        return [name for _, kind, name in self.items if kind in "if" and name not in _COUNTS]


def card(*items):
    """A Card of the (width, kind, name) items given."""
    return Card(tuple(items))


def f10(*names):
    """Real fields of ten columns, one for each name."""
    return tuple((10, "f", n) for n in names)


@dataclass(frozen=True)
class Rows:
    """A material's temperature table: a count on its first card, then cards per row."""
    cards: tuple

    def names(self):
        """The names of the fields of one row that the config gives."""
        return [n for c in self.cards for n in c.names()]


@dataclass(frozen=True)
class DeckType:
    """What zembdeck writes for an element type: the cells it takes, its cards and fields."""
    code: int
    element: tuple  # element card tokens, see deck.element_template
    material: tuple = ()  # cards of one material set; empty: the type has none
    rows: Optional[Rows] = None  # temperature rows of the material
    factor_cards: int = 0
    factor_fields: int = 4  # "*4f10" cards, or 5 for the "5f10" load-case cards
    element_fields: dict = field(default_factory=dict)  # name -> required
    extra: tuple = ()  # further group keys: "section", "laminates", "variant"

    def material_names(self):
        """The names of the material fields that the config gives."""
        return [n for c in self.material for n in c.names()]

    @property
    def cells(self):
        """meshio cell type -> corner columns, by the figure the translator's table gives."""
        return _CELLS[element_table.ROWS[self.code].shape]

    def takes(self):
        """The meshio cell types that the element type takes."""
        return sorted(self.cells)


_DENSITY = ("wt", "ro")

# Element card tokens: "#" the element number, "n" the node fields in order, "m" the material
# number (1), "-f"/"-i" a field read and not used (written 0), "f:Name"/"i:Name" a field taken
# from the group's element table, "/" the start of the element's next line.
_BRICK_CARD = ("#", "n", "i:Iorder", "m", "-f", "-i", "-i", "-i", "-i", "-f", "-f", "f:Tref")
_TETRA_CARD = ("#", "n", "i:Iorder", "m", "-f", "-i", "-i", "-i", "-i", "f:Tref")
_THERMAL_HEAD = ("-f", "-f", "-f", "m", "-i", "-f", "i:RSint", "i:Tint", "/")
_SOLID_MAT = card((5, "i", "mat"), *f10("EE", "Mu", "Wden", "Alpha", "Gn"))
_MEMBRANE_MAT = card((5, "i", "mat"), (5, "i", "ntc"), *f10("wt", "ro", "Wang"))
_MEMBRANE_ROWS = Rows((card(*f10("temp", "En", "Es", "Et", "Muns", "Munt", "Must", "Gns")),
                       card(*f10("Alphan", "Alphas", "Alphat"))))
_THERMAL_MAT = card((5, "i", "mat"), (5, "i", "ntc"), *f10("wt", "ro", "Sboltz", "ATconv"))
_THERMAL_ROWS = Rows((card(*f10("temp", "Ei", "Ej", "Ek")), card(*f10("Cp"))))
_COMPOSITE_C = (5, "i", "mat"), (5, "x", "-"), *f10(*(f"C[{k}]" for k in range(6)))


def _types():
    membrane = dict(element=("#", "n", "m", "f:Tref", "f:Presij", "-f", "-f", "f:Thick"),
                    material=(_MEMBRANE_MAT,), rows=_MEMBRANE_ROWS, factor_cards=4,
                    factor_fields=5,
                    element_fields={"Tref": False, "Presij": False, "Thick": True})
    composite = dict(factor_cards=5, extra=("laminates",),
                     element=("#", "n", "i:Lamno", "f:Angle", "f:Dtcur", "f:Press", "f:Tref",
                              "i:Ncode"),
                     element_fields={"Lamno": True, "Angle": False, "Dtcur": False,
                                     "Press": False, "Tref": False, "Ncode": False})
    thermal_tetra = dict(element=_THERMAL_HEAD + ("-i",) * 5 + ("/", "n"),
                         material=(_THERMAL_MAT,), rows=_THERMAL_ROWS, factor_cards=3,
                         element_fields={"RSint": False, "Tint": False})
    thermal_brick = dict(element=_THERMAL_HEAD + ("f:Tconv", "f:Cconv", "f:Trad", "f:Crad",
                                                  "f:HTgen", "i:BCface", "/", "n"),
                         material=(_THERMAL_MAT,), rows=_THERMAL_ROWS, factor_cards=3,
                         element_fields={k: False for k in ("RSint", "Tint", "Tconv", "Cconv",
                                                            "Trad", "Crad", "HTgen", "BCface")})
    types = [
        DeckType(1, ("#", "n", "m", "f:Tref"),
                 material=(card((5, "i", "mat"), *f10("E", "Alpha", "ro", "Area", "wt")),),
                 factor_cards=4, element_fields={"Tref": False}),
        DeckType(2, ("#i", "n", "i:k", "m", "1", "-i", "-i", "-i", "-i", "-i", "-i", "-i", "0"),
                 material=(card((5, "i", "mat"), *f10("E", "GN", "ro", "wt"),
                                *((8, "f", n) for n in ("Alpha1", "Alpha2", "Alpha3", "Tref"))),),
                 factor_cards=3, element_fields={"k": True}, extra=("section",)),
        DeckType(3, **membrane),
        DeckType(4, **membrane, extra=("variant",)),
        DeckType(5, _BRICK_CARD, material=(_SOLID_MAT,), factor_cards=5,
                 element_fields={"Iorder": False, "Tref": False}),
        DeckType(6, ("#", "n", "0", "m", "-f", "f:Thick", "f:Press", "f:TM", "f:TG"),
                 material=(card((5, "x", "-"), (5, "i", "mat"),
                                *f10("Ctwm", "wt", "ro", "Alpha1", "Alpha2", "-")),
                           card(*f10("C11", "C12", "C1s", "C22", "C2s", "G"))),
                 factor_cards=5,
                 element_fields={"Thick": True, "Press": False, "TM": False, "TG": False}),
        DeckType(7, ("n", "0", "0", "0", "0", "i:Tcode", "i:Rcode", "-f", "f:SD", "f:SR",
                     "f:Trace"),
                 factor_cards=1,
                 element_fields={"Tcode": True, "Rcode": True, "SD": False, "SR": False,
                                 "Trace": False}),
        DeckType(9, _TETRA_CARD, material=(_SOLID_MAT,), factor_cards=5,
                 element_fields={"Iorder": False, "Tref": False}),
        DeckType(15, material=(card(*_COMPOSITE_C), card(*f10("C[6]", "C[7]")),
                               card(*f10(*(f"Alpha[{k}]" for k in range(7))))), **composite),
        DeckType(16, material=(card(*_COMPOSITE_C), card(*f10("C[6]", "C[7]", "C[8]", "C[9]")),
                               card(*f10(*(f"Alpha[{k}]" for k in range(7)))),
                               card(*f10("Alpha[7]", "Alpha[8]"))), **composite),
        DeckType(38, **thermal_tetra),
        DeckType(48, **thermal_tetra),
        DeckType(39, **thermal_brick),
        DeckType(49, **thermal_brick),
    ]
    return {t.code: t for t in types}


DECK_TYPES = _types()

# The beam's section card "I5 *6f10 *2f5 *2f10 A2": Z2 and Z3 go to the wide columns, which the
# flag "A " in columns 96-97 selects, so that they get ten columns like the other values.
SECTION = card((5, "i", "mat"), *f10("A1", "S2", "S3", "T1", "I2", "I3"), (5, "x", "-"),
               (5, "x", "-"), *f10("Z2", "Z3"), (2, "a", "A "))
LAMINATE = card((5, "i", "mat"), (5, "i", "nlay"), (5, "i", "ncore"))
PLY = card((5, "x", "-"), (5, "f", "matid"), *f10("thick", "theta"))
