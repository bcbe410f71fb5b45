"""Spoken recordings: prompts, names, words and the syllables of the speech engine.

A recipe (a plain dict, see render) names what to say; the result is a trimmed,
level-matched mono WAV file that the caller encodes, and a note of what
espeak-ng said (its own phonemes) and at what pace.
"""

import math
import os

from . import audio

_synth = None

VOWELS = "aeiou"
# Ways of slowing Hebrew down beyond espeak-ng's slowest rate, gentlest first:
# the stressed vowel held longer, then every vowel.
LENGTHENINGS = ("none", "stressed", "all")
# The rates (words a minute) tried for a paced part; 80 is espeak-ng's slowest.
PACE_RATES = (80, 88, 96, 105, 115, 126, 138, 152, 168, 185, 205)


def synthesizer():
    """This process's espeak-ng instance, made on first use."""
    global _synth
    if _synth is None:
        from .espeak import Synthesizer
        _synth = Synthesizer()
    return _synth


def _scaled(samples, gain_db):
    factor = 10 ** (gain_db / 20)
    return [s * factor for s in samples]


def _trim(samples, threshold_db=-50.0):
    """Drops the silence before the first and after the last sample above the threshold."""
    limit = 32768 * 10 ** (threshold_db / 20)
    first = next((i for i, s in enumerate(samples) if abs(s) > limit), None)
    if first is None:
        return []
    last = next(i for i in range(len(samples) - 1, -1, -1) if abs(samples[i]) > limit)
    return samples[first:last + 1]


def count_vowels(phonemes):
    """Syllables of Hebrew phoneme mnemonics: one per vowel."""
    return sum(1 for ch in phonemes if ch in VOWELS)


def lengthened(phonemes, how):
    """The mnemonics with ':' (held longer) after the stressed vowel of each word
    ("stressed") or after every vowel ("all")."""
    if how == "none":
        return phonemes
    out = []
    stressed = False
    for ch in phonemes:
        out.append(ch)
        if ch == "'":
            stressed = True
        elif ch == " ":
            stressed = False
        elif ch in VOWELS:
            if how == "all" or stressed:
                out.append(":")
            stressed = False
    return "".join(out)


def _speak(part, text=None, rate=None):
    phonemes = "phonemes" in part
    if text is None:
        text = part["phonemes"] if phonemes else part["text"]
    return synthesizer().speak(part["voice"], text, phonemes, rate=rate or part.get("rate", 150),
                               pitch=part.get("pitch", 50), pitch_range=part.get("range", 50))


def _paced(part):
    """A Hebrew part said at part["pace"] syllables a second, as near as espeak-ng
    allows: each rate and lengthening is tried and the closest pace is kept,
    the gentler lengthening winning a near tie. Returns (utterance, trimmed
    samples, note)."""
    target = part["pace"]
    syllables = part["syllables"]
    best = None
    for rank, how in enumerate(LENGTHENINGS):
        text = lengthened(part["phonemes"], how)
        for rate in PACE_RATES:
            utterance = _speak(part, text, rate)
            samples = _trim(utterance.samples)
            seconds = audio.sounding_seconds(samples, utterance.rate)
            if not seconds:
                continue
            pace = syllables / seconds
            cost = abs(math.log(pace / target)) + 0.02 * rank
            if best is None or cost < best[0]:
                note = {"rate": rate, "lengthen": how, "syllables": syllables,
                        "pace": round(pace, 3), "said": [name for _, name in utterance.phonemes]}
                best = (cost, utterance, samples, note)
    if best is None:
        raise audio.ToolFailed(f"espeak-ng said nothing for {part}")
    return best[1], best[2], best[3]


def _utterance_part(part, notes):
    """One stretch of speech brought to the speech level, silence cut off."""
    if "pace" in part:
        utterance, samples, note = _paced(part)
        notes.append(note)
    else:
        utterance = _speak(part)
        samples = _trim(utterance.samples)
    if not samples:
        raise audio.ToolFailed(f"espeak-ng said nothing for {part}")
    gain = audio.gain_to_level(samples, utterance.rate, audio.SPEECH_LEVEL_DB + part.get("levelDb", 0))
    return _scaled(samples, gain)


