#!/usr/bin/env python3
"""Builds the seeds of fuzz_description from descgen sources.

Usage: fuzz/make_seeds.py PATH/TO/descgen

Each seed packs the index, description and English text file of one drive type (each behind a
16-bit little-endian length) and then the default file, the layout fuzz_description reads.
Sources: fuzz/corpus/descgen/small.txt (every kind of parameter) and the sample installation's
generation-3 files.
"""
import pathlib
import struct
import subprocess
import sys
import tempfile

FUZZ = pathlib.Path(__file__).resolve().parent
SAMPLES = FUZZ.parent / "samples" / "install" / "Tessaro" / "System" / "device"


def pack(folder: pathlib.Path, stem: str) -> bytes:
    out = b""
    for extension in (".zzz", ".ppp", ".eng"):
        data = (folder / (stem + extension)).read_bytes()
        if len(data) > 0xFFFF:
            sys.exit(f"{stem}{extension} is too large for a seed")
        out += struct.pack("<H", len(data)) + data
    return out + (folder / (stem + ".set")).read_bytes()


def main() -> None:
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    descgen = sys.argv[1]
    target = FUZZ / "corpus" / "description"
    target.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as scratch:
        subprocess.run([descgen, str(FUZZ / "corpus" / "descgen" / "small.txt"), scratch], check=True)
        small = pack(pathlib.Path(scratch), "fz_001")
    (target / "small").write_bytes(small)
    # The same files with the description file cut short: the last records are not used.
    zzz_len, = struct.unpack_from("<H", small, 0)
    ppp_at = 2 + zzz_len
    ppp_len, = struct.unpack_from("<H", small, ppp_at)
    cut = ppp_len // 2
    ppp = small[ppp_at + 2: ppp_at + 2 + cut]
    rest = small[ppp_at + 2 + ppp_len:]
    (target / "small-short-ppp").write_bytes(small[:ppp_at] + struct.pack("<H", cut) + ppp + rest)
    if (SAMPLES / "Krst").is_dir():
        (target / "krst_031").write_bytes(pack(SAMPLES / "Krst", "krst_031"))


if __name__ == "__main__":
    main()
