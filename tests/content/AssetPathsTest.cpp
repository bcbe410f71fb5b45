// The file-name rules: sounds by the lowered name, pictures by the gloss as
// written, entries split at their first ".".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/AssetPaths.h"

using namespace lumeno;

// nameSoundPaths gives two files for one click, the one ending in 2 first, and comparing whole
// vectors holds that order as well as the paths. Only dialect A puts a folder of its own between
// sounds/ and the name: Kamaz in A becomes sounds/A/kamaz2.mp3, in C sounds/kamaz2.mp3.
TEST(AssetPaths, NameSoundsAreLoweredAndKeepUnderscores) {
  struct Case {
    const char* name;
    const char* dialect;
    std::vector<std::string> clicked;
    std::string find;
    std::string findPlease;
  };
  const Case cases[] = {
      {"Chaf_sofit", "S", {"sounds/chaf_sofit2.mp3", "sounds/chaf_sofit.mp3"}, "sounds/find_chaf_sofit.mp3",
       "sounds/find_chaf_sofit_please.mp3"},
      {"Chirik_Chaser", "S", {"sounds/chirik_chaser2.mp3", "sounds/chirik_chaser.mp3"},
       "sounds/find_chirik_chaser.mp3", "sounds/find_chirik_chaser_please.mp3"},
      {"shuruk", "S", {"sounds/shuruk2.mp3", "sounds/shuruk.mp3"}, "sounds/find_shuruk.mp3",
       "sounds/find_shuruk_please.mp3"},
      // The Ashkenazi reading has takes of its own; C says what S says.
      {"Kamaz", "A", {"sounds/A/kamaz2.mp3", "sounds/A/kamaz.mp3"}, "sounds/A/find_kamaz.mp3",
       "sounds/A/find_kamaz_please.mp3"},
      {"Kamaz", "C", {"sounds/kamaz2.mp3", "sounds/kamaz.mp3"}, "sounds/find_kamaz.mp3",
       "sounds/find_kamaz_please.mp3"},
  };
  for (const Case& c : cases) {
    // Kamaz stands in two rows, so a failure message needs the dialect beside the name to say
    // which row broke.
    SCOPED_TRACE(std::string(c.name) + " in " + c.dialect);
    EXPECT_EQ(nameSoundPaths(c.name, c.dialect), c.clicked);
    EXPECT_EQ(findSoundPath(c.name, c.dialect), c.find);
    EXPECT_EQ(findPleaseSoundPath(c.name, c.dialect), c.findPlease);
  }
}

// One gloss leads to files that differ in case, which matters where the file system tells capitals
// apart. The 2 also has two meanings here: in a sound it parts the word's file from the meaning's,
// in a picture it marks the Script style.
TEST(AssetPaths, WordSoundsAreLoweredButPicturesKeepTheGlossCase) {
  EXPECT_EQ(wordSoundPath("the_LORD", "S"), "sounds/the_lord2.mp3");
  EXPECT_EQ(wordSoundPath("the_LORD", "A"), "sounds/A/the_lord2.mp3");
  EXPECT_EQ(wordSoundPath("the_LORD", "C"), "sounds/the_lord2.mp3");
  EXPECT_EQ(meaningSoundPath("the_LORD"), "sounds/the_lord.mp3");
  EXPECT_EQ(wordPicturePath("the_LORD", LetterStyle::Block), "maps/the_LORD.png");
  EXPECT_EQ(wordPicturePath("the_LORD", LetterStyle::Script), "maps/the_LORD2.png");
}

// Only the underscore is turned into a space; capitals stay as they are, and a name without
// underscores comes back unchanged.
TEST(AssetPaths, ShownNamesHaveSpacesWhereFileNamesHaveUnderscores) {
  EXPECT_EQ(shownName("Chaf_sofit"), "Chaf sofit");
  EXPECT_EQ(shownName("Chirik_Chaser"), "Chirik Chaser");
  EXPECT_EQ(shownName("Alef"), "Alef");
}

// Block adds nothing to the name and Script adds a 2, with the capitals and underscores kept, so
// both styles of one letter can be held side by side under different keys.
TEST(AssetPaths, TextureKeysAddTheStyle) {
  EXPECT_EQ(textureKey("Alef", LetterStyle::Block), "Alef");
  EXPECT_EQ(textureKey("Alef", LetterStyle::Script), "Alef2");
  EXPECT_EQ(textureKey("Chirik_Chaser", LetterStyle::Script), "Chirik_Chaser2");
}

// In UTF-8 each Hebrew letter or vowel point is made of bytes of 0x80 and above. Lowering that
// touched bytes outside A to Z could break such a character in two.
TEST(AssetPaths, LoweringLeavesHebrewBytesAlone) {
  // Alef with qamats, then ASCII: only the ASCII capitals change.
  EXPECT_EQ(lowerCase("\u05D0\u05B8AbC_Z9"), "\u05D0\u05B8abc_z9");
}

TEST(AssetPaths, EntriesSplitAtTheFirstDot) {
  struct Case {
    const char* entry;
    const char* gloss;
    const char* word;
  };
  // The rows after the first are the edges: later dots stay in the word, an entry without a dot is
  // all gloss, and a leading dot leaves the gloss empty. None of them is an error.
  const Case cases[] = {
      {"the_LORD.\u05D9\u05B0\u05D4\u05D5\u05B8\u05D4", "the_LORD", "\u05D9\u05B0\u05D4\u05D5\u05B8\u05D4"},
      {"a.b.c", "a", "b.c"},
      {"no_dot", "no_dot", ""},
      {".word", "", "word"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    const WordEntry split = splitEntry(c.entry);
    EXPECT_EQ(split.gloss, c.gloss);
    EXPECT_EQ(split.word, c.word);
  }
}

// Each entry gives its Block picture and then its Script one, in the order of the list, so three
// entries give six paths although Zion comes twice. The part after the dot has no say in the path.
TEST(AssetPaths, PreloadListPairsBothPicturesOfEachEntryAndRepeatsDuplicates) {
  const std::vector<std::string> merged = {"Zion.x", "my_cup.y", "Zion.x"};
  const std::vector<std::string> expected = {"maps/Zion.png",   "maps/Zion2.png", "maps/my_cup.png",
                                             "maps/my_cup2.png", "maps/Zion.png",  "maps/Zion2.png"};
  EXPECT_EQ(wordPictureLoadList(merged), expected);
  EXPECT_TRUE(wordPictureLoadList({}).empty());
}
