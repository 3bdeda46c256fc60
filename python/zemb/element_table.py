"""The translator's element type table in its text form (element_types.txt, the translator's
src/elements/element_types.txt, installed beside this module): one type a line with its code,
factor record, arrays, node numbers per element, the figure its corners make, its element
record and its name. What the package knows of a type beyond how it reads or writes it comes
from here."""
from dataclasses import dataclass
from pathlib import Path

TABLE = Path(__file__).with_name("element_types.txt")


@dataclass(frozen=True)
class Row:
    """One type as the translator's table gives it."""
    code: int
    thermal: bool  # carries the thermal factor record
    narray: int
    numnode: int
    shape: str  # "none", "line", "area", "brick", "tetra", "boundary"
    record: str  # the element record's name in records.def, "" for none
    name: str


def _rows():
    rows = {}
    for line in TABLE.read_text().splitlines():
        if not line or line.startswith("#"):
            continue
        code, factor, narray, numnode, shape, record, name = line.split(" ", 6)
        rows[int(code)] = Row(int(code), factor == "thermal", int(narray), int(numnode), shape,
                              "" if record == "-" else record, name)
    return rows


ROWS = _rows()
