"""The Hebrew of a word list entry, as the app itself reads it.

The command-line reader (lumeno-read --json) runs the engine's tokens and
reading rules on the word and prints the queue of syllable recordings the app
would play. Each syllable file stands for a consonant and a vowel (its name
says which, see syllables.json), so the queue spells the word in phonemes;
espeak-ng then says it as one word, stressed on its last syllable unless the
phrase table says otherwise.
"""

import json
import os
import subprocess


HARD_G = "g"


class ReadingFailed(RuntimeError):
    pass


def read_queue(reader, word, dialect="S"):
    """The engine's queue for `word` in `dialect`: a list of entries (one per
    word), each a list of file names relative to the syllable folder."""
    result = subprocess.run([reader, "--dialect", dialect, "--json", word], stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE)
    if result.returncode != 0:
        raise ReadingFailed(f"{reader} could not read '{word}': {result.stderr.decode(errors='replace')}")
    try:
        data = json.loads(result.stdout)
    except ValueError as error:
        raise ReadingFailed(f"{reader} printed no JSON for '{word}': {error}") from None
    entries = data.get("queue")
    if not isinstance(entries, list):
        raise ReadingFailed(f"{reader} printed no 'queue' for '{word}'")
    return [[os.path.basename(path) for path in entry] for entry in entries]


class SyllableTable:
    """File name of a syllable recording to the sound it holds, in dialect S
    (the table's stems) or in a dialect named per token (its "dialects"
    tables: a_bet-kamaz.mp3)."""

    def __init__(self, table, dialect="S"):
        self._units = {}
        self.furtive = {f["file"]: f["phonemes"] for f in table["furtive"]}
        self.silence_file = table["silence"]["file"]
        self.drums_file = table["drums"]["file"]
        if dialect == "S":
            for stem in table["stems"]:
                for suffix, vowel in table["vowels"].items():
                    self._units[stem["stem"] + suffix + ".mp3"] = (stem["consonant"], vowel)
            return
        dialects = table["dialects"]
        own = dialects.get(dialect, {})
        stems = {stem["stem"]: stem["consonant"] for stem in table["stems"]}
        letters = dict(dialects["letters"], **own.get("letters", {}))
        vowels = dict(dialects["vowels"], **own.get("vowels", {}))
        prefix = dialect.lower() + "_"
        for letter, stem in letters.items():
            self._units[f"{prefix}{letter}.mp3"] = (stems[stem], None)
            for name, vowel in vowels.items():
                self._units[f"{prefix}{letter}-{name}.mp3"] = (stems[stem], vowel)
        for name, vowel in vowels.items():
            self._units[f"{prefix}-{name}.mp3"] = (stems[letters[dialects["alone"]]], vowel)
        # The files named after a whole token say what their file of S says.
        s_names = {f["file"]: f["phonemes"] for f in table["furtive"]}
        for name, file in dialects["specials"].items():
            path = f"{prefix}{name}.mp3"
            if file in s_names:
                self.furtive[path] = s_names[file]
            elif file == self.silence_file:
                self.silence_file = path
            elif file == self.drums_file:
                self.drums_file = path
            else:
                consonant = next(s["consonant"] for s in table["stems"] if file == s["stem"] + ".mp3")
                self._units[path] = (consonant, None)

    def syllables(self, files):
        """The syllables of one queue entry: [onset, vowel, coda] lists. A consonant
        without a vowel closes the syllable before it; a furtive patah ("ach" at
        the end of a word) is a coda too, since the stress never falls on it."""
        result = []
        pending = ""  # consonants before the first vowel of the word
        for name in files:
            if name in (self.silence_file, self.drums_file):
                continue
            if name in self.furtive:
                if result:
                    result[-1][2] += self.furtive[name]
                else:
                    result.append([pending, self.furtive[name], ""])
                    pending = ""
                continue
            if name not in self._units:
                raise ReadingFailed(f"the engine asked for '{name}', which is no syllable recording")
            consonant, vowel = self._units[name]
            if vowel is None:
                if result:
                    result[-1][2] += consonant
                else:
                    pending += consonant
            else:
                result.append([pending + consonant, vowel, ""])
                pending = ""
        if pending:
            result.append([pending, "", ""])
        return result


def phonemes(queue, table, stress_from_end=1):
    """espeak-ng phonemes of a read word, one word per queue entry, each stressed
    on the syllable `stress_from_end` places from its end (1: the last)."""
    words = []
    for entry in queue:
        syllables = table.syllables(entry)
        if not syllables:
            continue
        # espeak-ng's g between two vowels does not close and is heard as a y
        # (ba-ne-yev): said twice, it closes as a stop does (ba-ne-gev).
        for before, syllable in zip(syllables, syllables[1:]):
            if before[1] and not before[2] and syllable[0] == HARD_G:
                syllable[0] = HARD_G * 2
        voiced = [i for i, s in enumerate(syllables) if s[1]]
        if voiced:
            stressed = voiced[max(0, len(voiced) - stress_from_end)]
            syllables[stressed][0] = "'" + syllables[stressed][0]
        words.append("".join(onset + vowel + coda for onset, vowel, coda in syllables))
    return " ".join(words)
