"""Voices: clip names and set names, the voice table, and real renders that redo only what changed."""

import json
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

from pipeline import voices as v

ROOT = pathlib.Path(__file__).resolve().parents[2]
FIXTURE = ROOT / "tests" / "data" / "tools" / "voices"
SCRIPT = ROOT / "tools" / "build-voices.py"


class NamingTest(unittest.TestCase):
    def test_clip_and_set_names_follow_the_conversation_path(self):
        plain = "languages/en/Conversations/Part_1/4/Intro"
        self.assertEqual(v.clip_path(plain, 0), "sounds/voices/Conversations/Part_1/4/Intro/000")
        self.assertEqual(v.clip_path(plain, 12), "sounds/voices/Conversations/Part_1/4/Intro/012")
        self.assertEqual(v.set_name(plain, {}), "Intro")
        choice = "languages/en/Conversations/Part_1/5/Arrest/2/Confession"
        self.assertEqual(v.set_name(choice, {"choicePathPrefix": "Arrest"}), "2_Confession")
        with self.assertRaises(v.VoiceError):
            v.set_name("languages/en/MetaGameConversations/Location_2/Intro", {"choicePathPrefix": "Arrest"})

    def test_spoken_text_drops_tags_but_keeps_angle_words(self):
        cases = [("Look <b>here</b>!", "Look here!"), ("<color=#FF0000AA>Red</color> key <sprite=2>", "Red key"),
                 ("  two\n lines ", "two lines"), ("3 < 4 > 2", "3 < 4 > 2"), ("", "")]
        for text, spoken in cases:
            with self.subTest(text):
                self.assertEqual(v.spoken_text(text), spoken)

    def test_a_clip_key_changes_with_what_is_heard_only(self):
        voice = {"voice": "en", "variant": "", "pitch": 50, "speed": 165}
        self.assertEqual(v.clip_key("Hi <b>there</b>", voice), v.clip_key("Hi there", voice))
        self.assertNotEqual(v.clip_key("Hi there", voice), v.clip_key("Hi there!", voice))
        self.assertNotEqual(v.clip_key("Hi", voice), v.clip_key("Hi", dict(voice, pitch=51)))

    def test_lines_need_one_speaker_each(self):
        with self.assertRaisesRegex(v.VoiceError, "2 speakers in order but 1 lines"):
            v.lines_of("x", {"order": ["a", "b"], "text": ["one"]})
        with self.assertRaises(v.VoiceError):
            v.lines_of("x", {"order": ["a"], "text": [3]})


class VoiceTableTest(unittest.TestCase):
    def table(self, content):
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder)
        path = pathlib.Path(folder) / "characters.json"
        path.write_text(json.dumps(content) if not isinstance(content, str) else content)
        return path

    def test_bad_tables_are_refused_naming_the_entry(self):
        good = {"voice": "en-gb", "variant": "m3", "pitch": 40, "speed": 160}
        cases = [
            ("no default", {"characters": {}}, "default"),
            ("unknown field", {"default": dict(good, volume=3)}, "only"),
            ("pitch out of range", {"default": dict(good, pitch=120)}, "pitch"),
            ("speed as text", {"default": dict(good, speed="fast")}, "speed"),
            ("voice with options", {"default": dict(good, voice="en -a 200")}, "voice"),
            ("variant path", {"default": dict(good, variant="../m3")}, "variant"),
            ("bad character", {"default": good, "characters": {"maid": {"pitch": True}}}, "characters/maid"),
            ("not JSON", "{", "characters.json"),
        ]
        for name, content, part in cases:
            with self.subTest(name), self.assertRaisesRegex(v.VoiceError, part):
                v.load_voices(self.table(content))

    def test_unknown_characters_take_the_default_voice(self):
        voices = v.load_voices(FIXTURE / "characters.json")
        self.assertEqual(v.voice_for(voices, "maid")["variant"], "f2")
        self.assertEqual(v.voice_for(voices, "stranger"), voices[""])


