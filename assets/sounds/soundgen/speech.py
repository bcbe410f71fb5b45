"""Spoken recordings: prompts, names, words and the syllables of the speech engine.

A recipe (a plain dict, see render) names what to say; the result is a trimmed,
level-matched mono WAV file that the caller encodes.
"""

import os

from . import audio

_synth = None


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


def _speak(part):
    phonemes = "phonemes" in part
    text = part["phonemes"] if phonemes else part["text"]
    return synthesizer().speak(part["voice"], text, phonemes, rate=part.get("rate", 150),
                               pitch=part.get("pitch", 50))


def _utterance_part(part):
    """One stretch of speech brought to the speech level, silence cut off."""
    utterance = _speak(part)
    samples = _trim(utterance.samples)
    if not samples:
        raise audio.ToolFailed(f"espeak-ng said nothing for {part}")
    gain = audio.gain_to_level(samples, utterance.rate, audio.SPEECH_LEVEL_DB + part.get("levelDb", 0))
    return _scaled(samples, gain)


def _consonant_part(part):
    """A consonant on its own, cut out of a carrier utterance such as "'aba" or "'am"
    at the phoneme positions that espeak-ng reports. A stop has no sound of its own
    in espeak-ng, so it is said between two vowels and cut before the second one;
    other consonants are said after a vowel and kept to the end. The level is that
    of the whole carrier, so the consonant keeps its natural loudness next to the
    syllables it is played with."""
    utterance = _speak(part)
    if len(utterance.phonemes) < 2:
        raise audio.ToolFailed(f"espeak-ng gave too few phonemes for {part}")
    carrier = _trim(utterance.samples)
    gain = audio.gain_to_level(carrier, utterance.rate, audio.SPEECH_LEVEL_DB)
    start, _ = utterance.segment(1)
    end = len(utterance.samples)
    if part.get("beforeVowel"):
        end = utterance.phonemes[-1][0]
    return _scaled(utterance.samples[start:end], gain)


def render(recipe, wav_path, work_dir):
    """Writes the recording of a speech recipe to `wav_path`.

    recipe["parts"] is a list of pieces played in a row, each one of:
      {"voice", "text" or "phonemes", "rate", "levelDb"}  speech at the speech level
      {"voice", "phonemes", "consonant": true, "beforeVowel"}  a consonant cut out of a carrier
      {"gap": seconds}  a pause
    recipe["sustain"] (seconds) stretches the whole result to about that length,
    which lets a consonant be heard on its own for as long as a syllable.
    """
    rate = audio.SPEECH_RATE
    samples = []
    for part in recipe["parts"]:
        if "gap" in part:
            samples += [0] * int(part["gap"] * rate)
        elif part.get("consonant"):
            samples += _consonant_part(part)
        else:
            samples += _utterance_part(part)
    raw = os.path.join(work_dir, "raw.wav")
    audio.write_wav(raw, rate, samples)
    effects = audio.trim_silence_effects()
    if "sustain" in recipe:
        seconds = max(len(samples), 1) / rate
        factor = max(0.1, min(1.0, seconds / recipe["sustain"]))
        # Short windows, since the sound to stretch is itself short.
        effects = ["tempo", "-s", f"{factor:.4f}", "20", "8", "6"] + effects
        effects += _level_effects_after_stretch(raw, work_dir, effects)
    audio.run(["sox", raw, wav_path] + effects)


def _level_effects_after_stretch(raw, work_dir, effects):
    """Stretching changes the level a little; measure it and correct it."""
    probe = os.path.join(work_dir, "probe.wav")
    audio.run(["sox", raw, probe] + effects)
    rate, samples = audio.read_wav(probe)
    return ["gain", f"{audio.gain_to_level(samples, rate, audio.SPEECH_LEVEL_DB):.2f}"]


def render_silence(seconds, wav_path):
    audio.write_wav(wav_path, audio.SPEECH_RATE, [0] * int(seconds * audio.SPEECH_RATE))
