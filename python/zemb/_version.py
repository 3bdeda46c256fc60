"""The version of the package: the one the programs have, from the file that CMake reads too."""
from pathlib import Path

__version__: str = (Path(__file__).with_name("VERSION")).read_text(encoding="ascii").strip()
