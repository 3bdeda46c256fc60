"""Model files of the translator in Python: read them as meshes, and write decks from meshes.

    import zemb
    mesh = zemb.read("bracket.lst")     # a meshio.Mesh
    mesh = meshio.read("bracket.lst")   # the same: importing zemb registers the format

`python3 -m zemb.deck MESH -o DECK --config CONFIG.toml` (installed as `zembdeck`) writes a
free-format deck from any mesh that meshio reads; `python3 -m zemb.show MODEL -o PICTURE`
(installed as `zembshow`) draws a model.
"""
import meshio

from ._version import __version__
from .model import Check, Model, ModelError, read, read_model

__all__ = ["Check", "Model", "ModelError", "__version__", "read", "read_model"]

meshio.register_format("zemb", [".lst", ".ltt", ".let"], read, {})
