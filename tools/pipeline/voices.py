"""Voice lines: which conversations speak, what each clip is called, and how a voice is chosen.

A conversation is a data asset whose "type" is "Conversation" under languages/en/ of the
resources; its `order` names the speaker of each line and `text` the line. Each line becomes
the clip sounds/voices/<path after languages/en>/<line, three digits>.ogg, so the clips of
a conversation sort in line order, and its voice set lists them by resource path.
"""

import hashlib
import json
import pathlib
import re

MASTER = "languages/en"
VOICES_FOLDER = "sounds/voices"
# A choice conversation is spoken like any other.
CONVERSATION_TYPES = ("Conversation", "ChoiceConversation")
ASSET_SUFFIX = ".asset.json"
# Bumped when the rendering changes in a way the inputs do not show, so every clip is redone.
RENDER_VERSION = 1

_TAG = re.compile(r"<(/?(b|i|color)(=[^>]*)?|sprite=\d+)>")
_VOICE_NAME = re.compile(r"^[a-z]{2,3}(-[a-z0-9]+)*$")
_VARIANT_NAME = re.compile(r"^[A-Za-z0-9_-]+$")


class VoiceError(ValueError):
    pass


def spoken_text(text):
    """The line as it is heard: rich-text tags dropped, runs of white space made one space."""
    return " ".join(_TAG.sub("", text).split())


def load_voices(table_path):
    """The voice table: {"default": voice, "characters": {id: voice}}, each voice checked."""
    try:
        table = json.loads(pathlib.Path(table_path).read_text(encoding="utf-8"))
    except (OSError, UnicodeDecodeError, json.JSONDecodeError) as e:
        raise VoiceError(f"{table_path}: {e}") from None
    if not isinstance(table, dict) or set(table) - {"default", "characters"} or "default" not in table:
        raise VoiceError(f"{table_path}: needs \"default\" and optional \"characters\", nothing else")
    characters = table.get("characters", {})
    if not isinstance(characters, dict):
        raise VoiceError(f"{table_path}: \"characters\" must map character ids to voices")
    voices = {"": _checked_voice(table["default"], f"{table_path}: default")}
    for name, voice in characters.items():
        voices[name] = _checked_voice(voice, f"{table_path}: characters/{name}")
    return voices


def _checked_voice(voice, where):
    fields = {"voice": str, "variant": str, "pitch": int, "speed": int}
    if not isinstance(voice, dict) or set(voice) - set(fields):
        raise VoiceError(f"{where}: a voice has only {', '.join(fields)}")
    out = {"voice": "en", "variant": "", "pitch": 50, "speed": 165}
    out.update(voice)
    for name, kind in fields.items():
        if not isinstance(out[name], kind) or isinstance(out[name], bool):
            raise VoiceError(f"{where}: {name} must be a {kind.__name__}")
    if not _VOICE_NAME.match(out["voice"]):
        raise VoiceError(f"{where}: voice '{out['voice']}' is not a language voice name such as en-us")
    if out["variant"] and not _VARIANT_NAME.match(out["variant"]):
        raise VoiceError(f"{where}: variant '{out['variant']}' is not a variant name such as m3 or f2")
    if not 0 <= out["pitch"] <= 99:
        raise VoiceError(f"{where}: pitch runs from 0 to 99")
    if not 80 <= out["speed"] <= 450:
        raise VoiceError(f"{where}: speed runs from 80 to 450 words a minute")
    return out


def voice_for(voices, character):
    return voices.get(character, voices[""])


def find_conversations(resources):
    """The English master conversations under a resources folder, in path order, as
    (resource path without suffix, parsed asset). Other data assets are passed over; a file
    that is not JSON raises VoiceError naming it."""
    root = pathlib.Path(resources)
    master = root / MASTER
    found = []
    if not master.is_dir():
        return found
    for path in sorted(master.rglob("*" + ASSET_SUFFIX)):
        try:
            asset = json.loads(path.read_text(encoding="utf-8"))
        except (UnicodeDecodeError, json.JSONDecodeError) as e:
            raise VoiceError(f"{path}: {e}") from None
        if not isinstance(asset, dict) or asset.get("type") not in CONVERSATION_TYPES:
            continue
        resource = path.relative_to(root).as_posix()[: -len(ASSET_SUFFIX)]
        found.append((resource, asset))
    return found


def lines_of(resource, asset):
    """(speaker, text) per line; order and text must be string arrays of the same length."""
    order, text = asset.get("order", []), asset.get("text", [])
    if not (isinstance(order, list) and isinstance(text, list) and
            all(isinstance(x, str) for x in order + text)):
        raise VoiceError(f"{resource}: order and text must be arrays of strings")
    if len(order) != len(text):
        raise VoiceError(f"{resource}: {len(order)} speakers in order but {len(text)} lines in text")
    return list(zip(order, text))


def set_name(resource, asset):
    """The name the downloaded voice set goes by: the asset's name, with the choice version and
    "_" in front when its voice depends on a story choice (<prefix>/<version>/<name>)."""
    parts = resource.split("/")
    name = parts[-1]
    if asset.get("choicePathPrefix"):
        if len(parts) < 2 or not parts[-2].isdigit():
            raise VoiceError(f"{resource}: choice-dependent, but not under a numbered version folder")
        return f"{int(parts[-2])}_{name}"
    return name


def clip_path(resource, line):
    """sounds/voices/<rest of the path>/<line>: the clip's resource path, without ".ogg"."""
    rest = resource[len(MASTER) + 1:]
    return f"{VOICES_FOLDER}/{rest}/{line:03d}"


def clip_key(text, voice):
    """What a clip's sound depends on; an unchanged key means the clip need not be redone."""
    material = json.dumps({"text": spoken_text(text), "voice": voice, "version": RENDER_VERSION}, sort_keys=True)
    return hashlib.sha256(material.encode("utf-8")).hexdigest()


def espeak_command(text_file, voice, wav):
    name = voice["voice"] + (f"+{voice['variant']}" if voice["variant"] else "")
    return ["espeak-ng", "-v", name, "-p", str(voice["pitch"]), "-s", str(voice["speed"]), "-w", str(wav),
            "-f", str(text_file)]


def silence_command(wav):
    # A line with nothing to say still takes its place, so later clips keep their index.
    return ["sox", "-R", "-n", "-r", "22050", "-c", "1", str(wav), "trim", "0", "0.3"]


def encode_command(wav, ogg):
    return ["sox", "-R", str(wav), "-r", "22050", "-c", "1", "-C", "4", str(ogg)]
