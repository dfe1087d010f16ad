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


def svg(path, w, h, colour):
    path.write_text(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}">'
                    f'<rect width="{w}" height="{h}" fill="{colour}"/></svg>', encoding="utf-8")


class GroupedPagesTest(unittest.TestCase):
    """A chapter's pictures go on pages of their own, found from the content that names them."""

    def test_pictures_named_by_the_same_content_share_pages_of_their_own(self):
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            assets = root / "assets"
            (assets / "art" / "pics").mkdir(parents=True)
            (assets / "resources" / "Chapters").mkdir(parents=True)
            for name in ("key", "lamp", "cup", "spare"):
                svg(assets / "art" / "pics" / f"{name}.svg", 40, 30, "#804020")
            config = {"maxPageSize": 256, "padding": 2, "sets": [{"name": "full", "scale": 1.0, "pixelsPerUnit": 100}],
                      "atlases": [{"name": "pics", "kind": "packed", "sources": ["art/pics/*.svg"], "minGroupArea": 1,
                                   "groupBy": ["resources/**/*.json"]}]}
            (assets / "art" / "atlases.json").write_text(json.dumps(config), encoding="utf-8")
            chapter_1 = assets / "resources" / "Chapters" / "Chapter_1.template.json"
            chapter_1.write_text(json.dumps({"roots": [{"sprite": "key"}, {"sprite": "lamp"}]}), encoding="utf-8")
            (assets / "resources" / "Chapters" / "Chapter_2.template.json").write_text(
                json.dumps({"roots": [{"sprite": "cup"}, {"name": "not a picture"}]}), encoding="utf-8")
            groups_file = root / "groups" / "pics.json"
            build_atlases.write_groups(assets, "pics", groups_file)
            self.assertEqual(build_atlases.read_groups(groups_file, "pics"), [["key", "lamp"], ["cup"], ["spare"]])

            # A content edit that names no new picture leaves the groups file alone (no rebuild).
            before = groups_file.stat().st_mtime_ns
            chapter_1.write_text(json.dumps({"roots": [{"sprite": "lamp"}, {"sprite": "key", "x": 1}]}), encoding="utf-8")
            build_atlases.write_groups(assets, "pics", groups_file)
            self.assertEqual(groups_file.stat().st_mtime_ns, before)

            out = root / "out"
            build_atlases.build_atlas(assets, out, root / "work", "pics", groups_file)
            listing = json.loads((out / "full" / "pics.atlas.json").read_text(encoding="utf-8"))
            frames = [sorted(json.loads((out / "full" / page).read_text(encoding="utf-8"))["frames"])
                      for page in listing["pages"]]
            self.assertEqual(frames, [["key", "lamp"], ["cup"], ["spare"]])

            # Groups written for another atlas, or damaged, are refused rather than misread.
            groups_file.write_text(json.dumps({"atlas": "other", "groups": []}), encoding="utf-8")
            with self.assertRaises(ValueError):
                build_atlases.read_groups(groups_file, "pics")


if __name__ == "__main__":
    unittest.main()
