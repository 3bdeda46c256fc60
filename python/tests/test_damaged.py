"""Damaged and truncated model files: zemb.read fails with zembdump's own message, the byte
offset and the record expected, and where zembdump reads a file, so does zemb.read."""
import random
import subprocess

import pytest

import zemb

def _zembdump_error(zembdump_binary, path):
    proc = subprocess.run([zembdump_binary, str(path)], capture_output=True, text=True)
    prefix = f"zembdump: {path}: "
    if proc.returncode == 0 or not proc.stderr.startswith(prefix):
        return None
    return proc.stderr[len(prefix):].rstrip("\n")


def _python_error(path):
    try:
        zemb.read(path)
    except zemb.ModelError as e:
        return str(e)
    return None


@pytest.mark.parametrize("name,width", [("thermal", "/s"), ("cantilever", "/l"),
                                        ("modal", "/s"), ("electrostatic", "/l")])
def test_truncated_files_give_zembdump_s_message(name, width, models, zembdump_binary, tmp_path):
    data = models[name, width].read_bytes()
    cut = tmp_path / "cut.lst"
    # Every size through the header, the title and the first records, then every seventh (a
    # stride prime to every record size) and the last few: each section's cut is met.
    sizes = sorted(set(range(160)) | set(range(160, len(data), 7)) |
                   set(range(len(data) - 40, len(data))))
    for size in sizes:
        cut.write_bytes(data[:size])
        expected = _zembdump_error(zembdump_binary, cut)
        assert expected is not None, size
        assert _python_error(cut) == expected, size


def test_damaged_files_give_zembdump_s_message(models, zembdump_binary, tmp_path):
    """Random bytes over the fields of the header, the group headers, the array headers and
    the load section: both readers fail at the same place with the same words, or neither."""
    rng = random.Random(18)
    damaged = tmp_path / "damaged.lst"
    faults = 0
    for (name, width), path in sorted(models.items()):
        data = path.read_bytes()
        for _ in range(30):
            mutated = bytearray(data)
            for _ in range(rng.choice((1, 2))):
                at = rng.randrange(len(data) - 1)
                mutated[at:at + 2] = rng.choice((b"\xff\xff", b"\x00\x00", b"\x07\x00",
                                                 b"\x00\x80", bytes([rng.randrange(256)] * 2)))
            damaged.write_bytes(bytes(mutated))
            expected = _zembdump_error(zembdump_binary, damaged)
            assert _python_error(damaged) == expected, (name, width, mutated.hex())
            faults += expected is not None
    assert faults > 25  # the mutations do reach the faults
