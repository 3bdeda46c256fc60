"""A picture of a model file: ``python3 -m zemb.show MODEL -o PICTURE`` (installed as zembshow).

The outer faces of the solids and the plane and shell elements are filled, line elements drawn
as lines and boundary elements as dots, coloured by group with a legend; fixed nodes are marked,
the nodal loads of the first load case drawn as arrows. The view is isometric unless asked
otherwise; the title and the counts are the caption. PNG or SVG, by the picture's extension.

Only the faces that one solid element alone has are drawn, far ones first, each projected by
numpy onto the picture's plane: a model of a million nodes has some 60 000 of them.
"""
import argparse
import os
import sys
from typing import Any, Optional, Sequence

import numpy as np

from ._version import __version__
from .model import ELEMENT_TYPES, Model, ModelError, read_model, to_mesh

VIEWS = ("x", "y", "z", "iso")

# Faces of the solid cells, in meshio's (VTK's) corner order.
_SOLID_FACES = {
    "hexahedron": [[0, 3, 2, 1], [4, 5, 6, 7], [0, 1, 5, 4], [1, 2, 6, 5], [2, 3, 7, 6],
                   [3, 0, 4, 7]],
    "tetra": [[0, 2, 1, -1], [0, 1, 3, -1], [1, 2, 3, -1], [0, 3, 2, -1]],
}
_SOLID_FACES["tetra10"] = _SOLID_FACES["tetra"]
_FACE_CELLS = ("triangle", "quad")

# The colour of a group: the matplotlib "tab10" cycle, then "tab20b" for more groups.
_PALETTE = ["#1f77b4", "#ff7f0e", "#2ca02c", "#d62728", "#9467bd", "#8c564b", "#e377c2",
            "#7f7f7f", "#bcbd22", "#17becf", "#393b79", "#637939", "#8c6d31", "#843c39",
            "#7b4173", "#5254a3", "#8ca252", "#bd9e39", "#ad494a", "#a55194"]


def group_colour(number: int) -> str:
    """The colour (``#rrggbb``) that the picture gives group ``number`` (from 1)."""
    return _PALETTE[(number - 1) % len(_PALETTE)]


def view_axes(view: str) -> np.ndarray:
    """Rows: the picture's right, up and towards-the-viewer directions in model coordinates."""
    toward, up = {"x": ((1, 0, 0), (0, 0, 1)), "y": ((0, -1, 0), (0, 0, 1)),
                  "z": ((0, 0, 1), (0, 1, 0)), "iso": ((1, 1, 1), (0, 0, 1))}[view]
    d = np.array(toward, dtype=float)
    d /= np.linalg.norm(d)
    right = np.cross(np.array(up, dtype=float), d)
    right /= np.linalg.norm(right)
    return np.array([right, np.cross(d, right), d])


def _outer_faces(blocks, points):
    """(faces as 4 corners with -1 for a triangle's fourth, their groups, the centres of their
    cells) of the solid cells: the faces that one cell alone has."""
    faces, groups, owners, centres = [], [], [], []
    # Point numbers of 32 bits where they fit, to halve the memory that the sorting takes.
    fits = all(conn.size == 0 or int(conn.max()) < 2**31 for _, conn, _ in blocks)
    index = np.int32 if fits else np.int64
    first = 0
    for cell_type, conn, group in blocks:
        corners = 4 if cell_type.startswith("tetra") else 8
        centres.append(points[conn[:, :corners]].mean(axis=1))
        cells = np.arange(first, first + len(conn), dtype=index)
        first += len(conn)
        for face in _SOLID_FACES[cell_type]:
            cols = [conn[:, k] if k >= 0 else np.full(len(conn), -1) for k in face]
            faces.append(np.stack(cols, axis=1).astype(index))
            groups.append(group)
            owners.append(cells)
    if not faces:
        return np.zeros((0, 4), dtype=np.int64), np.zeros(0, dtype=np.int64), np.zeros((0, 3))
    faces_all = np.concatenate(faces)
    del faces
    groups_all = np.concatenate(groups)
    owners_all = np.concatenate(owners)
    key = np.sort(faces_all, axis=1)
    order = np.lexsort(key.T[::-1])
    key = key[order]
    same = (key[1:] == key[:-1]).all(axis=1)
    single = np.ones(len(key), dtype=bool)
    single[1:] &= ~same
    single[:-1] &= ~same
    kept = order[single]
    return (faces_all[kept].astype(np.int64), groups_all[kept],
            np.concatenate(centres)[owners_all[kept]])


