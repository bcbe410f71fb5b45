#pragma once
// The reading room's library: the pointed texts built into the app, read
// from their data files (the two psalms of lesson 9 and the practice texts),
// each with its title, its verses and the source it is credited to.
//
// The files' format: lines starting with "#" are comments; "@ SOURCE" names
// the source of the texts that follow; "== TITLE" or "psalm N" starts a
// text; a verse is its number, a tab and the words separated by spaces.
// Other lines are passed over.

#include <string>
#include <string_view>
#include <vector>

namespace lumeno {

class ReadingLibrary {
 public:
  struct Verse {
    std::string number;
    std::string text;  // pointed Hebrew, each letter's marks in the app's order
  };
  struct Text {
    std::string title;   // "Psalm 121"
    std::string source;  // "Westminster Leningrad Codex (public domain)"
    std::vector<Verse> verses;
    // The verses one to a line, as the page reads them.
    std::string pageText() const;
    std::size_t wordCount() const;
  };

  // The built-in texts: the psalms of lesson 9 first, then the practice
  // texts, each file in its own order.
  static const std::vector<Text>& builtIn();
  // The texts of one file (UTF-8), in order.
  static std::vector<Text> parse(std::string_view file);
};

}  // namespace lumeno
