#!/usr/bin/python3
"""Checks a copyright file in Debian's machine-readable format (DEP-5).

Usage: check_copyright.py COPYRIGHT SOURCE_DIR
It must parse strictly, with the format's header; every license that a Files
paragraph names must have its text there or in a License paragraph of its own;
every Files pattern must match a file of the source tree.
"""
import fnmatch
import os
import sys

from debian.copyright import Copyright, NotMachineReadableError

FORMAT = "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"


def matches(source, pattern):
    """Whether a pattern of the format ("*" and "?" also match "/") names a file."""
    if not any(c in pattern for c in "*?"):
        return os.path.isfile(os.path.join(source, pattern))
    for folder, _, names in os.walk(source):
        for name in names:
            if fnmatch.fnmatchcase(os.path.relpath(os.path.join(folder, name), source), pattern):
                return True
    return False


def main(copyright_path, source):
    try:
        with open(copyright_path, encoding="utf-8") as f:
            parsed = Copyright(f, strict=True)
    except (NotMachineReadableError, ValueError) as e:
        print(f"{copyright_path}: not machine-readable: {e}")
        return 1
    problems = []
    if parsed.header.format != FORMAT:
        problems.append(f"Format: is {parsed.header.format!r}")
    if not parsed.header.upstream_name:
        problems.append("no Upstream-Name:")

    texts = {p.license.synopsis for p in parsed.all_license_paragraphs() if p.license.text.strip()}
    for paragraph in parsed.all_files_paragraphs():
        name = paragraph.license.synopsis
        if not paragraph.license.text.strip() and name not in texts:
            problems.append(f"{' '.join(paragraph.files)}: no text for the license {name!r}")
        if not paragraph.copyright:
            problems.append(f"{' '.join(paragraph.files)}: no Copyright:")
        for pattern in paragraph.files:
            if not matches(source, pattern):
                problems.append(f"Files: {pattern} matches no file of the source tree")
    for problem in problems:
        print(f"{copyright_path}: {problem}")
    return 1 if problems else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
