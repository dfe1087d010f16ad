"""Atlas packing: every picture placed once, inside its page, never over another."""

import random
import unittest

from pipeline import atlas_packer as packer


def boxes_of(sizes):
    return [packer.Box(f"p{i}", w + 10, h + 10, 5, 5, w, h) for i, (w, h) in enumerate(sizes)]


class GroupTest(unittest.TestCase):
    """Pictures the same content names share pages, so a chapter or a screen decodes only those."""

    def test_pictures_are_grouped_by_the_files_that_name_them(self):
        # Files in order: chapter 1, chapter 2, a dialog.
        mentions = [{"key", "lamp", "cup", "pin", "coin"}, {"cup", "globe", "coin"}, {"frame", "pin", "coin"}]
        big, small = 100, 30
        cases = [
            ("each set of users its own group, unnamed last",
             {"key": big, "lamp": big, "cup": big, "pin": big, "globe": big, "frame": big, "coin": big, "spare": big},
             [["key", "lamp"], ["cup"], ["coin"], ["pin"], ["globe"], ["frame"], ["spare"]]),
            # "cup" (chapters 1 and 2) and "pin" (chapter 1 and the dialog) are each too small
            # alone but not together: one group of chapter 1's shared pictures.
            ("small groups of one first file are joined",
             {"key": big, "lamp": big, "cup": small, "pin": small, "globe": big, "frame": big, "coin": big, "spare": big},
             [["key", "lamp"], ["cup", "pin"], ["coin"], ["globe"], ["frame"], ["spare"]]),
            # Still small together: the pool, which comes first.
            ("what stays small is pooled",
             {"key": small, "lamp": small, "cup": 10, "pin": 10, "globe": big, "frame": small, "coin": 10, "spare": small},
             [["coin", "cup", "frame", "pin"], ["key", "lamp"], ["globe"], ["spare"]]),
        ]
        for name, areas, expected in cases:
            with self.subTest(name):
                names = list(areas)
                groups = packer.group_by_users(names, mentions, areas, min_area=50)
                self.assertEqual(groups, expected)
                # The same however the pictures were listed.
                self.assertEqual(packer.group_by_users(list(reversed(names)), mentions, areas, 50), expected)

    def test_each_group_fills_pages_of_its_own(self):
        boxes = boxes_of([(100, 100)] * 6)
        groups = [["p0", "p1"], ["p2", "gone"], [], ["p3", "p4"]]
        pages = packer.pack_groups(boxes, groups, 512, 2)
        on_pages = [sorted(b.name for b, _, _ in page["placements"]) for page in pages]
        # p5 is in no group: it goes with the last group; a name with no picture is skipped.
        self.assertEqual(on_pages, [["p0", "p1"], ["p2"], ["p3", "p4", "p5"]])


class PackTest(unittest.TestCase):
    def assert_valid(self, pages, boxes, max_size, padding):
        placed = [name for page in pages for name in (b.name for b, _, _ in page["placements"])]
        self.assertEqual(sorted(placed), sorted(b.name for b in boxes), "each picture exactly once")
        for page in pages:
            w, h = page["size"]
            self.assertLessEqual(w, max_size)
            self.assertLessEqual(h, max_size)
            rects = [[x, y, b.w + padding, b.h + padding] for b, x, y in page["placements"]]
            for x, y, rw, rh in rects:
                self.assertGreaterEqual(x, 0)
                self.assertGreaterEqual(y, 0)
                self.assertLessEqual(x + rw - padding, w)
                self.assertLessEqual(y + rh - padding, h)
            for i, a in enumerate(rects):
                for b in rects[i + 1:]:
                    self.assertFalse(packer.overlaps(a, b), f"{a} overlaps {b}")

    def test_mixed_sizes_fill_pages_without_overlap(self):
        rng = random.Random(1)
        cases = [
            ("uniform icons", [(190, 190)] * 120, 2048, 2),
            ("mixed ui", [(rng.randint(10, 900), rng.randint(10, 600)) for _ in range(80)], 2048, 2),
            ("tiny page forces many pages", [(rng.randint(5, 60), rng.randint(5, 60)) for _ in range(200)], 128, 1),
            ("one exact fit", [(2046, 2046)], 2048, 2),
        ]
        for name, sizes, max_size, padding in cases:
            with self.subTest(name):
                boxes = boxes_of(sizes)
                pages = packer.pack(boxes, max_size, padding)
                self.assert_valid(pages, boxes, max_size, padding)

    def test_uniform_icons_use_most_of_a_page(self):
        boxes = boxes_of([(100, 100)] * 400)  # 102 with padding: 20 per row fit in 2048
        pages = packer.pack(boxes, 2048, 2)
        self.assertEqual(len(pages), 1)
        self.assertEqual(len(pages[0]["placements"]), 400)

    def test_result_does_not_depend_on_input_order(self):
        rng = random.Random(2)
        sizes = [(rng.randint(10, 300), rng.randint(10, 300)) for _ in range(60)]
        boxes = boxes_of(sizes)
        first = packer.pack(boxes, 1024, 2)
        shuffled = list(boxes)
        rng.shuffle(shuffled)
        second = packer.pack(shuffled, 1024, 2)
        as_table = lambda pages: [[(b.name, x, y) for b, x, y in p["placements"]] for p in pages]
        self.assertEqual(as_table(first), as_table(second))

    def test_picture_larger_than_a_page_is_refused(self):
        with self.assertRaisesRegex(ValueError, "does not fit"):
            packer.pack(boxes_of([(2047, 10)]), 2048, 2)


