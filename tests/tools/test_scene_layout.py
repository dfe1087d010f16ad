"""Scene layout: regions, difficulties, dealing objects to spots, and whether episode draws succeed."""

import json
import pathlib
import random
import subprocess
import sys
import tempfile
import unittest

from pipeline import scene_layout as sl

ROOT = pathlib.Path(__file__).resolve().parents[2]
SCRIPT = ROOT / "tools" / "scene-layout.py"
EXAMPLE = ROOT / "tests" / "data" / "tools" / "scene-layout" / "study.layout.json"
BOUNDS = [-12.0, -6.0, 24.0, 12.0]


def spot(group, x=0.0, y=0.0, size=1.0, **extra):
    return dict({"group": group, "position": [x, y], "size": [size, size]}, **extra)


def placement(name, group, difficulty, region="REGION_A", obj=None, position=(0.0, 0.0), size=(1.0, 1.0)):
    return {"name": name, "object": obj or name, "group": group, "difficulty": difficulty, "region": region,
            "position": list(position), "size": list(size)}


class RegionAndDifficultyTest(unittest.TestCase):
    def test_regions_are_thirds_across_and_halves_down(self):
        cases = [((-11, 5), "REGION_A"), ((0, 5), "REGION_B"), ((11, 5), "REGION_C"), ((-11, -5), "REGION_D"),
                 ((0, -5), "REGION_E"), ((11, -5), "REGION_F"), ((-4.01, 0.0), "REGION_A"), ((-3.99, -0.01), "REGION_E"),
                 ((12.0, 6.0), "REGION_C"), ((-30, -30), "REGION_D")]
        for position, region in cases:
            with self.subTest(position):
                self.assertEqual(sl.region_of(position, BOUNDS), region)

    def test_small_things_in_clutter_are_hard(self):
        t = sl.DEFAULT_THRESHOLDS
        cases = [((0.5, 0.5), 0.0, 3), ((1.0, 1.0), 0.0, 2), ((1.0, 1.0), 0.5, 3), ((2.0, 2.0), 0.0, 1),
                 ((2.0, 2.0), 1.0, 2), ((4.0, 0.25), 0.0, 2), ((1.6, 1.6), 0.2, 2)]
        for size, clutter, difficulty in cases:
            with self.subTest(size=size, clutter=clutter):
                self.assertEqual(sl.difficulty_of(size, clutter, t), difficulty)


class PlanTest(unittest.TestCase):
    def test_objects_are_dealt_in_turn_never_twice_in_a_group(self):
        layout = {"objects": ["key", "cup", "pen"], "scene": {"bounds": BOUNDS},
                  "spots": [spot("shelf"), spot("shelf"), spot("shelf"), spot("desk"), spot("desk", object="key"),
                            spot("floor", difficulty=1)]}
        placements = sl.plan(layout)
        self.assertEqual([(p["group"], p["object"], p["name"]) for p in placements], [
            ("shelf", "key", "key"), ("shelf", "cup", "cup"), ("shelf", "pen", "pen"),
            ("desk", "cup", "cup_2"), ("desk", "key", "key_2"), ("floor", "pen", "pen_2")])
        self.assertEqual(placements[5]["difficulty"], 1)
        self.assertEqual(len({p["name"] for p in placements}), len(placements))

    def test_bad_layouts_are_refused_naming_the_place(self):
        cases = [
            ("more spots than objects", {"objects": ["key"], "spots": [spot("a"), spot("a")]}, "more spots than objects"),
            ("unknown object", {"objects": ["key"], "spots": [spot("a", object="cup")]}, "spots/0/object"),
            ("same object twice", {"objects": ["key", "cup"], "spots": [spot("a", object="key"), spot("a", object="key")]}, "twice"),
            ("no size", {"objects": ["key"], "spots": [{"group": "a", "position": [0, 0]}]}, "spots/0/size"),
            ("zero size", {"objects": ["key"], "spots": [spot("a", size=0)]}, "positive"),
            ("clutter", {"objects": ["key"], "spots": [spot("a", clutter=2)]}, "clutter"),
            ("no objects", {"objects": [], "spots": [spot("a")]}, "objects"),
            ("duplicate objects", {"objects": ["key", "key"], "spots": [spot("a")]}, "twice"),
            ("unknown spot field", {"objects": ["key"], "spots": [dict(spot("a"), colour=1)]}, "spots/0"),
            ("thresholds", {"objects": ["key"], "spots": [spot("a")], "difficulty": {"hard": 2, "medium": 1}}, "difficulty"),
        ]
        for name, layout, part in cases:
            with self.subTest(name), self.assertRaisesRegex(sl.LayoutError, part):
                sl.plan(layout)

    def test_the_template_groups_placements_and_fits_pictures_to_spots(self):
        placements = [placement("key", "shelf", 3, size=(0.96, 0.5)), placement("cup", "shelf", 1)]
        out = sl.template(placements, {"key": (1.92, 1.92)}, {"word": "Words/{object}"})
        self.assertEqual(out["name"], "FindableObjects")
        [shelf] = out["children"]
        self.assertEqual([c["name"] for c in shelf["children"]], ["key", "cup"])
        key = shelf["children"][0]
        self.assertEqual(key["transform"]["scale"], 0.2604)
        self.assertEqual(key["components"][2], {"type": "FindableObject", "_difficulty": 3, "_region": "REGION_A",
                                                "word": "Words/key"})
        self.assertNotIn("scale", shelf["children"][1]["transform"], "no frame size, no scale")


