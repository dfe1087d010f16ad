"""Sound recipes: notes, validation, loop folding, and byte-identical renders."""

import json
import pathlib
import subprocess
import sys
import tempfile
import unittest

from pipeline import sound_recipe as recipe

ROOT = pathlib.Path(__file__).resolve().parents[2]


def sound(**fields):
    base = {"length": 1.0, "events": [{"wave": "sine", "length": 0.5, "notes": ["A4"]}]}
    base.update(fields)
    return {"sounds": {"sfx/test": base}}


class NoteTest(unittest.TestCase):
    def test_note_names_and_sweeps(self):
        cases = [("A4", "440"), ("A5", "880"), ("C4", "261.626"), ("C#4", "277.183"), ("Bb3", "233.082"),
                 ("440", "440"), ("A4:A5", "440:880"), ("A3~A4", "220-440")]
        for text, expected in cases:
            with self.subTest(text):
                self.assertEqual(recipe.tone(text), expected)
        for bad in ("H4", "", "30000", "A4:", "x"):
            with self.subTest(bad), self.assertRaises(recipe.RecipeError):
                recipe.tone(bad)


class ValidationTest(unittest.TestCase):
    def test_bad_recipes_are_refused_with_the_sound_named(self):
        cases = [
            ("unknown wave", sound(events=[{"wave": "laser", "length": 1, "notes": ["A4"]}]), "wave"),
            ("tone without notes", sound(events=[{"wave": "sine", "length": 1}]), "notes"),
            ("fade longer than event", sound(events=[{"wave": "sine", "length": 0.1, "notes": ["A4"], "fade": [0.1, 0.1]}]), "fade"),
            ("effect not allowed", sound(effects=["rm -rf"]), "effect"),
            ("effect reading a file", sound(effects=["noisered profile.txt"]), "effect"),
            ("argument not a number", sound(effects=["reverb $(x)"]), "argument"),
            ("loop too short", sound(loop=True, length=1.5), "loop"),
            ("no length", sound(length=None), "length"),
            ("bad name", {"sounds": {"Sfx/Test": sound()["sounds"]["sfx/test"]}}, "name"),
        ]
        for name, book, word in cases:
            with self.subTest(name), self.assertRaisesRegex(recipe.RecipeError, word):
                recipe.read_sounds(book)

    def test_loop_repeats_events_that_reach_into_the_crossfade(self):
        book = sound(loop=True, length=4.0, events=[
            {"wave": "sine", "at": 0.0, "length": 0.5, "notes": ["A4"]},
            {"wave": "sine", "at": 0.5, "length": 0.5, "notes": ["A4"]},
            {"wave": "sine", "at": 2.0, "length": 0.5, "notes": ["A4"]}])
        placed = recipe.placed_events(recipe.read_sounds(book)["sfx/test"])
        self.assertEqual(sorted(start for start, _ in placed), [0.0, 0.5, 2.0, 4.0, 4.5])

    def test_every_shipped_recipe_is_valid(self):
        book = json.loads((ROOT / "assets" / "sounds" / "recipes.json").read_text(encoding="utf-8"))
        sounds = recipe.read_sounds(book)
        self.assertTrue(sounds)


class RenderTest(unittest.TestCase):
    def test_two_renders_are_byte_identical(self):
        book = sound(length=0.3, events=[
            {"wave": "pinknoise", "length": 0.2, "gain": -6, "effects": ["lowpass 2000"]},
            {"wave": "pluck", "at": 0.05, "length": 0.2, "notes": ["C5", "E5"], "fade": [0.002, 0.1]}])
        with tempfile.TemporaryDirectory() as tmp:
            tmp = pathlib.Path(tmp)
            (tmp / "recipes.json").write_text(json.dumps(book), encoding="utf-8")
            outputs = []
            for run in ("a", "b"):
                subprocess.run([sys.executable, str(ROOT / "tools" / "build-sounds.py"), "--recipes",
                                str(tmp / "recipes.json"), "--out", str(tmp / run), "--work", str(tmp / "work")],
                               check=True)
                outputs.append((tmp / run / "sfx" / "test.ogg").read_bytes())
            self.assertEqual(outputs[0][:4], b"OggS")
            self.assertEqual(outputs[0], outputs[1])


if __name__ == "__main__":
    unittest.main()
