"""Music, drums and clicks, synthesised with sox from the note data in music.json.

A piece is a tempo and a few voices. A voice plays one instrument and a list of
notes written "PITCH:BEATS", where PITCH is a note name with octave ("F#4",
"Bb3"), several joined with "+" for a chord ("D3+F#3+A3"), or "r" for a rest.
"""

import os
import re

from . import audio

_NOTE = re.compile(r"^([A-G])([#b]?)(-?\d)$")
_SEMITONES = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}


def frequency(name):
    """Equal temperament with A4 = 440 Hz."""
    match = _NOTE.match(name)
    if not match:
        raise ValueError(f"not a note: '{name}'")
    letter, accidental, octave = match.groups()
    semitone = _SEMITONES[letter] + {"#": 1, "b": -1, "": 0}[accidental] + 12 * (int(octave) - 4)
    return 440.0 * 2 ** (semitone / 12)


def parse_notes(text):
    """[(frequencies or [] for a rest, beats)] of a voice's note text."""
    notes = []
    for token in text.split():
        pitch, _, beats = token.partition(":")
        try:
            length = float(beats)
        except ValueError:
            raise ValueError(f"note '{token}' has no length in beats") from None
        if length <= 0:
            raise ValueError(f"note '{token}' has no length")
        freqs = [] if pitch == "r" else [frequency(p) for p in pitch.split("+")]
        notes.append((freqs, length))
    return notes


def voice_beats(voice):
    return sum(length for _, length in parse_notes(voice["notes"]))


def _render_note(freqs, gate, room, instrument, rate, path):
    """One note: it sounds for `gate` samples, then dies away within the `room`
    samples after it (the length of the next note, which another lane plays).
    An instrument with "decay" fades from its attack on, as a bell does."""
    total = gate + room
    command = ["sox", "-r", str(rate), "-c", "1", "-n", "-b", "16", path]
    if not freqs:
        audio.run(command + ["trim", "0", f"{total}s"])
        return
    tones = []
    for f in freqs:
        for ratio in instrument.get("harmonics", [1]):
            tones += [instrument["shape"], f"{f * ratio:.3f}"]
    shape = instrument.get("fade", "q")
    attack = min(instrument.get("attack", 0.005), 0.5 * gate / rate)
    if instrument.get("decay"):
        envelope = ["fade", shape, f"{attack:.5f}", f"{total}s", f"{total / rate - attack - 0.001:.5f}"]
    else:
        release = min(instrument.get("release", 0.05), room / rate) if room else min(
            instrument.get("release", 0.05), 0.3 * gate / rate)
        stop = gate + round(release * rate) if room else gate
        envelope = ["fade", shape, f"{attack:.5f}", f"{stop}s", f"{release:.5f}"]
        if total > stop:
            envelope += ["pad", "0", f"{total - stop}s"]
    if "lowpass" in instrument:
        envelope += ["lowpass", str(instrument["lowpass"])]
    audio.run(command + ["synth", f"{total}s"] + tones + envelope)


def _render_voice(voice, instruments, beat_samples, rate, repeats, tail, work_dir, tag):
    """A voice played `repeats` times, then `tail` samples to ring out. Notes go
    to two lanes in turn, so that each note's release sounds on while the next
    note, in the other lane, begins."""
    instrument = instruments[voice["instrument"]]
    gates = []
    pitches = []
    for repeat in range(repeats):
        position = 0.0
        for freqs, beats in parse_notes(voice["notes"]):
            # Notes end on exact sample positions, so voices never drift apart,
            # and every playing has the very same lengths, so loops repeat exactly.
            start = round(position * beat_samples)
            position += beats
            gates.append(round(position * beat_samples) - start)
            pitches.append(tuple(freqs))
    lanes = ([], [os.path.join(work_dir, f"{tag}_lead.wav")])
    audio.run(["sox", "-r", str(rate), "-c", "1", "-n", "-b", "16", lanes[1][0], "trim", "0", f"{gates[0]}s"])
    made = {}
    for i, (freqs, gate) in enumerate(zip(pitches, gates)):
        room = gates[i + 1] if i + 1 < len(gates) else tail
        key = (freqs, gate, room)
        if key not in made:
            made[key] = os.path.join(work_dir, f"{tag}_{len(made)}.wav")
            _render_note(list(freqs), gate, room, instrument, rate, made[key])
        lanes[i % 2].append(made[key])
    outputs = []
    for n, files in enumerate(lanes):
        out = os.path.join(work_dir, f"{tag}_lane{n}.wav")
        audio.run(["sox"] + files + [out] if len(files) > 1 else ["sox", files[0], out])
        outputs.append(out)
    out = os.path.join(work_dir, f"{tag}.wav")
    # Half each, so that a note and the tail of the one before cannot clip.
    audio.run(["sox", "-m", "-v", "0.5", outputs[0], "-v", "0.5", outputs[1], out])
    return out


