#!/usr/bin/env python3
"""Speaks every line of the English master conversations with espeak-ng, one OGG clip per line.

  build-voices.py --resources assets/resources --voices assets/voices/characters.json \\
                  --out OUT --work WORK

Writes under OUT (the generated resources):
  sounds/voices/<path after languages/en>/<line>.ogg    one clip per line, line = 000, 001, ...
  sounds/voices/<path after languages/en>.asset.json    the conversation's ConversationAudio set
  sounds/voices/index.json                              every conversation, its set name and clips
Only lines whose text or voice changed are rendered again; clips of removed lines go away.
"""

import argparse
import json
import pathlib
import shutil
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from pipeline import raster  # noqa: E402
from pipeline import voices as v  # noqa: E402


def run(args):
    done = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if done.returncode != 0:
        raise RuntimeError(f"{args[0]} failed ({done.returncode}): {' '.join(args)}\n{done.stderr.strip()}")


def read_index(path):
    """Clip path to the key it was rendered from, from the previous run's index."""
    try:
        index = json.loads(path.read_text(encoding="utf-8"))
        return {clip: key for c in index["conversations"] for clip, key in zip(c["clips"], c["keys"])}
    except (OSError, ValueError, KeyError, TypeError):
        return {}


def render(job):
    text, voice, ogg, work = job
    work.mkdir(parents=True, exist_ok=True)
    wav = work / "line.wav"
    spoken = v.spoken_text(text)
    if spoken:
        text_file = work / "line.txt"
        text_file.write_text(spoken + "\n", encoding="utf-8")
        run(v.espeak_command(text_file, voice, wav))
    else:
        run(v.silence_command(wav))
    ogg.parent.mkdir(parents=True, exist_ok=True)
    partial = ogg.with_suffix(".partial.ogg")
    run(v.encode_command(wav, partial))
    partial.replace(ogg)
    shutil.rmtree(work, ignore_errors=True)


def remove_stale(voices_dir, keep):
    """Deletes every file under the voices folder that this run did not produce."""
    if not voices_dir.is_dir():
        return 0
    removed = 0
    for path in sorted(voices_dir.rglob("*"), reverse=True):
        if path.is_file() and path not in keep:
            path.unlink()
            removed += 1
        elif path.is_dir() and not any(path.iterdir()):
            path.rmdir()
    return removed


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--resources", required=True, type=pathlib.Path)
    parser.add_argument("--voices", required=True, type=pathlib.Path, help="the voice table")
    parser.add_argument("--out", required=True, type=pathlib.Path, help="the generated resources folder")
    parser.add_argument("--work", required=True, type=pathlib.Path)
    args = parser.parse_args()

    voices_dir = args.out / v.VOICES_FOLDER
    index_path = voices_dir / "index.json"
    try:
        conversations = v.find_conversations(args.resources)
        table = v.load_voices(args.voices) if conversations else {}
        plans = [(resource, asset, v.lines_of(resource, asset), v.set_name(resource, asset))
                 for resource, asset in conversations]
    except v.VoiceError as e:
        sys.exit(f"build-voices: {e}")

    previous = read_index(index_path)
    jobs, entries, keep, unknown = [], [], {index_path}, set()
    for resource, asset, lines, set_name in plans:
        clips, keys = [], []
        for i, (speaker, text) in enumerate(lines):
            if speaker not in table:
                unknown.add(speaker)
            voice = v.voice_for(table, speaker)
            clip, key = v.clip_path(resource, i), v.clip_key(text, voice)
            ogg = args.out / (clip + ".ogg")
            if previous.get(clip) != key or not ogg.is_file():
                jobs.append((text, voice, ogg, args.work / clip))
            clips.append(clip)
            keys.append(key)
            keep.add(ogg)
        set_file = args.out / (v.VOICES_FOLDER + "/" + resource[len(v.MASTER) + 1:] + v.ASSET_SUFFIX)
        set_file.parent.mkdir(parents=True, exist_ok=True)
        set_file.write_text(json.dumps({"type": "ConversationAudio", "audios": clips}, indent=1) + "\n",
                            encoding="utf-8")
        keep.add(set_file)
        entries.append({"conversation": resource, "set": set_name, "clips": clips, "keys": keys})

    try:
        raster.parallel(render, jobs)
    except RuntimeError as e:
        sys.exit(f"build-voices: {e}")
    voices_dir.mkdir(parents=True, exist_ok=True)
    index_path.write_text(json.dumps({"format": 1, "conversations": entries}, indent=1) + "\n", encoding="utf-8")
    removed = remove_stale(voices_dir, keep)
    for speaker in sorted(unknown):
        print(f"build-voices: '{speaker}' has no voice in {args.voices}; using the default voice")
    lines = sum(len(e["clips"]) for e in entries)
    print(f"build-voices: {len(entries)} conversations, {lines} lines, {len(jobs)} rendered, {removed} removed")


if __name__ == "__main__":
    main()
