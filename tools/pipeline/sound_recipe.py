"""Reads the sound recipes and turns each sound into the sox command lines that render it.

A sound is a list of events (tones or noises with a start, a length, a gain and a soft
envelope) mixed together, then shaped by effects. Looping sounds are rendered one
crossfade longer than their loop and folded back, so their end runs into their start.
Nothing here runs sox; see tools/build-sounds.py.
"""

import re

WAVES = {"sine", "square", "triangle", "sawtooth", "trapezium", "exp", "pluck",
         "whitenoise", "pinknoise", "brownnoise", "tpdfnoise"}
NOTE = re.compile(r"^([A-Ga-g])([#b]?)(-?\d)$")
SEMITONES = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
NAME = re.compile(r"^[a-z0-9_]+(/[a-z0-9_]+)*$")
# Effects a recipe may use: enough to shape tones, nothing that reads or writes files.
EFFECTS = {"reverb", "lowpass", "highpass", "bandpass", "bandreject", "equalizer", "bass", "treble",
           "tremolo", "chorus", "flanger", "phaser", "echo", "echos", "overdrive", "compand", "gain",
           "vol", "pitch", "speed", "tempo", "sinc", "contrast", "allpass", "band"}
CROSSFADE = 1.0


class RecipeError(ValueError):
    """A recipe that cannot be rendered, with the sound and field it concerns."""


def note_frequency(note):
    """Frequency in Hz of a note name ("A4" = 440, "C#5", "Bb3") or a number given as text."""
    text = str(note)
    match = NOTE.match(text)
    if match:
        letter, accidental, octave = match.groups()
        semis = SEMITONES[letter.upper()] + {"#": 1, "b": -1, "": 0}[accidental] + (int(octave) - 4) * 12
        return round(440.0 * 2 ** (semis / 12), 3)
    try:
        value = float(text)
    except ValueError:
        raise RecipeError(f"'{text}' is neither a note name nor a frequency") from None
    if not 1 <= value <= 20000:
        raise RecipeError(f"frequency {value} is outside 1..20000 Hz")
    return value


def tone(spec):
    """A synth frequency argument: a note, or a sweep "from:to" (linear) or "from~to" (exponential)."""
    text = str(spec)
    for joiner, sox_joiner in ((":", ":"), ("~", "-")):
        if joiner in text:
            a, b = text.split(joiner, 1)
            return f"{note_frequency(a):g}{sox_joiner}{note_frequency(b):g}"
    return f"{note_frequency(text):g}"


def check_effects(where, effects):
    if not isinstance(effects, list):
        raise RecipeError(f"{where}: effects must be a list of sox effect strings")
    args = []
    for effect in effects:
        parts = str(effect).split()
        if not parts or parts[0] not in EFFECTS:
            raise RecipeError(f"{where}: effect {effect!r} is not one of {', '.join(sorted(EFFECTS))}")
        for part in parts[1:]:
            if not re.match(r"^-?[0-9.]+[a-z%]?$|^-[a-z]$", part):
                raise RecipeError(f"{where}: effect argument {part!r} is not a number")
        args += parts
    return args


def read_sounds(recipes):
    """Validates the whole recipe book; returns {sound name: normalised recipe}."""
    if not isinstance(recipes, dict) or not isinstance(recipes.get("sounds"), dict):
        raise RecipeError("the recipe file needs a 'sounds' object")
    rate = recipes.get("sampleRate", 44100)
    if rate not in (22050, 44100, 48000):
        raise RecipeError(f"sampleRate {rate} is not 22050, 44100 or 48000")
    result = {}
    for name, sound in recipes["sounds"].items():
        if not NAME.match(name):
            raise RecipeError(f"sound name '{name}' must be lower-case words with '/' between folders")
        result[name] = read_sound(name, sound, rate, recipes.get("quality", 4))
    return result


