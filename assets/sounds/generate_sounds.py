#!/usr/bin/env python3
"""Generates every recording of the app into the sounds/ folder beside it.

    generate_sounds.py --content lessons.json --out <app>/sounds --state <dir>
                       [--reader lumeno-read] [--jobs N] [--stamp FILE]

What is said comes from the tables beside this script (phrases.json,
syllables.json, music.json) and from the lesson content (the letter and vowel
tables and the word lists). The Hebrew of a word is the engine's own reading,
taken from the command-line reader. Speech is made with espeak-ng, shaped with
sox and encoded with lame.

Each file has a recipe (what to say or play, and how); a file is made again only
when its recipe, the generator or the tools changed, which the manifest in the
state folder keeps track of. Files are made in parallel, one process per core
(or as many as the JOBS environment variable says), each file in a fresh
process so that it comes out the same every time. Beside the manifest,
said.json notes what espeak-ng said in each spoken file (its own phonemes) and
at what pace.

The syllable recordings of dialects A and C are named after the engine's
tokens; those that say just what a syllable of S says are copies of it. The
Ashkenazi reading (A) also has a take of everything else that speaks Hebrew
(the letters' and vowels' names and sounds, their questions, the words) in
the folder A/, under the same names; those that it says as S does are copies.
Between English and Hebrew in one recording stands a pause, and the file
pause.mp3 is the same pause for the lessons to play between two recordings.

Index: tool checks, recipes (letters and vowels, prompts, words, syllables,
the other dialects, music), the manifest, running the jobs, main.
"""

import argparse
import hashlib
import json
import multiprocessing
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(1, os.path.dirname(HERE))
sys.dont_write_bytecode = True  # the build leaves the source tree as it was

from buildjobs import default_jobs  # noqa: E402
from soundgen import audio, espeak, music, speech, words  # noqa: E402

SPEECH_QUALITY = 5  # lame -V: ample for a voice at 22 kHz
MUSIC_QUALITY = 4
SUSTAIN_SECONDS = 0.45  # how long a consonant that sounds on its own is held


def fail(message):
    print(f"generate_sounds: error: {message}", file=sys.stderr)
    sys.exit(1)


# ---- Tool checks ----

def check_tools():
    """Stops with a message naming the missing tool and its Debian package."""
    for tool, package in (("sox", "sox"), ("lame", "lame")):
        if shutil.which(tool) is None:
            fail(f"the tool '{tool}' is missing; install the Debian package '{package}' (see dev.sh)")
    if espeak.library_name() is None:
        fail("the espeak-ng library is missing; install the Debian package 'espeak-ng' (see dev.sh)")


def tool_versions():
    """Part of every recipe's fingerprint: other tool versions may sound different."""
    versions = []
    for command in (["sox", "--version"], ["lame", "--version"], ["espeak-ng", "--version"]):
        if shutil.which(command[0]) is None:
            continue
        out = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT).stdout
        versions.append(out.decode(errors="replace").splitlines()[0] if out else "")
    versions.append(espeak.library_name())
    return versions


def generator_fingerprint():
    digest = hashlib.sha256()
    for folder in (HERE, os.path.join(HERE, "soundgen")):
        for name in sorted(os.listdir(folder)):
            if name.endswith(".py"):
                with open(os.path.join(folder, name), "rb") as f:
                    digest.update(name.encode() + f.read())
    for version in tool_versions():
        digest.update(version.encode())
    return digest.hexdigest()


# ---- Recipes ----

def load_json(path):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError) as error:
        fail(f"cannot read {path}: {error}")


class Voices:
    """Speech parts in the voices and at the pace that phrases.json sets."""

    def __init__(self, phrases):
        self._hebrew = phrases["voices"]["hebrew"]
        self._english = phrases["voices"]["english"]
        self._pace = phrases["hebrewPace"]
        self._rates = phrases["rates"]

    def hebrew(self, phonemes, syllables=None):
        """Hebrew said at the Hebrew pace; `syllables` defaults to its vowels."""
        count = speech.count_vowels(phonemes) if syllables is None else syllables
        return dict(self._hebrew, phonemes=phonemes, pace=self._pace, syllables=max(1, count))

    def consonant(self, carrier, **extra):
        """A carrier utterance that a single consonant is cut from (see speech.py)."""
        return dict(self._hebrew, phonemes=carrier, rate=self._rates["consonant"], consonant=True, **extra)

    def english(self, text):
        return dict(self._english, text=text, rate=self._rates["english"])


