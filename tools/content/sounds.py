"""Placeholder sounds: a recipe of notes for every sound of the manifest, rendered with sox.

Each sound has a voice (sounds.json) that gives its shape: a click, a chime, a boom, a falling
tone, a loop of notes for music and so on. Its pitch comes from a hash of its name, so two sounds
of one voice still sound apart. A recipe is plain data (the sox arguments of each note); the
generator keeps the recipe's digest beside the file's, so an unchanged recipe needs no sox at all
and a fresh machine runs the committed files as they are.

The files are mono OGG Vorbis at 22050 Hz, whatever the name's extension says: the engine's
mixer recognises a file by its contents.
"""

import hashlib
import json
import shutil
import subprocess
import tempfile
from pathlib import Path

RATE = "22050"
VOICES = ("click", "tick", "chime", "boom", "fall", "alarm", "rise", "speech", "fanfare", "zap", "wobble", "loop")

# A major pentatonic scale from A3: the loops' notes.
SCALE = [220.0, 247.5, 277.2, 330.0, 371.3, 440.0, 495.0, 554.4, 660.0, 742.5]


class SoundError(Exception):
    pass


def _hash(name):
    return int.from_bytes(hashlib.sha256(name.encode("utf-8")).digest()[:4], "big")


def _note(wave, freq, seconds, fade_out=None, extra=()):
    """sox arguments of one note (effects after `-n`)."""
    seconds = round(seconds, 3)
    fade = round(fade_out if fade_out is not None else seconds * 0.6, 3)
    return ["synth", str(seconds), wave, freq, "fade", "q", "0.005", str(seconds), str(fade), *extra]


def recipe(sound):
    """The notes of `sound` (a manifest entry): a list of sox effect argument lists, played in turn."""
    name, voice = sound["name"], sound.get("voice", "zap")
    if voice not in VOICES:
        raise SoundError(f"sounds.json: {name}: unknown voice {voice!r} (one of {', '.join(VOICES)})")
    h = _hash(name)
    f = 300 + h % 500  # 300 .. 799 Hz
    if voice == "click":
        return [_note("square", f"{f * 2}", 0.05, 0.04)]
    if voice == "tick":
        return [_note("sine", f"{f * 2}", 0.09, 0.06)]
    if voice == "chime":
        return [_note("sine", f"{f * 2}", 0.07), _note("sine", f"{f * 3}", 0.12)]
    if voice == "boom":
        return [_note("brownnoise", "0", 0.45, 0.4, ["lowpass", str(300 + h % 400)])]
    if voice == "fall":
        return [_note("square" if h & 1 else "sawtooth", f"{f * 2}-{f // 2}", 0.35 + (h % 4) * 0.05, 0.2, ["vol", "0.5"])]
    if voice == "alarm":
        return [_note("square", f"{f}", 0.18, 0.02, ["vol", "0.5"]), _note("square", f"{int(f * 1.5)}", 0.18, 0.02, ["vol", "0.5"])] * 2
    if voice == "rise":
        return [_note("sawtooth", f"{f // 2}-{f * 3}", 0.5, 0.15, ["vol", "0.5"])]
    if voice == "speech":
        return [_note("triangle", f"{f}-{int(f * 1.3)}", 0.12), _note("triangle", f"{int(f * 1.2)}-{int(f * 0.9)}", 0.14),
                _note("triangle", f"{int(f * 1.1)}-{int(f * 0.7)}", 0.16)]
    if voice == "fanfare":
        return [_note("square", f"{f}", 0.12, 0.05, ["vol", "0.5"]), _note("square", f"{int(f * 1.25)}", 0.12, 0.05, ["vol", "0.5"]),
                _note("square", f"{int(f * 1.5)}", 0.3, 0.2, ["vol", "0.5"])]
    if voice == "zap":
        return [_note("square", f"{f * 3}-{f}", 0.12, 0.08, ["vol", "0.5"])]
    # loop: eight notes of the scale chosen by the name, two bars of quavers, 4 s, the last note
    # fading so the loop restarts cleanly.
    notes = []
    for i in range(16):
        pitch = SCALE[(h >> (2 * (i % 8))) % len(SCALE)]
        if i % 4 == 0:
            pitch /= 2
        notes.append(_note("triangle", f"{pitch:.1f}", 0.25, 0.15, ["vol", "0.6"]))
    return notes


def recipe_digest(sound):
    return hashlib.sha256(json.dumps([RATE, recipe(sound)], separators=(",", ":")).encode("utf-8")).hexdigest()


def render(sound):
    """The bytes of `sound` as rendered by sox (repeatable mode, so the same recipe gives the same bytes)."""
    sox = shutil.which("sox")
    if not sox:
        raise SoundError(f"{sound['name']}: its recipe changed and sox is needed to render it (Debian package sox)")
    with tempfile.TemporaryDirectory(prefix="zqv-sound-") as tmp:
        parts = []
        for i, effects in enumerate(recipe(sound)):
            part = str(Path(tmp) / f"{i}.wav")
            _run([sox, "-R", "-n", "-r", RATE, "-c", "1", "-b", "16", part, *effects], sound)
            parts.append(part)
        out = str(Path(tmp) / "out.ogg")
        _run([sox, "-R", *parts, "-r", RATE, "-c", "1", "-C", "0", "-t", "ogg", out], sound)
        return Path(out).read_bytes()


def _run(command, sound):
    result = subprocess.run(command, capture_output=True, text=True)
    if result.returncode != 0:
        raise SoundError(f"{sound['name']}: sox failed: {result.stderr.strip()}")
