"""cmake --install puts the package where the prefix's Python looks for it and the zembdeck
and zembshow commands under the prefix, and both work from there without PYTHONPATH; pip
installs the package offline into a venv on Debian's meshio and numpy, also as an editable
install."""
import os
import shutil
import subprocess
import sys

import pytest

from conftest import translate


@pytest.fixture(scope="module")
def prefix(tmp_path_factory):
    build = os.environ.get("ZEMB_BUILD_DIR")
    cmake = os.environ.get("ZEMB_CMAKE")
    if not build or not cmake:
        pytest.skip("ZEMB_BUILD_DIR and ZEMB_CMAKE are set by CTest")
    prefix = tmp_path_factory.mktemp("prefix")
    subprocess.run([cmake, "--install", build, "--prefix", str(prefix)], check=True,
                   capture_output=True)
    return prefix


def _clean_env():
    return {k: v for k, v in os.environ.items() if k != "PYTHONPATH"}


def test_installed_zembdeck_writes_a_deck(prefix, gmsh_mesh, zemb_binary, tmp_path):
    config = tmp_path / "config.toml"
    config.write_text('[[group]]\ncells = "solid"\ntype = 5\nmaterial = { EE = 3.0e7, Mu = 0.3, '
                      'Wden = 0.283, Alpha = 6.5e-6, Gn = 0.0 }\n')
    deck = tmp_path / "block.dat"
    proc = subprocess.run([str(prefix / "bin" / "zembdeck"), str(gmsh_mesh("hex_block")), "-o",
                           str(deck), "--config", str(config)], capture_output=True, text=True,
                          env=_clean_env())
    assert proc.returncode == 0, proc.stderr
    model = translate(zemb_binary, deck)
    site = next(prefix.glob("lib/python3*/site-packages"))
    proc = subprocess.run([sys.executable, "-c", "import meshio, zemb; "
                           f"print(len(meshio.read({str(model)!r}).cells[0]))"],
                          capture_output=True, text=True,
                          env={**_clean_env(), "PYTHONPATH": str(site)})
    assert proc.stdout == "16\n", proc.stderr


def _version(source_dir):
    return (source_dir / "python" / "zemb" / "VERSION").read_text().strip()


def test_installed_commands_name_the_version(prefix, source_dir):
    version = _version(source_dir)
    for command in ("zembdeck", "zembshow"):
        proc = subprocess.run([str(prefix / "bin" / command), "--version"], capture_output=True,
                              text=True, env=_clean_env())
        assert (proc.returncode, proc.stdout) == (0, f"{command} {version}\n"), proc.stderr
    for page in ("zembdeck.1", "zembshow.1"):
        assert (prefix / "share" / "man" / "man1" / page).is_file()


@pytest.mark.parametrize("prefix_path,site", [
    ("/usr", "usr/lib/python3/dist-packages"),
    ("/usr/local", "usr/local/lib/python3.{minor}/dist-packages"),
    ("/opt/zemb", "opt/zemb/lib/python3.{minor}/site-packages"),
])
def test_the_package_goes_where_the_prefix_s_python_looks(prefix_path, site, tmp_path):
    """Under /usr, Debian's dist-packages; under /usr/local, Debian's local one; elsewhere the
    prefix's site-packages. Staged with DESTDIR, as a packager does."""
    build = os.environ.get("ZEMB_BUILD_DIR")
    cmake = os.environ.get("ZEMB_CMAKE")
    if not build or not cmake:
        pytest.skip("ZEMB_BUILD_DIR and ZEMB_CMAKE are set by CTest")
    subprocess.run([cmake, "--install", build, "--prefix", prefix_path], check=True,
                   capture_output=True, env={**os.environ, "DESTDIR": str(tmp_path)})
    package = tmp_path / site.format(minor=sys.version_info[1]) / "zemb"
    assert (package / "__init__.py").is_file()
    assert (package / "VERSION").is_file() and (package / "py.typed").is_file()
    # The record description, the type table and the modal card themselves, not the source
    # tree's links.
    for name in ("records.def", "element_types.txt", "modal_card.txt"):
        assert (package / name).is_file() and not (package / name).is_symlink()
    if prefix_path != "/opt/zemb":
        # The path is one that this Python searches.
        assert str(package.parent).removeprefix(str(tmp_path)) in sys.path


@pytest.fixture
def package_copy(source_dir, tmp_path):
    """The python/ directory as a user checks it out (pip builds in it)."""
    copy = tmp_path / "python"
    shutil.copytree(source_dir / "python", copy,
                    ignore=shutil.ignore_patterns("__pycache__", "build", "*.egg-info", "tests"))
    return copy


def _venv(where):
    subprocess.run(["/usr/bin/python3", "-m", "venv", "--system-site-packages", str(where)],
                    check=True, capture_output=True)
    return where / "bin"


def _pip_install(bin_dir, *args):
    proc = subprocess.run([str(bin_dir / "pip"), "install", "--no-build-isolation", "--no-index",
                           "--disable-pip-version-check", "--no-cache-dir", *args],
                          capture_output=True, text=True, env=_clean_env())
    assert proc.returncode == 0, proc.stdout + proc.stderr


@pytest.mark.parametrize("editable", [False, True])
def test_pip_installs_the_package_offline_into_a_venv(editable, package_copy, source_dir,
                                                      tmp_path):
    bin_dir = _venv(tmp_path / "venv")
    _pip_install(bin_dir, *(["-e"] if editable else []), str(package_copy))
    version = _version(source_dir)
    for command in ("zembdeck", "zembshow"):
        proc = subprocess.run([str(bin_dir / command), "--version"], capture_output=True,
                              text=True, env=_clean_env(), cwd=tmp_path)
        assert (proc.returncode, proc.stdout) == (0, f"{command} {version}\n"), proc.stderr
    proc = subprocess.run([str(bin_dir / "python"), "-c",
                           "import zemb, meshio, numpy; print(zemb.__version__); "
                           "print(zemb.__file__); print(meshio.__file__)"],
                          capture_output=True, text=True, env=_clean_env(), cwd=tmp_path)
    assert proc.returncode == 0, proc.stderr
    got_version, package, meshio_file = proc.stdout.splitlines()
    assert got_version == version
    # The package from the venv (or, editable, from the checkout); meshio from Debian.
    assert package.startswith(str(package_copy if editable else tmp_path / "venv"))
    assert meshio_file.startswith("/usr/lib/python3/dist-packages/")
    proc = subprocess.run([str(bin_dir / "pip"), "show", "zemb"], capture_output=True, text=True,
                          env=_clean_env())
    assert f"Version: {version}" in proc.stdout
    assert "Requires: meshio, numpy" in proc.stdout
