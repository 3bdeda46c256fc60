"""The model file's records as numpy dtypes, in both widths.

Every record is packed and little-endian. The records are described once, for the translator
and for this package alike, in records.def (the translator's src/model/records.def, installed
beside this module): a record per TWIN or ONE line, then one FIELD or ARRAY line per field with
its type in a long (32-bit) and in a short (16-bit) file. A twin is LONG_x and SHORT_x here, as
in the translator, and a record of one width is x; the field names are those of the
declarations, so that a field reads the same here as in zembdump.

Each record is a module attribute: a twin as its (long dtype, short dtype), a record of one
width as its dtype (``records.MAIN_HDR[0]``, ``records.FNODE``).
"""
import re
from pathlib import Path
from typing import Any

import numpy as np

DESCRIPTION = Path(__file__).with_name("records.def")

_TYPES = {
    "int8_t": "i1",
    "uint8_t": "u1",
    "int16_t": "<i2",
    "uint16_t": "<u2",
    "int32_t": "<i4",
    "float": "<f4",
    "fpoint3st": ("<f4", (3,)),
}

_RECORD = re.compile(r"^(TWIN|ONE)\((\w+),(?:\s*\w+,)?\s*(\d+)(?:,\s*(\d+))?\)\s*$")
_FIELD = re.compile(r'^\s*(FIELD|ARRAY)\((\w+),\s*(?:(\d+),\s*)?(\w+),\s*(\w+),\s*"[^"]*"\)\s*$')
_END = re.compile(r"^END\(\)\s*$")


def _dtype(fields, long_records, name, size):
    spec = []
    for field, count, long_type, short_type in fields:
        base = _TYPES[long_type if long_records else short_type]
        if count:
            base = (base, (count,)) if isinstance(base, str) else (base[0], (count, *base[1]))
        spec.append((field, base))
    dtype = np.dtype(spec)
    if dtype.itemsize != size:
        raise ValueError(f"{DESCRIPTION}: {name} is {dtype.itemsize} bytes, declared {size}")
    return dtype


def parse(text: str) -> dict:
    """Every record of a description: a twin's name to its (long, short) dtypes, a record of one
    width to its dtype."""
    records: dict = {}
    current = None
    for number, line in enumerate(text.splitlines(), 1):
        if not line.strip() or line.lstrip().startswith(("//", "#")):
            continue
        if m := _RECORD.match(line):
            current = (m[1], m[2], int(m[3]), int(m[4] or m[3]), [])
        elif (m := _FIELD.match(line)) and current:
            current[4].append((m[2], int(m[3] or 0), m[4], m[5]))
        elif _END.match(line) and current:
            kind, name, long_size, short_size, fields = current
            long = _dtype(fields, True, name, long_size)
            records[name] = long if kind == "ONE" else (
                long, _dtype(fields, False, "SHORT_" + name, short_size))
            current = None
        else:
            raise ValueError(f"{DESCRIPTION}:{number}: not a record description: {line!r}")
    return records


RECORDS = parse(DESCRIPTION.read_text())


def __getattr__(name: str) -> Any:
    try:
        return RECORDS[name]
    except KeyError:
        raise AttributeError(f"module {__name__!r} has no attribute {name!r}") from None


def catalogue():
    """Every record by the name of its declaration (LONG_x and SHORT_x for twins)."""
    out = {}
    for name, value in RECORDS.items():
        if isinstance(value, tuple):
            out["LONG_" + name], out["SHORT_" + name] = value
        else:
            out[name] = value
    return out
