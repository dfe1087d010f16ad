"""The CJK font keeps every character of the texts, from any JSON under assets/."""

import json
import pathlib
import tempfile
import unittest

from pipeline import text_scan


class TextScanTest(unittest.TestCase):
    def test_collects_strings_from_nested_json_and_skips_third_party(self):
        with tempfile.TemporaryDirectory() as root:
            root = pathlib.Path(root)
            (root / "languages" / "ja").mkdir(parents=True)
            (root / "third_party").mkdir()
            (root / "languages" / "ja" / "words.json").write_text(
                json.dumps({"鍵のキー": {"text": ["古い鍵", "手紙"], "n": 3}}, ensure_ascii=False), encoding="utf-8")
            (root / "languages" / "ko.json").write_text(json.dumps(["열쇠\n"], ensure_ascii=False), encoding="utf-8")
            (root / "third_party" / "x.json").write_text(json.dumps({"name": "龘"}, ensure_ascii=False), encoding="utf-8")
            extra = root / "extra.txt"
            extra.write_text("€", encoding="utf-8")
            chars = text_scan.characters(root, [extra])
            for c in "古い鍵手紙열쇠€":
                self.assertIn(c, chars)
            for c in "龘のキ\n":  # third-party text, object keys and controls are left out
                self.assertNotIn(c, chars)
            self.assertEqual(list(chars), sorted(set(chars)))

    def test_unreadable_json_names_the_file(self):
        with tempfile.TemporaryDirectory() as root:
            bad = pathlib.Path(root) / "broken.json"
            bad.write_text("{not json", encoding="utf-8")
            with self.assertRaisesRegex(ValueError, "broken.json"):
                text_scan.characters(root)


if __name__ == "__main__":
    unittest.main()
