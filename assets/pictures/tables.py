"""What each registry picture shows: texture name -> the pointed text on its face.

The names themselves come from the lesson content file; a name that has no
entry here stops the generator, so the registry and the pictures cannot drift
apart silently.
"""

P = "\u25cc"   # the dotted-circle placeholder for the letter a mark sits on

LETTERS = {
    "Alef": "\u05d0", "Bet": "\u05d1\u05bc", "Vet": "\u05d1", "Gimel": "\u05d2",
    "Daled": "\u05d3", "Hei": "\u05d4", "Vav": "\u05d5", "Zain": "\u05d6",
    "Chet": "\u05d7", "Tet": "\u05d8", "Yud": "\u05d9", "Kaf": "\u05db\u05bc",
    "Chaf": "\u05db", "Chaf_sofit": "\u05da", "Lamed": "\u05dc", "Mem": "\u05de",
    "Mem_sofit": "\u05dd", "Nun": "\u05e0", "Nun_sofit": "\u05df", "Samech": "\u05e1",
    "Ain": "\u05e2", "Pei": "\u05e4\u05bc", "Fei": "\u05e4", "Fei_sofit": "\u05e3",
    "Tzadi": "\u05e6", "Tzadi_sofit": "\u05e5", "Kuf": "\u05e7", "Reish": "\u05e8",
    "Shin": "\u05e9\u05c1", "Sin": "\u05e9\u05c2", "Taf": "\u05ea\u05bc", "Saf": "\u05ea",
}

# Vowel blocks: the mark on the placeholder, where it sits on a letter. Marks
# written with a vav or yod show that letter after the placeholder. An optional
# caption tells apart blocks that look alike.
VOWELS = {
    "Chataf_kamaz": (P + "\u05b3", ""),
    "Chataf_patach": (P + "\u05b2", ""),
    "Chataf_segol": (P + "\u05b1", ""),
    "Chirik_Chaser": (P + "\u05b4", ""),
    "Chirik_male": (P + "\u05b4\u05d9", ""),
    "Cholam_chaser": (P + "\u05b9", ""),
    "Cholam_male": (P + "\u05d5\u05b9", ""),
    "shuruk": (P + "\u05d5\u05bc", ""),
    "Kubutz": (P + "\u05bb", ""),
    "Shva": (P + "\u05b0", ""),
    "Segol": (P + "\u05b6", ""),
    "Zere": (P + "\u05b5", ""),
    "Kamaz": (P + "\u05b8", ""),
    "Patach": (P + "\u05b7", ""),
    "Patach_gnuva": (P + "\u05b7", "gnuva"),
    "Shva_Na": (P + "\u05b0", "na"),
    "Shva_Nach": (P + "\u05b0", "nach"),
}

# The third forms: the vowel letters on their own, and the holam over the
# placeholder's other corner.
THIRD_FORMS = {
    "Chirik_male3": ("\u05d9", ""),
    "Cholam_male3": ("\u05d5\u05b9", ""),
    "shuruk3": ("\u05d5\u05bc", ""),
    "Cholam_chaserX": (P + "\u05b9", "x"),
}