def _consonant_part(part, notes):
    """A consonant on its own, cut out of a carrier utterance such as "'aba" or "'am"
    at the phoneme positions that espeak-ng reports. A stop has no sound of its own
    in espeak-ng, so it is said between two vowels and cut before the second one;
    other consonants are said after a vowel and kept to the end. The cut is
    brought to the consonant level: on the carrier's gain a final f or ch would lie
    20 dB and more below the syllables around it."""
    utterance = _speak(part)
    if len(utterance.phonemes) < 2:
        raise audio.ToolFailed(f"espeak-ng gave too few phonemes for {part}")
    start, _ = utterance.segment(1)
    end = len(utterance.samples)
    kept = utterance.phonemes[1:]  # what the cut holds: ts is two phonemes
    if part.get("beforeVowel"):
        end = utterance.phonemes[-1][0]
        kept = kept[:-1]
    cut = utterance.samples[start:end]
    notes.append({"said": [name for _, name in kept]})
    return _to_level_limited(cut, utterance.rate, audio.CONSONANT_LEVEL_DB)


def _to_level_limited(samples, rate, level_db):
    """Brings a short consonant to `level_db`. A stop's burst is a few loud
    samples; on plain gain the peak ceiling would keep the burst 5 dB and more
    below the level, so the peaks are rounded off (a soft limit, which a burst
    of noise does not reveal) and the gain is raised until the level is met."""
    ceiling = 32768.0 * 10 ** (audio.PEAK_CEILING_DB / 20)
    gain_db = level_db - audio.active_rms_db(samples, rate)
    out = samples
    for _ in range(6):
        factor = 10 ** (gain_db / 20)
        out = [ceiling * math.tanh(s * factor / ceiling) for s in samples]
        short = level_db - audio.active_rms_db(out, rate)
        if abs(short) < 0.3:
            break
        gain_db += short
    return out


def render(recipe, wav_path, work_dir):
    """Writes the recording of a speech recipe to `wav_path` and returns a note of
    it: {"parts": [per spoken part: espeak-ng's phonemes, and the rate, lengthening
    and pace of a paced part], "levelDb": the level it is made for}.

    recipe["parts"] is a list of pieces played in a row, each one of:
      {"voice", "text" or "phonemes", "rate", "pitch", "range", "levelDb"}  speech at the speech level
      {... "phonemes", "pace", "syllables"}  Hebrew said at `pace` syllables a second
      {"voice", "phonemes", "consonant": true, "beforeVowel"}  a consonant cut out of a carrier
      {"gap": seconds}  a pause
    recipe["sustain"] (seconds) stretches the whole result to about that length,
    which lets a consonant be heard on its own for as long as a syllable.
    recipe["fadeOut"] (seconds) is how long the end fades into silence: a
    syllable keeps a few milliseconds, so that the syllables of a word join;
    a recording heard on its own fades for longer, so that it does not stop
    at full voice.
    """
    rate = audio.SPEECH_RATE
    samples = []
    notes = []
    for part in recipe["parts"]:
        if "gap" in part:
            samples += [0] * int(part["gap"] * rate)
        elif part.get("consonant"):
            samples += _consonant_part(part, notes)
        else:
            samples += _utterance_part(part, notes)
    raw = os.path.join(work_dir, "raw.wav")
    audio.write_wav(raw, rate, samples)
    # A stop ends in its burst, which the usual fade-out would swallow.
    ends_in_burst = recipe["parts"][-1].get("beforeVowel", False)
    effects = audio.trim_silence_effects(fade_out=0.0015 if ends_in_burst else recipe.get("fadeOut", 0.008))
    if "sustain" in recipe:
        seconds = max(len(samples), 1) / rate
        factor = max(0.1, min(1.0, seconds / recipe["sustain"]))
        # Short windows, since the sound to stretch is itself short.
        effects = ["tempo", "-s", f"{factor:.4f}", "20", "8", "6"] + effects
        effects += _level_effects_after_stretch(raw, work_dir, effects)
    audio.run(["sox", raw, wav_path] + effects)
    alone = len(recipe["parts"]) == 1 and recipe["parts"][0].get("consonant") and "sustain" not in recipe
    return {"parts": notes, "levelDb": audio.CONSONANT_LEVEL_DB if alone else audio.SPEECH_LEVEL_DB}


def _level_effects_after_stretch(raw, work_dir, effects):
    """Stretching changes the level a little; measure it and correct it."""
    probe = os.path.join(work_dir, "probe.wav")
    audio.run(["sox", raw, probe] + effects)
    rate, samples = audio.read_wav(probe)
    return ["gain", f"{audio.gain_to_level(samples, rate, audio.SPEECH_LEVEL_DB):.2f}"]


def render_silence(seconds, wav_path):
    audio.write_wav(wav_path, audio.SPEECH_RATE, [0] * int(seconds * audio.SPEECH_RATE))
