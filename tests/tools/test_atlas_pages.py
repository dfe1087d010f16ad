"""Atlas pages: pages without a translucent pixel are marked opaque in their tables, and every
page gets a fast copy holding exactly its pixels."""

import importlib.util
import json
import pathlib
import subprocess
import tempfile
import unittest

TOOLS = pathlib.Path(__file__).resolve().parents[2] / "tools"
spec = importlib.util.spec_from_file_location("build_atlases", TOOLS / "build-atlases.py")
build_atlases = importlib.util.module_from_spec(spec)
spec.loader.exec_module(build_atlases)


def picture(path, colour):
    subprocess.run(["convert", "-size", "8x6", f"xc:{colour}", f"PNG32:{path}"], check=True)


class OpaquePagesTest(unittest.TestCase):
    def test_only_pages_without_translucent_pixels_are_marked(self):
        cases = [("room", "rgb(40,30,20)", True), ("veil", "rgba(40,30,20,0.5)", False),
                 ("nearly", "rgba(40,30,20,0.998)", False), ("clear", "none", False)]
        with tempfile.TemporaryDirectory() as folder:
            folder = pathlib.Path(folder)
            pages = []
            for name, colour, _ in cases:
                picture(folder / f"{name}.png", colour)
                # A table left by an earlier build may say opaque; the page decides.
                build_atlases.write_json(folder / f"{name}.json", {"texture": f"{name}.png", "width": 8, "height": 6,
                                                                   "frames": {}, "opaque": True})
                pages.append(f"{name}.json")
            build_atlases.finish_pages(folder, pages)
            for name, _, opaque in cases:
                table = json.loads((folder / f"{name}.json").read_text(encoding="utf-8"))
                self.assertEqual(table.get("opaque", False), opaque, name)
                self.assertEqual(table["texture"], f"{name}.png")
                self.assertEqual(table["pixels"], f"{name}.zpx")
                fast = (folder / f"{name}.zpx").read_bytes()
                self.assertEqual(fast[:8], b"HOGZPX1\0")
                self.assertEqual(int.from_bytes(fast[8:12], "little"), 8)
                self.assertEqual(int.from_bytes(fast[12:16], "little"), 6)
                pixels = subprocess.run(["zstd", "-d", "-q", "-c", "-"], input=fast[16:], stdout=subprocess.PIPE,
                                        check=True).stdout
                expected = subprocess.run(["convert", str(folder / f"{name}.png"), "-depth", "8", "BGRA:-"],
                                          stdout=subprocess.PIPE, check=True).stdout
                self.assertEqual(pixels, expected, name)


if __name__ == "__main__":
    unittest.main()