def _normals(points, faces):
    """A normal of each face of four corners (a triangle's fourth repeating its third)."""
    return np.cross(points[faces[:, 2]] - points[faces[:, 0]],
                    points[faces[:, 3]] - points[faces[:, 1]])


def _front_faces(points, faces, centres, toward):
    """Which outer faces of the solids face the viewer: their normal, turned away from their
    cell's centre, points towards the viewer. The others are hidden behind them."""
    normal = _normals(points, faces)
    outward = np.sign(np.einsum("ij,ij->i", normal, points[faces].mean(axis=1) - centres))
    return (normal @ toward) * outward > 0


def _cell_blocks(mesh):
    for k, block in enumerate(mesh.cells):
        yield block.type, np.asarray(block.data, dtype=np.int64), \
            np.asarray(mesh.cell_data["group"][k], dtype=np.int64)


# Boundary-code bits: 32 dx, 16 dy, 8 dz, 4 rx, 2 ry, 1 rz.
_TRANSLATIONS, _ROTATIONS = 32 | 16 | 8, 4 | 2 | 1


def _fixed_nodes(bc, faces, blocks):
    """The fixed nodes in sight: held in a translation, or only in rotations on a line, plane
    or shell element (a solid's nodes have no rotations to hold, and decks often hold them
    everywhere); of the solids, the nodes of the faces that the viewer sees."""
    seen = np.zeros(len(bc), dtype=bool)
    seen[faces.ravel()] = True
    turning = np.zeros(len(bc), dtype=bool)
    for cell_type, conn, _ in blocks:
        if cell_type in ("line", "vertex", *_FACE_CELLS):
            seen[conn.ravel()] = True
            turning[conn.ravel()] = True
    held = ((bc & _TRANSLATIONS) != 0) | (((bc & _ROTATIONS) != 0) & turning)
    return np.flatnonzero(held & seen)


def _first_case_forces(model: Model):
    cases, forces = model.load_cases, model.forces
    if cases is None or forces is None or not len(cases):
        return np.zeros(0, dtype=np.int64), np.zeros((0, 3))
    start, count = int(cases[0]["offset"]), int(cases[0]["number"])
    first = forces[max(start, 0):max(start, 0) + max(count, 0)]
    return first["node"].astype(np.int64) - 1, np.asarray(first["fvec"], dtype=float)


def _group_names(model: Model):
    return {g.number: f"group {g.number}: type {g.type}, {ELEMENT_TYPES[g.type].name}"
            for g in model.groups}


def _faces_in_sight(points, blocks, toward):
    """(faces of four corners, their groups): the outer faces of the solids that face the
    viewer, and every plane and shell element (seen from either side)."""
    solids = [b for b in blocks if b[0] in _SOLID_FACES]
    faces, groups, centres = _outer_faces(solids, points)
    # A triangle's fourth corner repeats its third, so that every face has four.
    faces = np.where(faces < 0, faces[:, [0, 1, 2, 2]], faces)
    front = _front_faces(points, faces, centres, toward)
    parts, part_groups = [faces[front]], [groups[front]]
    for cell_type, conn, group in blocks:
        if cell_type in _FACE_CELLS:
            parts.append(np.pad(conn, ((0, 0), (0, 4 - conn.shape[1])), mode="edge"))
            part_groups.append(group)
    return np.concatenate(parts), np.concatenate(part_groups)


