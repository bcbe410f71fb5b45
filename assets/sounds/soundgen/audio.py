"""Samples, levels and the sox and lame steps that every recording goes through."""

import array
import math
import os
import subprocess
import wave

SPEECH_RATE = 22050  # espeak-ng's own rate; speech is kept at it
MUSIC_RATE = 44100

# Levels, as the RMS of the sounding part (see active_rms_db), in dB of full scale.
# Every spoken recording is brought to the same level so that prompts, names,
# words and syllables sound equally loud one after another; the music lies well
# below it because it plays underneath the speech.
SPEECH_LEVEL_DB = -20.0
# A consonant said on its own (the last sound of a closed syllable) is brought
# close to the syllables, a little below them as in speech, so that a final f or
# ch is heard over the music.
CONSONANT_LEVEL_DB = -24.0
PEAK_CEILING_DB = -1.0


class ToolFailed(RuntimeError):
    pass


def run(command, stdin=None):
    if command[0] == "sox":
        # Repeatable mode: noise, plucks and dither start from a fixed seed, so
        # the same recipe always gives the same file.
        command = ["sox", "-R"] + command[1:]
    result = subprocess.run(command, input=stdin, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if result.returncode != 0:
        raise ToolFailed(f"{' '.join(command)} failed: {result.stderr.decode(errors='replace').strip()}")
    if command[0] == "sox" and b"clipped" in result.stderr:
        # A clipped sample is a crackle; levels are planned so that none occurs.
        raise ToolFailed(f"{' '.join(command)} clipped: {result.stderr.decode(errors='replace').strip()}")
    return result.stdout


def write_wav(path, rate, samples):
    data = array.array("h", (max(-32768, min(32767, int(s))) for s in samples))
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(data.tobytes())


def read_wav(path):
    with wave.open(path, "rb") as src:
        if src.getnchannels() != 1 or src.getsampwidth() != 2:
            raise ToolFailed(f"{path}: expected mono 16-bit audio")
        data = array.array("h")
        data.frombytes(src.readframes(src.getnframes()))
        return src.getframerate(), data


def db(value):
    return 20.0 * math.log10(value) if value > 0 else -200.0


def active_rms_db(samples, rate, window_seconds=0.01, floor_db=-30.0):
    """The RMS level of the sounding part of a recording: the mean power of the
    10 ms windows that are at most 30 dB below the loudest window. Pauses
    between words and the tails of sounds do not pull the level down, so a
    short word and a long sentence spoken alike come out alike."""
    size = max(1, int(rate * window_seconds))
    powers = []
    for start in range(0, len(samples), size):
        block = samples[start:start + size]
        if len(block) < size // 2:
            break
        powers.append(sum(x * x for x in block) / len(block))
    if not powers:
        return -200.0
    loudest = max(powers)
    if loudest <= 0:
        return -200.0
    threshold = loudest * 10 ** (floor_db / 10)
    sounding = [p for p in powers if p >= threshold]
    return 10 * math.log10(sum(sounding) / len(sounding) / 32768.0 ** 2)


def sounding_seconds(samples, rate, window_seconds=0.01, floor_db=-30.0):
    """How long a recording sounds: from the first to the last 10 ms window that is
    at most 30 dB below the loudest one. Leading and trailing breath and the
    tails of sounds do not count; pauses inside do."""
    size = max(1, int(rate * window_seconds))
    powers = [sum(x * x for x in samples[start:start + size]) / size
              for start in range(0, len(samples) - size // 2, size)]
    if not powers or max(powers) <= 0:
        return 0.0
    threshold = max(powers) * 10 ** (floor_db / 10)
    loud = [i for i, p in enumerate(powers) if p >= threshold]
    return (loud[-1] - loud[0] + 1) * size / rate


def peak_db(samples):
    peak = max((abs(x) for x in samples), default=0)
    return db(peak / 32768.0)


def gain_to_level(samples, rate, level_db):
    """The gain in dB that brings `samples` to `level_db`, held back so that no peak
    goes above the ceiling."""
    gain = level_db - active_rms_db(samples, rate)
    return min(gain, PEAK_CEILING_DB - peak_db(samples))


def trim_silence_effects(threshold_db=-50.0, fade_in=0.003, fade_out=0.008):
    """sox effects that cut the silence at both ends and soften the cut edges, so
    that recordings played one after another neither pause nor click."""
    threshold = f"{threshold_db}d"
    return ["silence", "1", "0.002", threshold, "reverse",
            "silence", "1", "0.002", threshold, "fade", "q", str(fade_out), "reverse",
            "fade", "q", str(fade_in)]


def encode_mp3(wav_path, mp3_path, quality, level_db=None):
    """Mono MP3 with a LAME tag, which lets the player drop the encoder's padding:
    syllables then join without gaps and loops without a seam.

    With `level_db`, the decoded file is measured and, where encoding moved its
    level, encoded once more with the difference made up: a sound of a few tens
    of milliseconds, such as a stop's burst, is spread over a whole frame and
    may come out at another level than it went in."""
    tmp = mp3_path + ".part"
    run(["lame", "--quiet", "--noreplaygain", "-m", "m", "-V", str(quality), wav_path, tmp])
    if level_db is not None:
        decoded = wav_path + ".decoded.wav"
        # LAME's own decoder drops the encoder's delay and padding, as the app's does.
        run(["lame", "--quiet", "--decode", tmp, decoded])
        rate, samples = read_wav(decoded)
        short = level_db - active_rms_db(samples, rate)
        if abs(short) > 0.5:
            rate, source = read_wav(wav_path)
            gain = min(short, PEAK_CEILING_DB - peak_db(source))
            louder = wav_path + ".louder.wav"
            run(["sox", wav_path, louder, "gain", f"{gain:.2f}"])
            run(["lame", "--quiet", "--noreplaygain", "-m", "m", "-V", str(quality), louder, tmp])
    os.replace(tmp, mp3_path)
