"""The model file's records as numpy dtypes, in both widths.

Every record is packed and little-endian. A record with node numbers, counts or codes has a
long (32-bit) and a short (16-bit) twin with the same fields in the same order; the twins are
declared once here, with a width code per field:

    "N"  32-bit signed long, 16-bit unsigned short (node numbers, most counts)
    "S"  32-bit signed long, 16-bit signed short
    "h"  16-bit signed in both      "i"  32-bit signed in both
    "b"  8-bit signed in both       "B"  8-bit unsigned in both
    "f"  32-bit real                "P"  three 32-bit reals (x, y, z)

A field code may carry a count ("4f", "18S") for an array field. The names are those of the
translator's record declarations, so that a field reads the same here as in zembdump.
"""
import numpy as np

_WIDTHS = {
    "N": ("<i4", "<u2"),
    "S": ("<i4", "<i2"),
    "h": ("<i2", "<i2"),
    "i": ("<i4", "<i4"),
    "b": ("i1", "i1"),
    "B": ("u1", "u1"),
    "f": ("<f4", "<f4"),
    "P": (("<f4", (3,)), ("<f4", (3,))),
}


def _dtype(fields, long_records):
    spec = []
    for name, code in fields:
        count = int(code[:-1]) if len(code) > 1 else 0
        base = _WIDTHS[code[-1]][0 if long_records else 1]
        spec.append((name, (base, (count,)) if count else base))
    return np.dtype(spec)


def _twin(fields):
    """(long dtype, short dtype) of one record."""
    return _dtype(fields, True), _dtype(fields, False)


def _fields(text):
    """ "a b:f c:4h" -> [(a, N), (b, f), (c, 4h)]: a field without a code is a node number."""
    out = []
    for item in text.split():
        name, _, code = item.partition(":")
        out.append((name, code or "N"))
    return out


MAIN_HDR = _twin(_fields(
    "len:h version:h ghlen:S txtlen:S nsnodes nnodes ngroups:S nlcase:S nfmlc flaux:h dview:h "
    "nfreq:h flags:h ndyn:h nad:h keqb:S nrsc:S grav:f xref:P bcmask:h idmax:h lchoff:i runid:i "
    "ll:S"))
FGROUP_HDR = _twin(_fields(
    "type:S nele fixlen:S narray:S proplen:S numnode arrayoff propoff"))
ELFACTOR = _twin(_fields(
    "Xgrav:4f Ygrav:4f Zgrav:4f Therm:4f Press:4f flags:h npar:18S"))
TELFACTOR = _twin(_fields("Conv:4f Rad:4f Heat:4f flags:h npar:18S"))
SPECIAL_NODE = _twin(_fields("node dx dy dz rx ry rz"))
FNODE = _dtype(_fields("ptt:P bc:B flags:B temp:f"), True)
FARRAY_HDR = _twin(_fields("nitems nbytes:S"))
TY38_MAXIS = _twin(_fields("nc ni nj"))

# Array contents: one width only.
TY1_MAT = _dtype(_fields("E:f Alpha:f Wden:f Area:f"), True)
TY2_MAT = _dtype(_fields("E:f GN:f Wden:f Alpha1:f Alpha2:f Alpha3:f Tref:f"), True)
TY2_SECT = _dtype(_fields("A1:f S2:f S3:f T1:f I2:f I3:f Z2:f Z3:f"), True)
TY2_ENDFM = _dtype(_fields("fiptt:P miptt:P fjptt:P mjptt:P"), True)
TY2_STIL = _dtype(_fields("NCL:h STIL:8f"), True)
TY3_MAT = _dtype(_fields("ITC:h NTC:h Wden:f Wang:f"), True)
TY3_TEMP = _dtype(_fields(
    "temp:f En:f Es:f Et:f Muns:f Munt:f Must:f Gns:f Alphan:f Alphas:f Alphat:f"), True)