def _draw_faces(ax, points, screen, faces, groups, axes):
    """The faces, far ones first, each in its group's colour shaded by its slant to the light."""
    from matplotlib.collections import PolyCollection
    from matplotlib.colors import to_rgb

    order = np.argsort(screen[faces][:, :, 2].mean(axis=1), kind="stable")
    faces, groups = faces[order], groups[order]
    normal = _normals(points, faces)
    length = np.linalg.norm(normal, axis=1)
    # Lit from over the viewer's left shoulder, so that faces at the same slant to the viewer
    # (a cube's three in the isometric view) differ.
    light = axes.T @ np.array([-0.4, 0.6, 1.0])
    light /= np.linalg.norm(light)
    shade = 0.55 + 0.45 * np.abs(normal @ light) / np.where(length > 0, length, 1)
    palette = np.array([to_rgb(colour) for colour in _PALETTE])
    colours = palette[(groups - 1) % len(palette)] * shade[:, None]
    ax.add_collection(PolyCollection(screen[faces][:, :, :2], facecolors=colours,
                                     edgecolors=colours * 0.6,
                                     linewidths=0.4 if len(faces) < 20000 else 0.1))


def _draw_lines_and_vertices(ax, screen, blocks):
    from matplotlib.collections import LineCollection

    for cell_type, conn, group in blocks:
        colours = [group_colour(int(g)) for g in group]
        if cell_type == "line":
            ax.add_collection(LineCollection(screen[conn][:, :, :2], linewidths=2.5,
                                             colors=colours))
        elif cell_type == "vertex":
            ax.scatter(screen[conn[:, 0], 0], screen[conn[:, 0], 1], s=12, zorder=3, c=colours)


def _draw_fixed(ax, screen, fixed, width):
    # Markers no bigger than half the spacing of a row of them across the picture.
    spacing = 0.72 * width * 0.8 / np.sqrt(fixed.size)
    ax.scatter(screen[fixed, 0], screen[fixed, 1], s=min(14.0, (spacing / 2) ** 2), marker="^",
               c="black", zorder=4, linewidths=0)


def _draw_loads(ax, screen, nodes, forces, axes, span):
    """An arrow ending at each loaded node; the largest component is an eighth of the model."""
    arrows = forces @ axes[:2].T
    arrows *= 0.12 * span / (float(np.abs(forces).max()) or 1.0)
    ax.quiver(screen[nodes, 0] - arrows[:, 0], screen[nodes, 1] - arrows[:, 1], arrows[:, 0],
              arrows[:, 1], angles="xy", scale_units="xy", scale=1, color="black", width=0.003,
              zorder=5)


def _frame(ax, screen, span):
    if not len(screen):
        return
    low, high = screen[:, :2].min(axis=0), screen[:, :2].max(axis=0)
    pad = 0.16 * span
    ax.set_xlim(low[0] - pad, high[0] + pad)
    ax.set_ylim(low[1] - pad, high[1] + pad)


def _legend(ax, model, fixed, loads, fontsize):
    from matplotlib.lines import Line2D
    from matplotlib.patches import Patch

    names = _group_names(model)
    handles: list = [Patch(facecolor=group_colour(n), edgecolor="none", label=names[n])
                     for n in sorted(names)]
    if fixed:
        handles.append(Line2D([], [], marker="^", color="black", linestyle="none",
                              label="fixed node"))
    if loads:
        handles.append(Line2D([], [], color="black", label="nodal load, load case 1"))
    if handles:
        ax.legend(handles=handles, loc="upper left", fontsize=fontsize, frameon=False)