def speech_recipe(parts, **extra):
    """A syllable's recipe: it keeps the short fade that lets syllables join."""
    return dict({"type": "speech", "parts": parts}, **extra)


def spoken_recipe(parts, phrases, **extra):
    """A recording heard on its own (a name, a question, a word, a prompt): it
    fades out into silence, not cut off at full voice."""
    return speech_recipe(parts, fadeOut=phrases["fadeOut"], **extra)


# The dialects with recordings of their own beyond the syllables: their
# folder in sounds/ and the dialect whose words the engine reads for them.
OWN_TAKES = {"A": "A/"}


def dialect_phrases(phrases, dialect):
    """The letter and vowel tables of `dialect`: those of S with what the
    dialect says otherwise (phrases.json "dialects")."""
    own = phrases.get("dialects", {}).get(dialect, {})
    tables = {}
    for kind in ("letters", "vowels"):
        table = {name: dict(entry) for name, entry in phrases[kind].items()}
        for name, change in own.get(kind, {}).items():
            if name not in table:
                fail(f"phrases.json: dialect {dialect} changes the unknown {kind[:-1]} '{name}'")
            table[name].update(change)
        tables[kind] = table
    return tables


class Recipes:
    """The recipes of all files, by path relative to the sounds folder."""

    def __init__(self):
        self.files = {}

    def add(self, path, recipe):
        if path in self.files and self.files[path] != recipe:
            fail(f"two different recordings would be written to '{path}'")
        self.files[path] = recipe


def item_recipes(recipes, names, table, kind, phrases, folder=""):
    """A letter's or vowel mark's name, sound, question and polite question,
    in `folder` of sounds/."""
    voices = Voices(phrases)
    find = phrases["find"]
    gap = {"gap": phrases["gaps"]["betweenLanguages"]}
    for name in names:
        if name not in table:
            fail(f"phrases.json has no entry for the {kind} '{name}' of the lesson content")
        entry = table[name]
        key = folder + name.lower()
        said_name = voices.hebrew(entry["name"])
        recipes.add(f"{key}2.mp3", spoken_recipe([said_name], phrases))
        sound = entry["sound"]
        if isinstance(sound, dict) and "english" in sound:
            recipes.add(f"{key}.mp3", spoken_recipe([voices.english(sound["english"])], phrases))
        elif isinstance(sound, dict):
            part = voices.consonant("'a" + sound["sustain"])
            recipes.add(f"{key}.mp3", spoken_recipe([part], phrases, sustain=SUSTAIN_SECONDS))
        else:
            recipes.add(f"{key}.mp3", spoken_recipe([voices.hebrew(sound)], phrases))
        question = [voices.english(find[kind]), gap, said_name]
        recipes.add(f"{folder}find_{name.lower()}.mp3", spoken_recipe(question, phrases))
        please = question + [gap, voices.english(find["please"])]
        recipes.add(f"{folder}find_{name.lower()}_please.mp3", spoken_recipe(please, phrases))


def prompt_recipes(recipes, phrases, effects):
    voices = Voices(phrases)
    for name, text in phrases["prompts"].items():
        recipes.add(f"{name}.mp3", spoken_recipe([voices.english(text)], phrases))
    recipes.add("pause.mp3", {"type": "silence", "seconds": phrases["gaps"]["pause"]})
    for name, effect in effects.items():
        recipes.add(f"{name}.mp3", {"type": "effect", "effect": effect})


def split_entry(entry):
    gloss, dot, word = entry.partition(".")
    if not dot or not gloss or not word:
        fail(f"the word list entry '{entry}' is not gloss.word")
    return gloss, word


def meaning_text(gloss, content):
    """What a word's meaning says: the content's text for a gloss that has one,
    else the gloss with spaces, in lower case, so that "the_LORD" is read as a
    word and not spelt."""
    return content.get("glossText", {}).get(gloss, gloss.replace("_", " ")).lower()


