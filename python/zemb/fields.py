"""Numbers as the deck's card readers take them back.

Every real of the deck is held as a 32-bit real by the translator, so a value is first rounded
to single precision and then written in the fewest characters that read back as that same
single-precision value: free-field values without a width limit, fixed-column values right
aligned in their columns, refused when no text of that width reads back exactly. A value that
single precision cannot hold (beyond its largest number, or not a number at all) is refused,
and so is an integer that the card or the model's record cannot hold.
"""
from typing import Any, List, Tuple

import numpy as np

# The integers that the free-field readers and the free-format scans hold: 32-bit signed.
INT32 = (-2 ** 31, 2 ** 31 - 1)


class FieldError(ValueError):
    """A value that no text of its field reads back as; the message says why."""


def shown(value: Any) -> str:
    """value as a message quotes it: an integer of hundreds of digits by its length."""
    if isinstance(value, int) and not isinstance(value, bool) and abs(value) >= 10 ** 20:
        digits = int(value.bit_length() * 0.30103) + 1
        return f"an integer of about {digits} digits"
    return repr(value)


def single(value: Any) -> np.float32:
    """value rounded to single precision; FieldError when it is not a finite number there."""
    try:
        with np.errstate(over="ignore", invalid="ignore"):
            v = np.float32(float(value))
    except (OverflowError, TypeError, ValueError):
        v = np.float32(np.inf)
    if not np.isfinite(v):
        raise FieldError(f"{shown(value)} is not a finite single-precision number")
    return v


def integer(value: Any, bounds: Tuple[int, int] = INT32) -> int:
    """value as an integer of the field, within bounds (low, high), else FieldError."""
    if isinstance(value, bool) or not isinstance(value, (int, np.integer)):
        raise FieldError(f"{shown(value)} is not an integer")
    low, high = bounds
    if not low <= int(value) <= high:
        raise FieldError(f"{shown(value)} is outside the field's integers ({low} to {high})")
    return int(value)


def _candidates(v: np.float32) -> List[str]:
    """Texts of the single-precision value v that read back as v, in the order of preference:
    the shorter of the positional and the exponent form (the positional one on a tie), then the
    same without the zero before the point, which neither reader needs."""
    positional = np.format_float_positional(v, unique=True, trim="-")
    mantissa, _, exponent = np.format_float_scientific(v, unique=True, trim="-").partition("e")
    scientific = f"{mantissa}E{int(exponent)}"
    texts = sorted([positional, scientific], key=len)
    for t in list(texts):
        if t.startswith("0."):
            texts.append(t[1:])
        elif t.startswith("-0."):
            texts.append("-" + t[2:])
    return [t for t in texts if np.float32(float(t)) == v]


def real(value: Any) -> str:
    """The shortest text of value as a single-precision real."""
    return _candidates(single(value))[0]


def fixed_real(value: Any, width: int) -> str:
    """value right-aligned in a real field of width columns."""
    v = single(value)
    for text in _candidates(v):
        if len(text) <= width:
            return text.rjust(width)
    raise FieldError(f"{shown(value)} cannot be written in the {width} columns of its field")


def fixed_int(value: Any, width: int, bounds: Tuple[int, int] = INT32) -> str:
    """value right-aligned in an integer field of width columns (and within bounds)."""
    text = str(integer(value, bounds))
    if len(text) > width:
        raise FieldError(f"{shown(value)} cannot be written in the {width} columns of its field")
    return text.rjust(width)


def reals(values: Any) -> np.ndarray:
    """Shortest texts of an array of reals, as an array of str (vectorised)."""
    with np.errstate(over="ignore", invalid="ignore"):
        v = np.asarray(values, dtype=np.float32)
    if not np.isfinite(v).all():
        raise FieldError("the mesh has coordinates that are not finite single-precision numbers")
    return v.astype(str)