TY5_MAT = _dtype(_fields("EE:f Mu:f Wden:f Alpha:f Gn:f"), True)
TY5_SLOAD = _dtype(_fields("ltype:h iface:h value:f yref:f"), True)
TY6_MAT = _dtype(_fields(
    "Ctwm:f Wden:f Alpha1:f Alpha2:f C11:f C12:f C1s:f C22:f C2s:f G:f"), True)
TY14_MAT = _dtype(_fields("Stiff:f"), True)
TY15_MAT = _dtype(_fields("C:8f Alpha:7f"), True)
TY16_MAT = _dtype(_fields("C:10f Alpha:9f"), True)
TY15_LAMH = _dtype(_fields("offset:h nlay:h core:h"), True)
TY15_LAMREC = _dtype(_fields("matid:h thick:f theta:f"), True)
TY38_MAT = _dtype(_fields("ITC:h NTC:h Wden:f Sboltz:f ATconv:f"), True)
TY38_TEMP = _dtype(_fields("temp:f Ei:f Ej:f Ek:f Cp:f"), True)
TY40_TEMP = _dtype(_fields("temp:f En:f Es:f Et:f Cp:f"), True)
TY38_MCOL = _dtype(_fields("Tconv:f Cconv:f Trad:f Crad:f Hgen:f dum:f"), True)

# Element property records.
TY1_PROP = _twin(_fields("i j Matid:h Tref:f"))
TY2_PROP = _twin(_fields(
    "i j k Matid:h Areaid:h ilc:4h irel:b jrel:b idptt:P jdptt:P"))
TY3_PROP = _twin(_fields("i j k l Matid:h Thick:f Wang:f Tref:f Presij:f"))
TY5_PROP = _twin(_fields("n1 n2 n3 n4 n5 n6 n7 n8 Matid:h Sload:4h Iorder:h Tref:f"))
TY6_PROP = _twin(_fields("i j k l o Matid:h Thick:f Press:f TM:f TG:f"))
TY7_PROP = _twin(_fields("np i j k l Tcode:b Rcode:b SD:f SR:f Trace:f"))
TY9_PROP = _twin(_fields(
    "n1 n2 n3 n4 n5 n6 n7 n8 n9 n10 Matid:h Sload:4h Iorder:h Tref:f"))
TY13_PROP = _twin(_fields("pri sec nb nn:h"))
TY14_PROP = _twin(_fields("i j Matid:h Stiff:f Icode:h"))
TY15_PROP = _twin(_fields(
    "i j k l Ncode:S Lamno:S Angle:f Press:f Dtcur:f Tref:f"))
TY35_PROP = _twin(_fields("np Temp:f Trace:f"))
TY38_PROP = _twin(_fields(
    "n1 n2 n3 n4 n5 n6 n7 n8 n9 n10 Matid:h Maxis:h RSint:h Tint:h BCface:5h"))
TY39_PROP = _twin(_fields(
    "n1 n2 n3 n4 n5 n6 n7 n8 Matid:h Maxis:h RSint:h Tint:h BCface:h Tconv:f Cconv:f "
    "Trad:f Crad:f HTgen:f"))
TY40_PROP = _twin(_fields(
    "i j k l Matid:h BCface:h Tconv:f Cconv:f Trad:f Crad:f HTgen:f Thick:f"))

# Load section.
FLCASE = _twin(_fields("offset number elm:4f flags:S"))
LCFM = _twin(_fields("node fvec:P mvec:P"))
AUX_CENTRIF = _twin(_fields("len:S id:S lcase:S axis:S rpm:f ptt:P"))
AUX_MODE = _twin(_fields(
    "len:S id:S IFPR:S IFSS:S NITER:S NFO:S NSF:S NORTH:S RTOL:f COFQ:f SHIFT:f"))
AUX_END = _dtype(_fields("len:i id:i"), True)


def catalogue():
    """Every record by the name of its declaration (LONG_x and SHORT_x for twins)."""
    out = {}
    for name, value in globals().items():
        if not name.isupper() or name.startswith("_"):
            continue
        if isinstance(value, tuple):
            out["LONG_" + name], out["SHORT_" + name] = value
        elif isinstance(value, np.dtype):
            out[name] = value
    return out