def word_recipes(recipes, content, phrases, syllables, reader):
    """A word's Hebrew (the engine's reading, said as one word, in S and in
    each dialect with its own takes) and its meaning."""
    entries = content.get("sound2Letter", []) + content.get("sound3Letter", []) + \
        content.get("sound45Letter", [])
    if not entries:
        return
    if not reader:
        # The build gives the reader as soon as it has one; without it the words
        # cannot be said as the app reads them, so they are left out, not guessed.
        print("generate_sounds: warning: no reader (lumeno-read) in this build, so the "
              f"{len(entries)} word list entries get no recordings", file=sys.stderr)
        return
    voices = Voices(phrases)
    stress = phrases.get("wordStress", {})
    readings = [("S", "", words.SyllableTable(syllables))]
    readings += [(d, folder, words.SyllableTable(syllables, d)) for d, folder in OWN_TAKES.items()]
    for entry in entries:
        gloss, word = split_entry(entry)
        key = gloss.lower()
        for dialect, folder, table in readings:
            try:
                queue = words.read_queue(reader, word, dialect)
                said = words.phonemes(queue, table, stress.get(gloss, 1))
            except words.ReadingFailed as error:
                fail(str(error))
            if not said:
                fail(f"the engine reads nothing aloud for '{entry}' in dialect {dialect}")
            # The pace counts the syllables the engine plays, one per vowel.
            recipes.add(f"{folder}{key}2.mp3", spoken_recipe([voices.hebrew(said)], phrases))
        recipes.add(f"{key}.mp3", spoken_recipe([voices.english(meaning_text(gloss, content))], phrases))


def syllable_recipe(stem, vowel, voices, syllables):
    """A syllable recording of the engine: the stem's consonant with `vowel`
    (espeak-ng phonemes), or without a vowel (None) in the stem's plain form."""
    consonant = stem["consonant"]
    if vowel:
        return speech_recipe([voices.hebrew(consonant + "'" + vowel)])
    if stem["plain"] == "stop":
        return speech_recipe([voices.consonant("'a" + consonant + "a", beforeVowel=True)])
    if stem["plain"] == "continuant":
        return speech_recipe([voices.consonant("'a" + consonant)])
    if stem["plain"] == "break":
        return {"type": "silence", "seconds": syllables["breakSeconds"]}
    fail(f"syllables.json: unknown plain form '{stem['plain']}'")


def syllable_recipes(recipes, syllables, phrases, effects):
    """The engine's syllable recordings: every stem in its six forms, the furtive
    patahs, the pause between words and the drum of "!"."""
    folder = syllables["folder"]
    voices = Voices(phrases)
    for stem in syllables["stems"]:
        for suffix, vowel in syllables["vowels"].items():
            recipes.add(f"{folder}/{stem['stem']}{suffix}.mp3", syllable_recipe(stem, vowel, voices, syllables))
    for furtive in syllables["furtive"]:
        recipes.add(f"{folder}/{furtive['file']}", speech_recipe([voices.hebrew("'" + furtive["phonemes"])]))
    silence = syllables["silence"]
    recipes.add(f"{folder}/{silence['file']}", {"type": "silence", "seconds": silence["seconds"]})
    recipes.add(f"{folder}/{syllables['drums']['file']}", {"type": "effect", "effect": effects["drums"]})


def dialect_recipes(recipes, syllables, phrases):
    """The per-token recordings of dialects A and C (see syllables.json): every
    letter bare and with every vowel, every vowel with no letter, and the files
    named after a whole token. A file that says just what a file made before
    it says (a syllable of S, or another letter of the same sound) is a copy of
    that file, so the two are alike to the sample."""
    table = syllables["dialects"]
    stems = {stem["stem"]: stem for stem in syllables["stems"]}
    s_folder = syllables["folder"]
    voices = Voices(phrases)
    made = {}  # a recipe (as JSON) -> the first file made from it
    for path, recipe in recipes.files.items():
        if path.startswith(s_folder + "/"):
            made.setdefault(json.dumps(recipe, sort_keys=True), path)
    for dialect in ("A", "C"):
        own = table.get(dialect, {})
        letters = dict(table["letters"], **own.get("letters", {}))
        vowels = dict(table["vowels"], **own.get("vowels", {}))
        folder = f"{os.path.dirname(s_folder)}/{dialect}"
        prefix = f"{folder}/{dialect.lower()}_"

        def add(name, recipe):
            path = f"{prefix}{name}.mp3"
            source = made.setdefault(json.dumps(recipe, sort_keys=True), path)
            recipes.add(path, recipe if source == path else {"type": "copy", "from": source})

        for letter, stem in letters.items():
            if stem not in stems:
                fail(f"syllables.json: dialect {dialect} says '{letter}' with the unknown stem '{stem}'")
            add(letter, syllable_recipe(stems[stem], None, voices, syllables))
            for name, vowel in vowels.items():
                add(f"{letter}-{name}", syllable_recipe(stems[stem], vowel, voices, syllables))
        alone = stems[letters[table["alone"]]]
        for name, vowel in vowels.items():
            add(f"-{name}", syllable_recipe(alone, vowel, voices, syllables))
        for name, file in table["specials"].items():
            recipes.add(f"{prefix}{name}.mp3", {"type": "copy", "from": f"{s_folder}/{file}"})


