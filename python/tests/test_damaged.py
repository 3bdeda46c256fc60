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


def _damage(rng, data, header_size):
    """One damaged copy: cut short, bytes flipped, bytes appended, or a count of the header
    changed."""
    kind = rng.choice(("cut", "flip", "append", "count"))
    out = bytearray(data)
    if kind == "cut":
        del out[rng.randrange(len(data)):]
    elif kind == "flip":
        for _ in range(rng.choice((1, 1, 2, 3))):
            out[rng.randrange(len(out))] ^= 1 << rng.randrange(8)
    elif kind == "append":
        out += bytes(rng.randrange(256) for _ in range(rng.choice((1, 2, 4, 8, 19))))
    else:
        at = rng.randrange(4, header_size - 1) & ~1
        value = int.from_bytes(out[at:at + 2], "little", signed=True)
        value += rng.choice((-1, 1, -2, 2, 100, -40000, 32767))
        out[at:at + 2] = (value & 0xFFFF).to_bytes(2, "little")
    return kind, bytes(out)


def test_damaged_copies_are_refused_by_both_readers_or_by_neither(models, zembdump_binary,
                                                                 tmp_path):
    """Thousands of damaged copies of the example models: zemb.read raises ModelError and no
    other exception, with zembdump's message, exactly where zembdump refuses the copy."""
    rng = random.Random(25)
    damaged = tmp_path / "damaged.lst"
    refused = {"cut": 0, "flip": 0, "append": 0, "count": 0}
    copies = 0
    for (name, width), path in sorted(models.items()):
        data = path.read_bytes()
        header_size = 84 if zemb.read_model(path).long_records else 64
        for _ in range(300):
            kind, bytes_ = _damage(rng, data, header_size)
            damaged.write_bytes(bytes_)
            expected = _zembdump_error(zembdump_binary, damaged)
            try:
                zemb.read(damaged)
                found = None
            except zemb.ModelError as e:
                found = str(e)
            assert found == expected, (name, width, kind, bytes_.hex())
            refused[kind] += expected is not None
            copies += 1
    assert copies >= 3000
    assert all(count > 100 for count in refused.values()), refused


def test_a_disagreement_names_its_check_and_strict_false_reads_the_file(models, tmp_path):
    data = bytearray(models["cantilever", "/l"].read_bytes())
    damaged = tmp_path / "appended.lst"
    damaged.write_bytes(bytes(data) + b"\0\0\0")
    with pytest.raises(zemb.ModelError) as refused:
        zemb.read(damaged)
    assert str(refused.value) == "bytes after the closing record: the file says 0, expected 3"
    assert refused.value.check == "bytes after the closing record"
    model = zemb.read_model(damaged, strict=False)
    assert [(c.what, c.stated, c.actual) for c in model.disagreements] == \
        [("bytes after the closing record", 0, 3)]
    assert len(zemb.read(damaged, strict=False).points) == len(model.nodes)