class RenderTest(unittest.TestCase):
    def setUp(self):
        self.folder = pathlib.Path(tempfile.mkdtemp())
        self.addCleanup(shutil.rmtree, self.folder)
        self.resources = self.folder / "resources"
        shutil.copytree(FIXTURE / "resources", self.resources)
        self.out = self.folder / "out"

    def build(self, resources=None):
        done = subprocess.run([sys.executable, str(SCRIPT), "--resources", str(resources or self.resources),
                               "--voices", str(FIXTURE / "characters.json"), "--out", str(self.out),
                               "--work", str(self.folder / "work")],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.assertEqual(done.returncode, 0, done.stderr)
        return done.stdout

    def clip(self, name):
        return self.out / "sounds" / "voices" / "Conversations" / "Part_1" / name

    def test_every_line_becomes_an_ogg_clip_listed_by_its_set(self):
        self.build()
        index = json.loads((self.out / "sounds/voices/index.json").read_text())
        self.assertEqual([(c["conversation"], c["set"], len(c["clips"])) for c in index["conversations"]], [
            ("languages/en/Conversations/Part_1/4/Intro", "Intro", 3),
            ("languages/en/Conversations/Part_1/5/Arrest/2/Confession", "2_Confession", 1),
        ])
        for name in ("4/Intro/000.ogg", "4/Intro/001.ogg", "4/Intro/002.ogg", "5/Arrest/2/Confession/000.ogg"):
            with self.subTest(name):
                self.assertEqual(self.clip(name).read_bytes()[:4], b"OggS")
        # The empty third line is a short silence, far shorter than a spoken one.
        self.assertLess(self.clip("4/Intro/002.ogg").stat().st_size, self.clip("4/Intro/000.ogg").stat().st_size)
        audio = json.loads(self.clip("4/Intro.asset.json").read_text())
        self.assertEqual(audio, {"type": "ConversationAudio", "audios": [
            "sounds/voices/Conversations/Part_1/4/Intro/000", "sounds/voices/Conversations/Part_1/4/Intro/001",
            "sounds/voices/Conversations/Part_1/4/Intro/002"]})
        self.assertFalse((self.out / "sounds/voices/Chapters").exists(), "other data assets are not spoken")

    def test_a_second_build_renders_only_the_changed_line_and_drops_removed_ones(self):
        self.assertIn("4 rendered", self.build())
        first = {p: p.read_bytes() for p in self.out.rglob("*.ogg")}
        self.assertIn(", 0 rendered, 0 removed", self.build())
        intro = self.resources / "languages/en/Conversations/Part_1/4/Intro.asset.json"
        asset = json.loads(intro.read_text())
        asset["order"], asset["text"] = asset["order"][:2], [asset["text"][0], "Yes, sir. Right after dinner."]
        intro.write_text(json.dumps(asset))
        self.assertIn("2 conversations, 3 lines, 1 rendered, 1 removed", self.build())
        self.assertFalse(self.clip("4/Intro/002.ogg").exists())
        self.assertEqual(self.clip("4/Intro/000.ogg").read_bytes(), first[self.clip("4/Intro/000.ogg")])
        self.assertNotEqual(self.clip("4/Intro/001.ogg").read_bytes(), first[self.clip("4/Intro/001.ogg")])

    def test_renders_are_byte_identical(self):
        self.build()
        first = {p.relative_to(self.out): p.read_bytes() for p in self.out.rglob("*") if p.is_file()}
        shutil.rmtree(self.out)
        self.build()
        second = {p.relative_to(self.out): p.read_bytes() for p in self.out.rglob("*") if p.is_file()}
        self.assertEqual(first, second)

    def test_no_conversations_is_no_work(self):
        empty = self.folder / "empty"
        empty.mkdir()
        self.assertIn("0 conversations, 0 lines, 0 rendered", self.build(empty))
        self.assertEqual(json.loads((self.out / "sounds/voices/index.json").read_text())["conversations"], [])

    def test_a_broken_conversation_stops_the_build_naming_it(self):
        bad = self.resources / "languages/en/Conversations/Part_1/4/Broken.asset.json"
        bad.write_text('{"type": "Conversation", "order": ["maid"], "text": []}')
        done = subprocess.run([sys.executable, str(SCRIPT), "--resources", str(self.resources), "--voices",
                               str(FIXTURE / "characters.json"), "--out", str(self.out), "--work",
                               str(self.folder / "work")], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.assertNotEqual(done.returncode, 0)
        self.assertIn("Broken", done.stderr)


if __name__ == "__main__":
    unittest.main()