def draw(model: Model, picture: str, view: str = "iso", size: Sequence[int] = (1200, 900),
         caption: Optional[str] = None) -> None:
    """Draws a model read by read_model into the file ``picture`` (PNG or SVG, by its
    extension), ``size`` pixels wide and high, seen from ``view`` (one of VIEWS); the caption
    is the counts unless given."""
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    mesh = to_mesh(model)
    axes = view_axes(view)
    points = np.asarray(mesh.points, dtype=float)
    screen = points @ axes.T  # right, up, towards the viewer
    span = float(np.ptp(screen[:, :2], axis=0).max()) if len(points) else 0.0
    span = span or 1.0
    blocks = list(_cell_blocks(mesh))
    dpi = 100
    # The lettering follows the picture's width, so that a small picture still holds its caption.
    scale = min(max(size[0] / 1200, 0.5), 2.0)
    fig = plt.figure(figsize=(size[0] / dpi, size[1] / dpi), dpi=dpi)
    ax = fig.add_axes((0.02, 0.08, 0.96, 0.84))
    ax.set_aspect("equal")
    ax.axis("off")

    faces, groups = _faces_in_sight(points, blocks, axes[2])
    if len(faces):
        _draw_faces(ax, points, screen, faces, groups, axes)
    _draw_lines_and_vertices(ax, screen, blocks)
    fixed = _fixed_nodes(np.asarray(mesh.point_data["bc"]), faces, blocks)
    if fixed.size:
        _draw_fixed(ax, screen, fixed, size[0])
    nodes, forces = _first_case_forces(model)
    inside = (nodes >= 0) & (nodes < len(points))
    nodes, forces = nodes[inside], forces[inside]
    if nodes.size:
        _draw_loads(ax, screen, nodes, forces, axes, span)
    _frame(ax, screen, span)
    _legend(ax, model, fixed.size, nodes.size, 9 * scale)
    fig.suptitle(model.title.strip() or "(no title)", fontsize=13 * scale)
    fig.text(0.5, 0.02, caption if caption is not None else _counts(model, mesh, nodes.size, view),
             ha="center", fontsize=10 * scale)
    fig.savefig(picture, dpi=dpi)
    plt.close(fig)


def _counts(model: Model, mesh: Any, loads: int, view: str) -> str:
    cells = sum(len(b.data) for b in mesh.cells)
    groups = len(model.groups)
    text = (f"{len(model.nodes)} nodes, {cells} elements in {groups} group"
            f"{'' if groups == 1 else 's'}")
    if loads:
        text += f", {loads} nodal loads in load case 1"
    seen = "isometric view" if view == "iso" else f"seen along {view}"
    return f"{text}; {seen}"


def main(argv: Optional[Sequence[str]] = None) -> int:
    """The zembshow command; returns its exit status."""
    parser = argparse.ArgumentParser(prog="zembshow",
                                     description="Draws a model file as a PNG or SVG picture.")
    parser.add_argument("model", help="the model file (.lst, .ltt, .let)")
    parser.add_argument("-o", dest="picture", required=True,
                        help="the picture to write, PNG or SVG by its extension")
    parser.add_argument("--view", choices=VIEWS, default="iso",
                        help="seen along the x, y or z axis, or isometric (the default)")
    parser.add_argument("--size", default="1200x900", metavar="WxH",
                        help="the picture's size in pixels (default 1200x900)")
    parser.add_argument("--version", action="version", version=f"zembshow {__version__}")
    args = parser.parse_args(argv)
    extension = os.path.splitext(args.picture)[1].lower()
    if extension not in (".png", ".svg"):
        parser.error(f"{args.picture}: the picture's name ends in .png or .svg")
    try:
        width, height = (int(v) for v in args.size.lower().split("x"))
        if not (16 <= width <= 20000 and 16 <= height <= 20000):
            raise ValueError
    except ValueError:
        parser.error(f"--size {args.size}: two numbers of pixels, 16 to 20000, as 1200x900")
    try:
        model = read_model(args.model)
    except (ModelError, OSError) as e:
        text = e.strerror if isinstance(e, OSError) and e.strerror else str(e)
        print(f"zembshow: {args.model}: {text}", file=sys.stderr)
        return 1
    temporary = args.picture + ".part" + extension
    try:
        draw(model, temporary, args.view, (width, height))
        os.replace(temporary, args.picture)
    except OSError as e:
        if os.path.exists(temporary):
            os.remove(temporary)
        print(f"zembshow: {args.picture}: cannot be written: {e.strerror or e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
