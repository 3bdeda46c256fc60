"""Numbers as the deck's card readers take them back.

Every real of the deck is held as a 32-bit real by the translator, so a value is first rounded
to single precision and then written in the fewest characters that read back as that same
single-precision value: free-field values without a width limit, fixed-column values right
aligned in their columns, refused when no text of that width reads back exactly.
"""
import numpy as np


class FieldError(ValueError):
    pass


def single(value):
    v = np.float32(value)
    if not np.isfinite(v):
        raise FieldError(f"{value!r} is not a finite single-precision number")
    return v


def _candidates(v):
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


def real(value):
    """The shortest text of value as a single-precision real."""
    return _candidates(single(value))[0]


def fixed_real(value, width):
    """value right-aligned in a real field of width columns."""
    v = single(value)
    for text in _candidates(v):
        if len(text) <= width:
            return text.rjust(width)
    raise FieldError(f"{value!r} cannot be written in the {width} columns of its field")


def fixed_int(value, width):
    text = str(int(value))
    if len(text) > width:
        raise FieldError(f"{value!r} cannot be written in the {width} columns of its field")
    return text.rjust(width)


def reals(values):
    """Shortest texts of an array of reals, as an array of str (vectorised)."""
    v = np.asarray(values, dtype=np.float32)
    if not np.isfinite(v).all():
        raise FieldError("the mesh has coordinates that are not finite single-precision numbers")
    return v.astype(str)
