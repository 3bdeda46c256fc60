#!/usr/bin/env python3
"""Reads a benchmark brick deck card by card, independently of the translator, and checks that
it is a complete, clean deck: every card in its place and in its format, every free-field token
a well-formed number of the kind its field takes, no record running on to the next line (which
would only earn a warning), node numbers of elements and loads inside the model, and nothing
after the reference point card.

    bench/check_deck.py DECK      prints the counts, exit status 1 with the line on a fault

Only what the benchmark decks use is known here: one or more groups of 8-node bricks (type 5),
NDYN 0, no centrifugal card (a key letter fails the integer check).
"""
import re
import sys

INT = re.compile(r"[+-]?\d+\Z")
REAL = re.compile(r"[+-]?(\d+\.?\d*|\.\d+)([EeDd][+-]?\d+)?\Z")


class DeckError(Exception):
    pass


class Deck:
    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        if data and not data.endswith(b"\n"):
            raise DeckError("the last line has no line feed")
        self.lines = data.decode("ascii").split("\n")[:-1]
        self.pos = 0

    def card(self, what):
        if self.pos >= len(self.lines):
            raise DeckError(f"deck ends where the {what} should be")
        line = self.lines[self.pos]
        self.pos += 1
        if len(line) > 253:
            raise DeckError(f"line {self.pos}: longer than one card")
        if "\r" in line or "\t" in line:
            raise DeckError(f"line {self.pos}: carriage return or tab")
        return line

    def fail(self, text):
        raise DeckError(f"line {self.pos}: {text}")


def tokens(line):
    return [t for t in re.split(r"[ ,]+", line) if t]


def free_fields(deck, line, kinds, what):
    """kinds: a string of 'i' (integer field) and 'r' (real field), in card order."""
    toks = tokens(line)
    if len(toks) < len(kinds):
        deck.fail(f"{what} has {len(toks)} fields, needs {len(kinds)} on its line")
    values = []
    for k, (tok, kind) in enumerate(zip(toks, kinds)):
        if not (INT if kind == "i" else REAL).match(tok):
            deck.fail(f"{what} field {k + 1} {tok!r} is not a clean {'integer' if kind == 'i' else 'real'}")
        values.append(int(tok) if kind == "i" else float(tok.replace("D", "E").replace("d", "e")))
    return values


def fixed_fields(deck, line, widths_kinds, what):
    """widths_kinds: (width, kind) pairs; kind 'i' integer, 'r' real, 'x' skipped (must be blank)."""
    values, col = [], 0
    for k, (width, kind) in enumerate(widths_kinds):
        text = line[col:col + width]
        col += width
        s = text.strip()
        if kind == "x":
            if s:
                deck.fail(f"{what}: columns {col - width + 1}-{col} should be blank")
            continue
        if s and not (INT if kind == "i" else REAL).match(s):
            deck.fail(f"{what} field {k + 1} {text!r} is not a clean {'integer' if kind == 'i' else 'real'}")
        if kind == "i" and s and text.rstrip() != text:
            deck.fail(f"{what} field {k + 1} {text!r} is not right-aligned")
        values.append((int(s) if kind == "i" else float(s)) if s else 0)
    if line[col:].strip():
        deck.fail(f"{what}: text beyond column {col}")
    return values


def check(path):
    deck = Deck(path)
    title = deck.card("title")
    if len(title) > 72:
        deck.fail("title longer than 72 columns")
    master = deck.card("master control card")
    free = "," in master[:80]
    if free:
        toks = tokens(master[:80])
        if len(toks) != 18 or not all(INT.match(t) for t in toks[:17]) or not REAL.match(toks[17]):
            deck.fail("free master card is not 17 integers and a real")
        m = [int(t) for t in toks[:17]] + [float(toks[17])]
    else:
        m = fixed_fields(deck, master, [(5, "i")] * 4 + [(3, "i"), (2, "i")] + [(5, "i")] * 4 +
                         [(2, "x")] + [(1, "i")] * 3 + [(5, "i")] * 4 + [(10, "r")], "master card")
        if m[0] > 32767:
            deck.fail("more nodes than a short-record file holds")
    numnp, ngroup, ll, ndyn = m[0], m[1], m[2], m[5]
    if ndyn != 0:
        deck.fail("only NDYN 0 decks are known here")

    for n in range(numnp):
        line = deck.card("nodal card")
        free_fields(deck, line, "iiiiiiirrrir" + ("ii" if n == 0 else ""), "nodal card")

    elements = 0
    for g in range(ngroup):
        line = deck.card("group control card")
        if free:
            toks = tokens(line[:80])
            if len(toks) != 18 or not all(INT.match(t) for t in toks):
                deck.fail("free group card is not 18 integers")
            npar = [int(t) for t in toks]
        else:
            npar = fixed_fields(deck, line, [(5, "i")] * 18, "group card")
        if npar[0] != 5:
            deck.fail("only brick groups (type 5) are known here")
        nele, nmat, nface = npar[1], npar[2], npar[3]
        if not free and nele > 65535:
            deck.fail("more elements than a short-record file holds")
        for _ in range(nmat):
            fixed_fields(deck, deck.card("material card"), [(5, "i")] + [(10, "r")] * 5, "material card")
        for _ in range(nface):
            fixed_fields(deck, deck.card("face load card"), [(5, "i"), (5, "i"), (10, "r"), (10, "r"), (5, "i")],
                         "face load card")
        for _ in range(5):
            fixed_fields(deck, deck.card("factor card"), [(10, "r")] * 4, "factor card")
        for _ in range(nele):
            v = free_fields(deck, deck.card("brick card"), "r" + "i" * 10 + "r" + "i" * 4 + "rrr", "brick card")
            nodes = v[1:9]
            if any(not 1 <= n <= numnp for n in nodes) or len(set(nodes)) != 8:
                deck.fail("brick nodes outside the model or repeated")
            if not 1 <= v[10] <= nmat:
                deck.fail("brick material outside the group's materials")
        elements += nele

    loads = 0
    first = True
    while True:
        line = deck.card("load card")
        if free:
            toks = tokens(line[:80])
            node = int(toks[0]) if toks and INT.match(toks[0]) else 0
            lc = int(toks[1]) if len(toks) > 1 else 0
            if len(toks) not in (1, 2, 8) or not all(REAL.match(t) for t in toks[2:]):
                deck.fail("free load card is not node, load case and six reals")
        else:
            v = fixed_fields(deck, line, [(5, "i"), (5, "i")] + [(10, "r")] * 6, "load card")
            node, lc = v[0], v[1]
        first = False
        if node == 0 and 0 <= lc <= ll:
            break
        if not 1 <= node <= numnp or not 1 <= lc <= ll:
            deck.fail("load card with a node or load case out of range (it would be ignored)")
        loads += 1
    for _ in range(ll):
        fixed_fields(deck, deck.card("load case factor card"), [(10, "r")] * 4, "load case factor card")
    fixed_fields(deck, deck.card("reference point card"), [(10, "r")] * 3, "reference point card")
    if deck.pos != len(deck.lines):
        deck.fail("lines after the reference point card")
    return dict(form="long" if free else "short", nodes=numnp, elements=elements, loads=loads,
                lines=len(deck.lines))


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        counts = check(sys.argv[1])
    except DeckError as e:
        print(f"{sys.argv[1]}: {e}", file=sys.stderr)
        return 1
    print(" ".join(f"{k}={v}" for k, v in counts.items()))
    return 0


if __name__ == "__main__":
    sys.exit(main())
