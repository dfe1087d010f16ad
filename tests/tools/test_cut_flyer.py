"""The flyer cutter: neighbours share their torn line, and the pieces' template fits together."""

import importlib.util
import json
import pathlib
import shutil
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
SPEC = importlib.util.spec_from_file_location("cut_flyer", ROOT / "tools" / "cut-flyer.py")
cut_flyer = importlib.util.module_from_spec(SPEC)
SPEC.loader.exec_module(cut_flyer)

CUT = {"columns": 3, "rows": 2, "seed": 5, "tear": {"step": 13, "amplitude": 7},
       "resource": "Minigames/Test", "sheetCentre": [0.5, 0.25],
       "scatter": [[-4, 1], [4, 1], [-4, -1], [4, -1], [0, -3]]}


def pieces():
    result = cut_flyer.cut(CUT, 390, 540)
    for p in result:
        x0, y0, x1, y1 = cut_flyer.bounds(p["outline"])
        p["box"] = (x0, y0, x1, y1)
    return result


class CutTest(unittest.TestCase):
    def test_neighbours_are_cut_along_the_same_torn_line(self):
        result = pieces()
        for n, p in enumerate(result):
            for m, mid in p["neighbours"]:
                with self.subTest(piece=n, neighbour=m):
                    shared = set(p["outline"]) & set(result[m]["outline"])
                    # A torn line has many points; both pieces carry every one of them.
                    self.assertGreater(len(shared), 6)
                    self.assertIn((n, mid), result[m]["neighbours"])

    def test_the_assembled_sheet_brings_every_joint_onto_its_compare_marker(self):
        result = pieces()
        sheet = cut_flyer.template(CUT, result, 390, 540)
        objects = {c["id"]: c for c in sheet["children"]}
        markers = {}
        centre = {}
        for piece in sheet["children"]:
            x0, y0, x1, y1 = result[int(piece["id"][5:])]["box"]
            centre[piece["id"]] = cut_flyer.to_world(((x0 + x1) / 2, (y0 + y1) / 2), 390, 540)
            for marker in piece["children"]:
                markers[marker["id"]] = piece["id"], marker["transform"]["position"]
        def world(marker_id):
            owner, (x, y) = markers[marker_id]
            return centre[owner][0] + x, centre[owner][1] + y
        for piece_id, piece in objects.items():
            part = next(c for c in piece["components"] if c["type"] == "PuzzlePart")
            lengths = {len(part[f]) for f in ("availablePoints", "compareWithPoints", "fromCenterOfOtherPart",
                                                "offsetX", "offsetY")}
            self.assertEqual(len(lengths), 1, piece_id)
            for k, neighbour in enumerate(part["fromCenterOfOtherPart"]):
                with self.subTest(piece=piece_id, joint=k):
                    a, b = world(part["availablePoints"][k][1:]), world(part["compareWithPoints"][k][1:])
                    self.assertAlmostEqual(a[0], b[0], places=3)
                    self.assertAlmostEqual(a[1], b[1], places=3)
                    self.assertEqual(markers[part["compareWithPoints"][k][1:]][0], neighbour[1:])
                    here, there = centre[piece_id], centre[neighbour[1:]]
                    self.assertAlmostEqual(part["offsetX"][k], here[0] - there[0], places=3)
                    self.assertAlmostEqual(part["offsetY"][k], here[1] - there[1], places=3)
        # The first piece starts in its place on the sheet; the others where the cut says.
        first = objects["piece0"]["transform"]["position"]
        self.assertAlmostEqual(first[0], CUT["sheetCentre"][0] + centre["piece0"][0], places=3)
        self.assertEqual(objects["piece3"]["transform"]["position"], CUT["scatter"][2])

    def test_a_scatter_list_of_the_wrong_length_is_refused(self):
        with self.assertRaises(ValueError):
            cut_flyer.template(dict(CUT, scatter=[[0, 0]]), pieces(), 390, 540)

    @unittest.skipUnless(shutil.which("rsvg-convert"), "rsvg-convert is not installed")
    def test_the_shipped_flyer_cuts_the_same_way_twice(self):
        outputs = []
        for _ in range(2):
            with tempfile.TemporaryDirectory() as out:
                self.assertEqual(cut_flyer.main(["--cut", str(ROOT / "assets/art/minigames/torn_flyer.cut.json"),
                                                 "--assets", str(ROOT / "assets"), "--out", out]), 0)
                folder = pathlib.Path(out) / "Minigames" / "TornFlyer"
                outputs.append((folder / "Pieces.template.json").read_text())
                self.assertEqual(len(list(folder.glob("piece_*.png"))), 6)
        self.assertEqual(outputs[0], outputs[1])
        json.loads(outputs[0])


if __name__ == "__main__":
    unittest.main()