def render_piece(piece, instruments, wav_path, work_dir):
    """Writes one piece, at the music level.

    A looping piece ("loop": true) is played three times through the reverb and
    the middle playing is kept: it starts with the reverb tail of its own end,
    so played over and over it has no seam. Other pieces get "tail" seconds to
    ring out and a fade at the end, and lose whatever of that tail can no longer
    be heard: the ending is played twice in a row, and a silent tail would be
    a pause between its two playings.
    """
    rate = audio.MUSIC_RATE
    beat_samples = rate * 60.0 / piece["tempo"]
    beats = {voice_beats(v) for v in piece["voices"]}
    if len(beats) != 1:
        raise ValueError(f"the voices of a piece differ in length: {sorted(beats)} beats")
    total = round(beats.pop() * beat_samples)
    loop = piece.get("loop", False)
    repeats = 3 if loop else 1
    tail = 0 if loop else round(piece.get("tail", 2.0) * rate)
    mix_inputs = []
    for i, voice in enumerate(piece["voices"]):
        path = _render_voice(voice, instruments, beat_samples, rate, repeats, tail, work_dir, f"v{i}")
        # Scaled by the number of voices, so that their sum cannot clip; the
        # level is set at the end anyway.
        gain = 10 ** (voice.get("gainDb", 0) / 20) / len(piece["voices"])
        mix_inputs += ["-v", f"{gain:.4f}", path]
    mixed = os.path.join(work_dir, "mix.wav")
    if len(piece["voices"]) > 1:
        audio.run(["sox", "-m"] + mix_inputs + [mixed])
    else:
        audio.run(["sox", mix_inputs[-1], mixed, "vol", mix_inputs[1]])
    effects = ["highpass", "40"]
    if loop:
        effects += ["reverb", str(piece.get("reverb", 30)), "trim", f"{total}s", f"{total}s"]
    else:
        effects += ["reverb", str(piece.get("reverb", 30)),
                    "fade", "q", "0.01", f"{total + tail}s", f"{tail / rate:.3f}"]
    shaped = os.path.join(work_dir, "shaped.wav")
    audio.run(["sox", mixed, shaped] + effects)
    if not loop:
        cut = os.path.join(work_dir, "cut.wav")
        _cut_faded_tail(shaped, cut)
        shaped = cut
    _to_level(shaped, wav_path, piece["levelDb"])


# A tail this far below the piece's level is not heard over a room's noise.
HEARD_DB = 35.0
TAIL_FADE_SECONDS = 0.25


def _cut_faded_tail(src, dst):
    """Ends the piece where its ringing tail falls HEARD_DB below the piece's
    level, with a short fade so that the cut does not click."""
    rate, samples = audio.read_wav(src)
    threshold = 10 ** ((audio.active_rms_db(samples, rate) - HEARD_DB) / 10) * 32768.0 ** 2
    size = rate // 20
    end = size
    for start in range(0, len(samples) - size + 1, size):
        block = samples[start:start + size]
        if sum(x * x for x in block) / size >= threshold:
            end = start + size
    fade = min(TAIL_FADE_SECONDS, end / rate / 4)
    audio.run(["sox", src, dst, "trim", "0", f"{end}s", "fade", "q", "0", f"{end}s", f"{fade:.3f}"])


def _to_level(src, dst, level_db):
    rate, samples = audio.read_wav(src)
    audio.run(["sox", src, dst, "gain", f"{audio.gain_to_level(samples, rate, level_db):.2f}"])


def _render_hit(hit, rate, path):
    """One percussive sound: each layer a sox synth tone or noise with a fast decay."""
    layers = []
    for i, layer in enumerate(hit["layers"]):
        layer_path = path + f".{i}.wav"
        seconds = layer["seconds"]
        attack = layer.get("attack", 0.001)
        effects = ["synth", str(seconds), layer["shape"]]
        if "freq" in layer:
            effects.append(str(layer["freq"]))
        # The volume first: a filter on full-scale noise would overshoot.
        effects += ["vol", str(layer.get("vol", 1.0) / 2)]
        effects += ["fade", "l" if layer.get("soft") else "q", str(attack), str(seconds), str(seconds - attack)]
        for name in ("highpass", "lowpass"):
            if name in layer:
                effects += [name, str(layer[name])]
        audio.run(["sox", "-r", str(rate), "-c", "1", "-n", "-b", "16", layer_path] + effects)
        layers.append(layer_path)
    if len(layers) == 1:
        os.replace(layers[0], path)
    else:
        share = f"{1 / len(layers):.4f}"
        audio.run(["sox", "-m"] + sum((["-v", share, p] for p in layers), []) + [path])


def render_effect(effect, wav_path, work_dir):
    """Drums and clicks: named hits laid out on a time line, then brought to the
    effect's level. effect = {"hits": {name: {"layers": [...]}}, "pattern":
    [[seconds, name, gain], ...], "levelDb"}."""
    rate = audio.SPEECH_RATE
    hit_files = {}
    for name, hit in effect["hits"].items():
        hit_files[name] = os.path.join(work_dir, f"hit_{name}.wav")
        _render_hit(hit, rate, hit_files[name])
    placed = []
    for i, (at, name, gain) in enumerate(effect["pattern"]):
        path = os.path.join(work_dir, f"placed_{i}.wav")
        # A third each: up to three hits may sound at once.
        audio.run(["sox", hit_files[name], path, "pad", f"{round(at * rate)}s", "0", "vol", f"{gain / 3:.4f}"])
        placed.append(path)
    mixed = os.path.join(work_dir, "mixed.wav")
    if len(placed) == 1:
        os.replace(placed[0], mixed)
    else:
        # Each placed hit keeps its own volume; -m would otherwise divide them.
        audio.run(["sox", "-m"] + sum((["-v", "1", p] for p in placed), []) + [mixed])
    trimmed = os.path.join(work_dir, "trimmed.wav")
    audio.run(["sox", mixed, trimmed] + audio.trim_silence_effects(fade_in=0.0005, fade_out=0.01))
    _to_level(trimmed, wav_path, effect["levelDb"])