def own_take_recipes(recipes, content, phrases):
    """The names, sounds and questions of each dialect with takes of its own."""
    for dialect, folder in OWN_TAKES.items():
        tables = dialect_phrases(phrases, dialect)
        item_recipes(recipes, content["letters"], tables["letters"], "letter", phrases, folder)
        item_recipes(recipes, content["vowels"], tables["vowels"], "vowel", phrases, folder)


def copies_of_the_same(recipes):
    """A dialect's take that is made just as the take of S is becomes a copy of
    it: sounds/A/bet.mp3 is sounds/bet.mp3."""
    for folder in OWN_TAKES.values():
        for path, recipe in list(recipes.files.items()):
            if not path.startswith(folder) or recipe["type"] == "copy":
                continue
            source = path[len(folder):]
            if recipes.files.get(source) == recipe:
                recipes.files[path] = {"type": "copy", "from": source}


def music_recipes(recipes, music_data):
    instruments = music_data["instruments"]
    for name, piece in music_data["pieces"].items():
        used = {v["instrument"]: instruments[v["instrument"]] for v in piece["voices"]}
        try:
            for voice in piece["voices"]:
                music.parse_notes(voice["notes"])
        except ValueError as error:
            fail(f"music.json, piece '{name}': {error}")
        recipes.add(f"{name}.mp3", {"type": "music", "piece": piece, "instruments": used})


def all_recipes(content, reader):
    phrases = load_json(os.path.join(HERE, "phrases.json"))
    syllables = load_json(os.path.join(HERE, "syllables.json"))
    music_data = load_json(os.path.join(HERE, "music.json"))
    recipes = Recipes()
    item_recipes(recipes, content["letters"], phrases["letters"], "letter", phrases)
    item_recipes(recipes, content["vowels"], phrases["vowels"], "vowel", phrases)
    prompt_recipes(recipes, phrases, music_data["effects"])
    music_recipes(recipes, music_data)
    syllable_recipes(recipes, syllables, phrases, music_data["effects"])
    dialect_recipes(recipes, syllables, phrases)
    own_take_recipes(recipes, content, phrases)
    word_recipes(recipes, content, phrases, syllables, reader)
    copies_of_the_same(recipes)
    return recipes.files


# ---- The manifest ----

def fingerprint(recipe, generator):
    text = json.dumps(recipe, sort_keys=True, ensure_ascii=False)
    return hashlib.sha256((generator + text).encode()).hexdigest()


def wanted_fingerprints(recipes, generator):
    """Each file's fingerprint; a copy's includes its source's, so that a
    changed source is copied again."""
    wanted = {path: fingerprint(recipe, generator) for path, recipe in recipes.items() if recipe["type"] != "copy"}
    for path, recipe in recipes.items():
        if recipe["type"] == "copy":
            if recipe["from"] not in wanted:
                fail(f"'{path}' would copy '{recipe['from']}', which is no recording made here")
            wanted[path] = fingerprint(dict(recipe, source=wanted[recipe["from"]]), generator)
    return wanted


def copy_file(out_dir, path, source):
    """Copies a made recording to `path`; returns an error or None."""
    target = os.path.join(out_dir, path)
    try:
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copyfile(os.path.join(out_dir, source), target + ".part")
        os.replace(target + ".part", target)
    except OSError as error:
        return str(error)
    return None


def load_manifest(path):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError):
        return {}


def save_manifest(path, manifest):
    tmp = path + ".part"
    with open(tmp, "w", encoding="utf-8") as f:
        json.dump(manifest, f, indent=0, sort_keys=True)
    os.replace(tmp, path)


# ---- Running the jobs ----