class TrimTest(unittest.TestCase):
    def test_trim_geometry(self):
        cases = [
            ("30x40+5+6", (5, 6, 30, 40)),
            ("1x1+0+0", (0, 0, 1, 1)),
            ("0x0+0+0", (0, 0, 1, 1)),          # nothing kept: one pixel
            ("1x1+-1+-1", (0, 0, 1, 1)),        # transparent picture as ImageMagick reports it
            ("90x90+20+20", (0, 0, 1, 1)),      # box leaving the picture
        ]
        for geometry, expected in cases:
            with self.subTest(geometry):
                b = packer.parse_trim("x", 100, 100, geometry)
                self.assertEqual((b.x, b.y, b.w, b.h), expected)
        with self.assertRaises(ValueError):
            packer.parse_trim("x", 100, 100, "garbage")

    def test_half_set_box_covers_the_same_area(self):
        cases = [
            ((5, 6, 30, 41), 100, 100, (2, 3, 16, 21)),
            ((0, 0, 100, 100), 50, 50, (0, 0, 50, 50)),
            ((99, 99, 1, 1), 50, 50, (49, 49, 1, 1)),
        ]
        for (x, y, w, h), sw, sh, expected in cases:
            with self.subTest((x, y, w, h)):
                b = packer.scaled_box(packer.Box("x", 100, 100, x, y, w, h), 0.5, sw, sh)
                self.assertEqual((b.x, b.y, b.w, b.h), expected)
                self.assertLessEqual(b.x + b.w, sw)
                self.assertLessEqual(b.y + b.h, sh)


class TileTest(unittest.TestCase):
    def test_tiles_cover_the_picture_and_share_its_centre(self):
        cases = [(2560, 1080, 2048, 2), (1920, 1080, 2048, 1), (5000, 3000, 2048, 6), (1280, 540, 2048, 1)]
        for w, h, max_size, count in cases:
            with self.subTest((w, h)):
                tiles = packer.tile_boxes("bg", w, h, max_size)
                self.assertEqual(len(tiles), count)
                self.assertEqual(sum(b.w * b.h for b, _ in tiles), w * h)
                for box, (px, py) in tiles:
                    self.assertLessEqual(box.w, max_size)
                    self.assertLessEqual(box.h, max_size)
                    # The pivot, measured from the tile's bottom-left, lands on the picture centre.
                    self.assertAlmostEqual(box.x + px * box.w, w / 2)
                    self.assertAlmostEqual(box.y + box.h - py * box.h, h / 2)

    def test_frame_entry_format(self):
        entry = packer.frame(packer.Box("k", 192, 192, 10, 20, 100, 80), 7, 9, 100)
        self.assertEqual(entry, {"rect": [7, 9, 100, 80], "pivot": [0.5, 0.5], "pixelsPerUnit": 100,
                                 "sourceSize": [192, 192], "offset": [10, 20]})


if __name__ == "__main__":
    unittest.main()