class DrawTest(unittest.TestCase):
    def test_enough_of_each_difficulty_is_not_enough_without_distinct_groups_and_words(self):
        need = {3: 2, 2: 0, 1: 0}
        cases = [
            ("two groups", [placement("a", "g1", 3), placement("b", "g2", 3)], True),
            ("one group", [placement("a", "g1", 3), placement("b", "g1", 3)], False),
            ("one word", [placement("a", "g1", 3, obj="key"), placement("b", "g2", 3, obj="key")], False),
            ("wrong difficulty", [placement("a", "g1", 3), placement("b", "g2", 2)], False),
            # The only second hard group is also the only medium one: both needs cannot be met.
            ("shared group", [placement("a", "g1", 3), placement("b", "g2", 3), placement("c", "g2", 2)], None),
        ]
        for name, candidates, expected in cases:
            with self.subTest(name):
                wanted = {3: 2, 2: 1, 1: 0} if expected is None else need
                self.assertEqual(sl.feasible(candidates, wanted), expected is True)
                rng = random.Random(5)
                completed = sum(sl.simulate_draw(candidates, wanted, rng) for _ in range(20))
                self.assertEqual(completed, 20 if expected is True else 0)

    def test_hidden_excluded_and_must_show_placements_are_not_drawn(self):
        view = {"width": 20.0, "height": 10.0, "panelShare": 0.8}
        ui = [{"name": "timer", "center": [-9.0, 4.5], "size": [2.0, 1.0]}]
        placements = [
            placement("off_screen", "g1", 3, position=(10.5, 0)),
            placement("under_panel", "g2", 3, position=(0, -4.4)),
            placement("under_timer", "g3", 3, position=(-8.2, 4.0)),
            placement("gone", "g4", 3, position=(0, 0)),
            placement("shown", "g5", 3, position=(2, 0)),
            placement("shown_word", "g6", 3, obj="shown", position=(4, 0)),
            placement("free", "g7", 3, position=(-2, 0)),
        ]
        episode = {"name": "E", "difficulty_3_wordsCount": 2, "PlacementsThatNeedToBeGone": ["gone"],
                   "PlacementsThatNeedToBeShown": ["shown"]}
        finding = sl.check_episode(episode, placements, view, ui, draws=10, seed=1)
        self.assertEqual(finding["need"], {"3": 1, "2": 0, "1": 0}, "the must-show placement counts against its need")
        self.assertEqual(finding["eligible"]["3"], 1, "only 'free' is left")
        self.assertTrue(finding["possible"])
        self.assertEqual(finding["completed"], 10)
        episode["difficulty_3_wordsCount"] = 3
        self.assertFalse(sl.check_episode(episode, placements, view, ui, draws=10, seed=1)["possible"])
        with self.assertRaisesRegex(sl.LayoutError, "no placement named 'nothing'"):
            sl.check_episode({"PlacementsThatNeedToBeGone": ["nothing"]}, placements, view, ui, 1, 1)

    def test_the_draw_spreads_picks_over_regions(self):
        # One hard placement per region in its own group: two hard words need two regions.
        candidates = [placement(f"p{r}", f"g{r}", 3, region=sl.REGIONS[r]) for r in range(6)]
        rng = random.Random(3)
        self.assertTrue(all(sl.simulate_draw(candidates, {3: 6, 2: 0, 1: 0}, rng) for _ in range(10)))
        self.assertFalse(sl.simulate_draw(candidates, {3: 7, 2: 0, 1: 0}, rng))


