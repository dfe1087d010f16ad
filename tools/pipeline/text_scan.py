"""Collects every character the game's texts use, so the CJK font can be cut down to them."""

import json
import pathlib

# Folders whose JSON holds no player-facing text.
SKIPPED = {"third_party"}


def strings_in(value):
    """Every string value inside a parsed JSON document (object keys are field names, not text)."""
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for item in value.values():
            yield from strings_in(item)
    elif isinstance(value, list):
        for item in value:
            yield from strings_in(item)


def text_files(assets):
    """The JSON files under assets/ whose strings may reach the screen, in a stable order."""
    root = pathlib.Path(assets)
    return sorted(p for p in root.rglob("*.json")
                  if not SKIPPED.intersection(p.relative_to(root).parts[:-1]))


def characters(assets, extra_files=()):
    """Sorted set of the characters used, as one string; raises ValueError naming a bad file."""
    found = set()
    for path in text_files(assets):
        try:
            document = json.loads(path.read_text(encoding="utf-8"))
        except (UnicodeDecodeError, json.JSONDecodeError) as e:
            raise ValueError(f"{path}: {e}") from None
        for text in strings_in(document):
            found.update(text)
    for path in extra_files:
        found.update(pathlib.Path(path).read_text(encoding="utf-8"))
    # Line breaks and other controls are never drawn from a font.
    return "".join(sorted(c for c in found if c.isprintable() or c == " "))
