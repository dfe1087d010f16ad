#!/usr/bin/env python3
"""Refreshes the vendored object pictures from the emoji package.

Reads assets/third_party/fluent-emoji/objects.txt (object name -> source file of the
package's colour "modern" set), copies each listed SVG under its object name, drops
pictures no longer listed, and keeps the package's LICENSE beside them.

  python3 tools/refresh-emoji.py                  # fetch the pinned version with `npm pack`
  python3 tools/refresh-emoji.py --package X.tgz  # or use a tarball / unpacked folder
  python3 tools/refresh-emoji.py --check          # offline: the folder matches the list
"""

import argparse
import pathlib
import re
import shutil
import subprocess
import sys
import tarfile
import tempfile

PACKAGE = "fluentui-emoji"
VERSION = "1.3.0"
STYLE = "modern"
NAME_RULE = re.compile(r"^[a-z][a-z0-9_]*$")
ROOT = pathlib.Path(__file__).resolve().parent.parent
VENDOR = ROOT / "assets" / "third_party" / "fluent-emoji"


def read_list(path):
    """Returns [(object name, source file)] in file order; exits with the line on bad input."""
    entries, names, sources = [], set(), set()
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        parts = line.split()
        where = f"{path}:{number}"
        if len(parts) != 2:
            sys.exit(f"{where}: expected '<object_name> <source.svg>', got {line!r}")
        name, source = parts
        if not NAME_RULE.match(name):
            sys.exit(f"{where}: object name {name!r} is not snake_case")
        if not source.endswith(".svg") or "/" in source or "\\" in source:
            sys.exit(f"{where}: source {source!r} must be a plain .svg file name")
        if name in names:
            sys.exit(f"{where}: object name {name!r} is listed twice")
        if source in sources:
            sys.exit(f"{where}: source {source!r} is already used by another object")
        names.add(name)
        sources.add(source)
        entries.append((name, source))
    if not entries:
        sys.exit(f"{path}: lists no object")
    return entries


def unpack(package, workdir):
    """Returns the package root folder (the one holding icons/ and LICENSE)."""
    if package is None:
        spec = f"{PACKAGE}@{VERSION}"
        print(f"refresh-emoji: npm pack {spec}")
        subprocess.run(["npm", "pack", spec, "--silent"], cwd=workdir, check=True,
                       stdout=subprocess.DEVNULL)
        package = next(pathlib.Path(workdir).glob(f"{PACKAGE}-*.tgz"))
    package = pathlib.Path(package)
    if package.is_dir():
        return package / "package" if (package / "package" / "icons").is_dir() else package
    with tarfile.open(package) as archive:
        for member in archive.getmembers():
            # Only plain files and folders inside the package root are taken.
            if not (member.isfile() or member.isdir()) or member.name.startswith("/") or ".." in member.name:
                sys.exit(f"refresh-emoji: unexpected entry {member.name!r} in {package}")
        archive.extractall(workdir)
    return pathlib.Path(workdir) / "package"


def check(entries):
    """The vendored folder holds exactly the listed pictures plus the licence."""
    problems = []
    wanted = {f"{name}.svg" for name, _ in entries}
    present = {p.name for p in VENDOR.glob("*.svg")}
    problems += [f"missing {n}" for n in sorted(wanted - present)]
    problems += [f"not listed {n}" for n in sorted(present - wanted)]
    if not (VENDOR / "LICENSE").is_file():
        problems.append("missing LICENSE")
    for problem in problems:
        print(f"refresh-emoji: {problem}", file=sys.stderr)
    return 1 if problems else 0


def refresh(entries, root):
    icons = root / "icons" / STYLE
    if not icons.is_dir():
        sys.exit(f"refresh-emoji: {icons} not found: not the expected package layout")
    missing = [source for _, source in entries if not (icons / source).is_file()]
    if missing:
        sys.exit("refresh-emoji: the package has no " + ", ".join(missing))
    for old in VENDOR.glob("*.svg"):
        old.unlink()
    for name, source in entries:
        shutil.copyfile(icons / source, VENDOR / f"{name}.svg")
    shutil.copyfile(root / "LICENSE", VENDOR / "LICENSE")
    print(f"refresh-emoji: {len(entries)} pictures in {VENDOR.relative_to(ROOT)}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--package", help="package tarball or unpacked folder (default: npm pack)")
    parser.add_argument("--check", action="store_true", help="only check the folder against the list")
    args = parser.parse_args()
    entries = read_list(VENDOR / "objects.txt")
    if args.check:
        return check(entries)
    with tempfile.TemporaryDirectory() as workdir:
        refresh(entries, unpack(args.package, workdir))
    return check(entries)


if __name__ == "__main__":
    sys.exit(main())