class ProgramTest(unittest.TestCase):
    def run_layout(self, layout_path, *extra):
        return subprocess.run([sys.executable, str(SCRIPT), str(layout_path), *extra],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)

    def test_the_example_lays_out_and_every_episode_can_draw(self):
        with tempfile.TemporaryDirectory() as folder:
            out, report = pathlib.Path(folder) / "Findable.template.json", pathlib.Path(folder) / "report.json"
            done = self.run_layout(EXAMPLE, "--out", str(out), "--report", str(report))
            self.assertEqual(done.returncode, 0, done.stderr)
            self.assertIn("Episode_5: needs 3/2/1 = 3/4/4", done.stdout)
            template = json.loads(out.read_text())
            self.assertEqual(len(template["children"]), 18)
            findings = json.loads(report.read_text())["episodes"]
            self.assertTrue(all(f["possible"] for f in findings))

    def test_an_impossible_episode_fails_the_run(self):
        layout = json.loads(EXAMPLE.read_text())
        layout["episodes"].append({"name": "Greedy", "difficulty_3_wordsCount": 13})
        with tempfile.TemporaryDirectory() as folder:
            path = pathlib.Path(folder) / "layout.json"
            path.write_text(json.dumps(layout))
            done = self.run_layout(path)
            self.assertEqual(done.returncode, 1)
            self.assertIn("Greedy: needs 3/2/1 = 13/0/0", done.stdout)
            self.assertIn("CANNOT", done.stdout)
            path.write_text("[1, 2]")
            done = self.run_layout(path)
            self.assertNotEqual(done.returncode, 0)
            self.assertIn("JSON object", done.stderr)


if __name__ == "__main__":
    unittest.main()


class SceneRulesTest(unittest.TestCase):
    """Objects resting on surfaces, pieces hiding them, tappable sizes and variety in play order."""

    MAP = {"drawing": "room", "width": 2560, "height": 1080,
           "surfaces": [{"name": "shelf", "line": [-5, 5, 1.0]}, {"name": "seat", "area": [-5, -3, 5, -2]},
                        {"name": "board", "area": [-2, 2, 2, 4], "hold": "whole"}],
           "pieces": [{"name": "arm", "sprite": "room_arm", "box": [1230, 340, 100, 200]}],
           "depicts": ["wall clock", "books"]}

    def test_resting_is_judged_by_the_bottom_edge(self):
        from pipeline import scene_rules as sr
        surfaces = sr.load_surface_map(self.MAP)["surfaces"]
        cases = [([0, 1.5], [1, 1], "shelf", True), ([0, 1.6], [1, 1], "shelf", False), ([6, 1.5], [1, 1], "shelf", False),
                 ([0, -2.2], [1, 1], "seat", True), ([0, -3.6], [1, 1], "seat", False),
                 ([0, 3], [1, 1], "board", True), ([1.8, 3], [1, 1], "board", False)]
        for center, box, name, rests in cases:
            with self.subTest(center=center, surface=name):
                self.assertEqual(sr.on_surface(center, box, surfaces[name]), rests)

    def test_a_spot_is_set_on_its_surface_from_its_picture(self):
        from pipeline import scene_rules as sr
        surface_map = sr.load_surface_map(self.MAP)
        layout = {"objects": ["cup"], "scene": {"bounds": [-12.8, -5.4, 25.6, 10.8]},
                  "spots": [{"group": "a", "surface": "shelf", "x": 1.0, "size": [0.8, 0.8], "rotation": 90},
                            {"group": "b", "surface": "seat", "x": 0.0, "y": -2.5, "scale": 0.2}]}
        placements = sr.resolve(sl.plan(layout), layout, surface_map, {"cup": (2.0, 1.0)}, 44, 66.67)
        shelf, seat = placements
        # Fitted into 0.8: 0.8 x 0.4, turned upright: 0.4 wide, 0.8 tall, bottom on y 1.
        self.assertAlmostEqual(shelf["size"][1], 0.8)
        self.assertAlmostEqual(shelf["position"][1] - shelf["size"][1] / 2, 1.0)
        self.assertAlmostEqual(seat["position"][1], -2.5 + 0.1)
        # 0.2 units tall is 13 px: the collider is padded to 44 px (0.66 units).
        self.assertAlmostEqual(seat["collider"][1], 44 / 66.67, places=3)
        # On their surfaces and tappable: only the room as a whole is short of hidden and
        # overlapping placements.
        problems = sr.check(placements, surface_map, 44, 66.67, {"cup": "Cup"})
        self.assertEqual([p for p in problems if p.startswith("cup")], [])
        self.assertTrue(any("partly hidden" in p for p in problems))

    def test_words_painted_into_the_drawing_are_refused(self):
        from pipeline import scene_rules as sr
        cases = [("Clock", "wall clock", True), ("Alarm Clock", "wall clock", False), ("Books", "books", True),
                 ("Book", "books", False), ("Wall Clock", "clock", True)]
        for word, depicted, clash in cases:
            with self.subTest(word=word, depicted=depicted):
                self.assertEqual(sr.words_clash(word, depicted), clash)

    def test_play_order_repeats_show_when_the_pool_is_too_small(self):
        from pipeline import scene_rules as sr
        def pool(n):
            return [placement(f"p{i}", f"g{i}", 1, sl.REGIONS[i % 6], obj=f"o{i}") for i in range(n)]
        need = {3: 0, 2: 0, 1: 5}
        sequence = [(f"Episode_{i}", need) for i in range(6)]
        self.assertGreater(sr.repeats_in_order(pool(6), sequence, 20, 1)[0], 0)
        self.assertEqual(sr.repeats_in_order(pool(18), sequence, 20, 1)[0], 0)
