#!/usr/bin/env python3
"""Turns the UTF-8 base texts into the installed form: Windows-1252, CR LF.

Usage: make_basetexts.py SOURCE_DIR DATA_DIR
Reads SOURCE_DIR/text1.txt .. text4.txt, writes DATA_DIR/Btxt1.bxt .. Btxt4.bxt,
and prints each file's line count and checksum for the built-in table.
A character that Windows-1252 lacks, a tab, an "@" or a Ctrl-Z stops the script:
such a text must be mended at its source, not silently changed here.
"""
import sys
from pathlib import Path


def table():
    t = []
    for b in range(256):
        r = b << 8
        for _ in range(8):
            r = ((r << 1) ^ 0x1021) & 0xFFFF if r & 0x8000 else (r << 1) & 0xFFFF
        t.append(r & 0xFF)
    return t


TABLE = table()


def checksum(lines):
    c = 0xFFFF
    for line in lines:
        for x in line:
            c = ((c << 8) & 0xFFFF) ^ TABLE[(x ^ (c >> 8)) & 0xFF]
    return c


def convert(source: Path, target: Path):
    text = source.read_text(encoding="utf-8")
    if text.endswith("\n"):
        text = text[:-1]
    lines = text.split("\n")
    for number, line in enumerate(lines, 1):
        for bad in ("\t", "@", "\r", "\x1a"):
            if bad in line:
                sys.exit(f"{source}:{number}: forbidden character {bad!r}")
    encoded = [line.encode("cp1252") for line in lines]  # raises on a character cp1252 lacks
    target.write_bytes(b"".join(line + b"\r\n" for line in encoded))
    return len(encoded), checksum(encoded)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    source_dir, data_dir = Path(sys.argv[1]), Path(sys.argv[2])
    data_dir.mkdir(parents=True, exist_ok=True)
    for i in range(1, 5):
        count, check = convert(source_dir / f"text{i}.txt", data_dir / f"Btxt{i}.bxt")
        print(f'{{"Btxt{i}.bxt", {count}, 0x{check:04X}}},')


if __name__ == "__main__":
    main()
