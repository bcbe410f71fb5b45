"""In-process speech synthesis with the espeak-ng library.

The library is used instead of the espeak-ng command because it reports where
each phoneme starts in the audio; the generator cuts single consonants out of
longer utterances with those positions. The library keeps global state and is
not thread-safe, so every worker process owns one Synthesizer.
"""

import ctypes
import ctypes.util

# Values from espeak-ng's speak_lib.h.
_AUDIO_OUTPUT_SYNCHRONOUS = 2
_INITIALIZE_PHONEME_EVENTS = 0x0001
_CHARS_UTF8 = 0x01
_PHONEMES = 0x100
_EVENT_LIST_TERMINATED = 0
_EVENT_PHONEME = 7
_PARAM_RATE = 1
_PARAM_PITCH = 3
_PARAM_RANGE = 4


class _Event(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("unique_identifier", ctypes.c_uint),
        ("text_position", ctypes.c_int),
        ("length", ctypes.c_int),
        ("audio_position", ctypes.c_int),
        ("sample", ctypes.c_int),
        ("user_data", ctypes.c_void_p),
        ("id", ctypes.c_char * 8),
    ]


_Callback = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.POINTER(ctypes.c_short), ctypes.c_int,
                             ctypes.POINTER(_Event))


class EspeakMissing(RuntimeError):
    pass


def library_name():
    """The file name of the espeak-ng shared library, or None when it is not installed."""
    return ctypes.util.find_library("espeak-ng")


class Utterance:
    """Mono 16-bit samples at `rate` Hz and the phonemes spoken, as (start sample, mnemonic)."""

    def __init__(self, rate, samples, phonemes):
        self.rate = rate
        self.samples = samples
        self.phonemes = phonemes

    def segment(self, index):
        """(first, end) sample range of phoneme `index`; it ends where the next phoneme starts."""
        start = self.phonemes[index][0]
        end = self.phonemes[index + 1][0] if index + 1 < len(self.phonemes) else len(self.samples)
        return start, end


class Synthesizer:
    def __init__(self):
        name = library_name()
        if not name:
            raise EspeakMissing("the espeak-ng library (Debian package espeak-ng) is not installed")
        self._lib = ctypes.CDLL(name)
        self.rate = self._lib.espeak_Initialize(_AUDIO_OUTPUT_SYNCHRONOUS, 0, None,
                                                _INITIALIZE_PHONEME_EVENTS)
        if self.rate <= 0:
            raise EspeakMissing("espeak-ng could not start (its voice data may be missing)")
        self._samples = []
        self._phonemes = []
        self._callback = _Callback(self._collect)  # kept alive as long as the library may call it
        self._lib.espeak_SetSynthCallback(self._callback)
        self._voice = None

    def _collect(self, wav, count, events):
        if wav and count > 0:
            self._samples.extend(wav[:count])
        i = 0
        while events[i].type != _EVENT_LIST_TERMINATED:
            event = events[i]
            if event.type == _EVENT_PHONEME:
                self._phonemes.append((event.sample, bytes(event.id).split(b"\0")[0].decode("latin1")))
            i += 1
        return 0

    def speak(self, voice, text, phonemes, rate=150, pitch=50, pitch_range=50):
        """Speaks `text` in `voice` ("he", "en-us", or with a variant: "he+m7"). With
        `phonemes` set the text is espeak phoneme mnemonics (such as "b@R'eSit"),
        which is how Hebrew is given: the Hebrew voice cannot read vowel points
        itself. Rate is in words a minute (80 at the slowest), pitch and its range
        0 to 100."""
        if voice != self._voice:
            if self._lib.espeak_SetVoiceByName(voice.encode()) != 0:
                raise EspeakMissing(f"espeak-ng has no voice '{voice}'")
            self._voice = voice
        self._lib.espeak_SetParameter(_PARAM_RATE, int(rate), 0)
        self._lib.espeak_SetParameter(_PARAM_PITCH, int(pitch), 0)
        self._lib.espeak_SetParameter(_PARAM_RANGE, int(pitch_range), 0)
        self._samples = []
        self._phonemes = []
        flags = _CHARS_UTF8
        if phonemes:
            text = "[[" + text + "]]"
            flags |= _PHONEMES
        data = text.encode()
        self._lib.espeak_Synth(data, len(data) + 1, 0, 0, 0, flags, None, None)
        self._lib.espeak_Synchronize()
        # Pause markers ("_", "_:") are not sounds; the generator cuts at real phonemes only.
        sounds = [(pos, name) for pos, name in self._phonemes if not name.startswith("_")]
        return Utterance(self.rate, self._samples, sounds)