def make_file(job):
    """Makes one recording; runs in a worker process. Returns (path, error or None,
    the note of what was said or None)."""
    path, recipe, out_dir = job
    target = os.path.join(out_dir, path)
    os.makedirs(os.path.dirname(target), exist_ok=True)
    note = None
    try:
        with tempfile.TemporaryDirectory(prefix="lumeno-sound-") as work:
            wav = os.path.join(work, "out.wav")
            kind = recipe["type"]
            quality = SPEECH_QUALITY
            level = None
            if kind == "speech":
                note = speech.render(recipe, wav, work)
                level = note["levelDb"]
            elif kind == "silence":
                speech.render_silence(recipe["seconds"], wav)
            elif kind == "effect":
                music.render_effect(recipe["effect"], wav, work)
            elif kind == "music":
                music.render_piece(recipe["piece"], recipe["instruments"], wav, work)
                quality = MUSIC_QUALITY
            else:
                return path, f"unknown recipe type '{kind}'", None
            audio.encode_mp3(wav, target, quality, level)
    except (audio.ToolFailed, espeak.EspeakMissing, ValueError, OSError) as error:
        return path, str(error), None
    return path, None, note


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--content", required=True, help="the lesson content (lessons.json)")
    parser.add_argument("--out", required=True, help="the sounds/ folder to fill")
    parser.add_argument("--state", required=True, help="folder for the manifest")
    parser.add_argument("--reader", default="", help="the command-line reader (lumeno-read)")
    parser.add_argument("--jobs", type=int, default=default_jobs())
    parser.add_argument("--stamp", help="file to touch when everything is made")
    args = parser.parse_args()

    check_tools()
    content = load_json(args.content)
    recipes = all_recipes(content, args.reader)
    generator = generator_fingerprint()

    os.makedirs(args.out, exist_ok=True)
    os.makedirs(args.state, exist_ok=True)
    manifest_path = os.path.join(args.state, "manifest.json")
    manifest = load_manifest(manifest_path)
    # What espeak-ng said in each spoken recording (its own phonemes) and at
    # what pace: the tests hold the words to the engine's reading with it.
    said_path = os.path.join(args.state, "said.json")
    said = load_manifest(said_path)

    # Files made earlier that no recipe asks for any more are taken away.
    for path in sorted(set(manifest) - set(recipes)):
        try:
            os.remove(os.path.join(args.out, path))
        except OSError:
            pass
        del manifest[path]
    said = {path: note for path, note in said.items() if path in recipes}

    wanted = wanted_fingerprints(recipes, generator)
    todo = [path for path in sorted(recipes)
            if manifest.get(path) != wanted[path] or not os.path.isfile(os.path.join(args.out, path))
            or (recipes[path]["type"] == "speech" and path not in said)]
    copies = [path for path in todo if recipes[path]["type"] == "copy"]
    todo = [path for path in todo if recipes[path]["type"] != "copy"]
    print(f"generate_sounds: {len(todo)} of {len(recipes)} recordings to make, {args.jobs} at a time, "
          f"and {len(copies)} to copy", flush=True)

    errors, failed = [], set()
    if todo:
        jobs = [(path, recipes[path], args.out) for path in todo]
        # One fresh process per file: espeak-ng carries state from one utterance
        # to the next, so a file comes out the same only when it is made first.
        with multiprocessing.Pool(processes=args.jobs, maxtasksperchild=1) as pool:
            for path, error, note in pool.imap_unordered(make_file, jobs):
                if error:
                    errors.append(f"{path}: {error}")
                    failed.add(path)
                    manifest.pop(path, None)
                    said.pop(path, None)
                else:
                    manifest[path] = wanted[path]
                    if note is not None:
                        said[path] = note
    # Copies come after the files they copy, and say what those say.
    for path in copies:
        source = recipes[path]["from"]
        error = f"its source {source} was not made" if source in failed else copy_file(args.out, path, source)
        if error:
            errors.append(f"{path}: {error}")
            manifest.pop(path, None)
        else:
            manifest[path] = wanted[path]
    for path, recipe in recipes.items():
        if recipe["type"] == "copy":
            if recipe["from"] in said:
                said[path] = said[recipe["from"]]
            else:
                said.pop(path, None)
    if todo or copies:
        save_manifest(manifest_path, manifest)
    save_manifest(said_path, said)
    if errors:
        fail("could not make these recordings:\n  " + "\n  ".join(errors))
    if args.stamp:
        with open(args.stamp, "w", encoding="utf-8") as f:
            f.write(f"{len(recipes)} recordings\n")


if __name__ == "__main__":
    main()