def read_sound(name, sound, rate, quality):
    length = sound.get("length")
    if not isinstance(length, (int, float)) or not 0.02 <= length <= 120:
        raise RecipeError(f"{name}: length must be 0.02..120 seconds")
    events = sound.get("events")
    if not isinstance(events, list) or not events:
        raise RecipeError(f"{name}: events must be a non-empty list")
    parsed = []
    for i, event in enumerate(events):
        where = f"{name}: events[{i}]"
        wave = event.get("wave")
        if wave not in WAVES:
            raise RecipeError(f"{where}: wave {wave!r} is not one of {', '.join(sorted(WAVES))}")
        at, dur = event.get("at", 0), event.get("length")
        if not isinstance(at, (int, float)) or at < 0 or not isinstance(dur, (int, float)) or dur <= 0:
            raise RecipeError(f"{where}: 'at' must be >= 0 and 'length' > 0")
        noise = wave.endswith("noise")
        notes = event.get("notes", [] if noise else None)
        if not noise and (not isinstance(notes, list) or not notes):
            raise RecipeError(f"{where}: a {wave} tone needs a list of notes")
        try:
            tones = [tone(n) for n in notes]
        except RecipeError as e:
            raise RecipeError(f"{where}: {e}") from None
        fade = event.get("fade", [0.005, 0.05])
        if (not isinstance(fade, list) or len(fade) != 2 or any(not isinstance(f, (int, float)) or f < 0 for f in fade)
                or fade[0] + fade[1] > dur + 1e-9):
            raise RecipeError(f"{where}: fade must be [in, out] seconds that fit the event's length")
        parsed.append({"wave": wave, "at": float(at), "length": float(dur), "tones": tones,
                       "gain": float(event.get("gain", 0)), "fade": [float(fade[0]), float(fade[1])],
                       "effects": check_effects(where, event.get("effects", []))})
    peak = sound.get("peak", -1)
    if not isinstance(peak, (int, float)) or not -40 <= peak <= 0:
        raise RecipeError(f"{name}: peak must be -40..0 dB")
    loop = bool(sound.get("loop", False))
    if loop and length <= 2 * CROSSFADE:
        raise RecipeError(f"{name}: a loop must be longer than {2 * CROSSFADE:g} seconds")
    return {"name": name, "length": float(length), "events": parsed, "loop": loop, "peak": float(peak),
            "effects": check_effects(f"{name}: effects", sound.get("effects", [])),
            "rate": rate, "quality": quality}


def placed_events(sound):
    """(start, event) pairs to render: a loop also repeats the events that reach into its crossfade."""
    placed = [(e["at"], e) for e in sound["events"]]
    if sound["loop"]:
        end = sound["length"] + CROSSFADE
        placed += [(e["at"] + sound["length"], e) for e in sound["events"] if e["at"] + sound["length"] < end]
    return placed


def event_command(sound, start, event, out):
    """sox arguments that render one event, delayed to its start, as a mono WAV."""
    args = ["sox", "-R"]
    if event["wave"].endswith("noise"):
        args += ["-r", str(sound["rate"]), "-c", "1", "-n", "-b", "16", out,
                 "synth", f"{event['length']:g}", event["wave"]]
    else:
        channels = len(event["tones"])
        args += ["-r", str(sound["rate"]), "-c", str(channels), "-n", "-b", "16", out,
                 "synth", f"{event['length']:g}"]
        for t in event["tones"]:
            args += [event["wave"], t]
        if channels > 1:
            args += ["remix", "-"]
    fade_in, fade_out = event["fade"]
    args += ["fade", "q", f"{fade_in:g}", f"{event['length']:g}", f"{fade_out:g}"]
    args += ["gain", f"{event['gain']:g}"] + event["effects"]
    if start > 0:
        args += ["pad", f"{start:g}"]
    return args


def mix_command(inputs, out):
    args = ["sox", "-R", "-m"]
    for path in inputs:
        args += ["-v", "1", path]
    return args + ["-b", "32", "-e", "floating-point", out]


def master_command(sound, mixed, out):
    """Effects, then the exact length (plus the crossfade for loops), then the peak level."""
    total = sound["length"] + (CROSSFADE if sound["loop"] else 0)
    return (["sox", "-R", mixed, "-b", "32", "-e", "floating-point", out] + sound["effects"] +
            ["pad", "0", f"{total:g}", "trim", "0", f"{total:g}", "gain", "-n", f"{sound['peak']:g}"])


def fold_commands(sound, mastered, head, tail, out):
    """For loops: the crossfade past the end is faded out over the faded-in start."""
    length = f"{sound['length']:g}"
    x = f"{CROSSFADE:g}"
    return [
        ["sox", "-R", mastered, head, "trim", "0", length, "fade", "t", x],
        ["sox", "-R", mastered, tail, "trim", length, x, "fade", "t", "0", x, x],
        ["sox", "-R", "-m", "-v", "1", head, "-v", "1", tail, "-C", str(sound["quality"]), out],
    ]


def encode_command(sound, mastered, out):
    return ["sox", "-R", mastered, "-C", str(sound["quality"]), out]
