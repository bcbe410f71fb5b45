// The ink of the generated pictures, looked at part by part: the generator draws
// each script word's letters and marks apart (every letter and every mark in a
// colour of its own), each hataf alone, and each panel's text apart from its
// boxes (generate.py --layers). The checks are what a teacher looks for: marks
// clear of the letters, words that hold together, one size for all words, a
// dagesh inside its letter, a hataf whose sheva stands apart, and text that
// stays inside its card or panel, clear of the decoration, names kept whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "assets/PngCheck.h"

namespace fs = std::filesystem;
using lumeno::testing::decodeRgbaPng;
using lumeno::testing::PngPixels;

namespace {

const fs::path Layers = LUMENO_LAYERS_DIR;
constexpr int InkAlpha = 64;  // a pixel at least a quarter covered counts as ink

nlohmann::json readJson(const fs::path& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in, nullptr, false);
}

PngPixels readPicture(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return decodeRgbaPng(bytes);
}

struct Point {
  int x, y;
};

// Ink pixels of a layer by the index its colour codes: letters in steps of 20 of
// red, marks in steps of 16 of green (index + 1 times the step).
std::map<int, std::vector<Point>> inkByCode(const PngPixels& p, int channel, int step) {
  std::map<int, std::vector<Point>> out;
  for (std::uint32_t y = 0; y < p.height; ++y)
    for (std::uint32_t x = 0; x < p.width; ++x) {
      const std::uint8_t* px = p.at(x, y);
      if (px[3] < InkAlpha) continue;
      const int index = static_cast<int>(std::lround(px[channel] / double(step))) - 1;
      out[index].push_back({static_cast<int>(x), static_cast<int>(y)});
    }
  return out;
}

std::vector<Point> convexHull(std::vector<Point> pts) {
  std::sort(pts.begin(), pts.end(), [](Point a, Point b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  const auto cross = [](Point o, Point a, Point b) {
    return static_cast<long>(a.x - o.x) * (b.y - o.y) - static_cast<long>(a.y - o.y) * (b.x - o.x);
  };
  std::vector<Point> hull(2 * pts.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  for (std::size_t i = pts.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  hull.resize(k > 1 ? k - 1 : k);
  return hull;
}

bool insideHull(const std::vector<Point>& hull, Point p) {
  for (std::size_t i = 0; i < hull.size(); ++i) {
    const Point a = hull[i], b = hull[(i + 1) % hull.size()];
    if (static_cast<long>(b.x - a.x) * (p.y - a.y) - static_cast<long>(b.y - a.y) * (p.x - a.x) < 0) return false;
  }
  return true;
}

std::string listed(const std::vector<std::string>& problems) {
  std::ostringstream out;
  out << problems.size() << " problem(s):";
  for (const std::string& p : problems) out << "\n  " << p;
  return out.str();
}

struct ScriptWord {
  std::string name;
  nlohmann::json about;
  std::map<int, std::vector<Point>> letters, marks;
  int width = 0, height = 0;
};

std::vector<ScriptWord> scriptWords() {
  std::vector<ScriptWord> out;
  for (const auto& entry : fs::directory_iterator(Layers)) {
    if (entry.path().extension() != ".json") continue;
    nlohmann::json about = readJson(entry.path());
    if (!about.is_object() || !about.contains("letters")) continue;
    const std::string name = entry.path().stem().string();
    const PngPixels letters = readPicture(Layers / (name + ".letters.png"));
    const PngPixels marks = readPicture(Layers / (name + ".marks.png"));
    EXPECT_TRUE(letters.error.empty() && marks.error.empty()) << name;
    out.push_back({name, about, inkByCode(letters, 0, 20), inkByCode(marks, 1, 16), static_cast<int>(letters.width),
                   static_cast<int>(letters.height)});
  }
  std::sort(out.begin(), out.end(), [](const ScriptWord& a, const ScriptWord& b) { return a.name < b.name; });
  return out;
}

const std::vector<ScriptWord>& words() {
  static const std::vector<ScriptWord> all = scriptWords();
  return all;
}

// The 94 distinct words of the lesson content and the three letters with a
// dagesh in their mouth.
TEST(ScriptWordInk, EveryScriptWordIsDrawnApart) {
  EXPECT_EQ(words().size(), 94u + 3u);
  for (const ScriptWord& w : words()) {
    EXPECT_EQ(w.letters.size(), w.about["letters"].size()) << w.name;
    EXPECT_EQ(w.marks.size(), w.about["marks"].size()) << w.name;
  }
}

TEST(ScriptWordInk, NoMarkTouchesALetter) {
  std::vector<std::string> problems;
  for (const ScriptWord& w : words()) {
    std::vector<std::uint8_t> letter(static_cast<std::size_t>(w.width) * w.height, 0);
    for (const auto& [index, pts] : w.letters)
      for (Point p : pts) letter[static_cast<std::size_t>(p.y) * w.width + p.x] = 1;
    for (const auto& [index, pts] : w.marks) {
      bool touches = false;
      for (Point p : pts)
        for (int dy = -1; dy <= 1 && !touches; ++dy)
          for (int dx = -1; dx <= 1 && !touches; ++dx) {
            const int x = p.x + dx, y = p.y + dy;
            touches = x >= 0 && y >= 0 && x < w.width && y < w.height &&
                      letter[static_cast<std::size_t>(y) * w.width + x] != 0;
          }
      if (touches) {
        const auto& mark = w.about["marks"].at(static_cast<std::size_t>(index));
        problems.push_back(w.name + ": the " + mark["kind"].get<std::string>() + " of letter " +
                           std::to_string(mark["letter"].get<int>()) + " touches a letter");
      }
    }
  }
  EXPECT_TRUE(problems.empty()) << listed(problems);
}

TEST(ScriptWordInk, NoLetterStandsInTheOutlineOfALetterBeforeIt) {
  // A letter that stands in the bay of the letter before it (a gimel over the
  // long foot of the script nun) reads as one garbled letter: no ink of a
  // letter lies in the convex hull of a letter to its right. (Under the
  // overhang of a later letter, a lamed's ascender, a letter may stand.)
  std::vector<std::string> problems;
  for (const ScriptWord& w : words()) {
    for (const auto& [i, outline] : w.letters) {
      const std::vector<Point> hull = convexHull(outline);
      for (const auto& [j, ink] : w.letters) {
        if (j <= i) continue;
        const auto inside = std::count_if(ink.begin(), ink.end(), [&](Point p) { return insideHull(hull, p); });
        if (inside > 0)
          problems.push_back(w.name + ": " + std::to_string(inside) + " pixels of letter " + std::to_string(j) +
                             " stand in the outline of letter " + std::to_string(i));
      }
    }
  }
  EXPECT_TRUE(problems.empty()) << listed(problems);
}

TEST(ScriptWordInk, EveryMarkStandsByItsOwnLetter) {
  // A mark belongs to the letter it stands by: within 0.7 of the letter body
  // of its letter's ink, and its middle across over the letter (a quarter
  // body either way), not pushed down into a column under its neighbours.
  std::vector<std::string> problems;
  for (const ScriptWord& w : words()) {
    const double body = w.about["body"].get<double>();
    for (std::size_t j = 0; j < w.about["marks"].size(); ++j) {
      const auto& mark = w.about["marks"][j];
      const int letter = mark["letter"].get<int>();
      const auto dots = w.marks.find(static_cast<int>(j));
      const auto own = w.letters.find(letter);
      if (dots == w.marks.end() || own == w.letters.end()) continue;
      double nearest = 1e9, middle = 0;
      int left = 1 << 20, right = -1;
      for (Point q : own->second) left = std::min(left, q.x), right = std::max(right, q.x);
      for (Point p : dots->second) middle += p.x;
      middle /= static_cast<double>(dots->second.size());
      // Every third pixel of each: the distance is wanted to a pixel or two.
      for (std::size_t a = 0; a < dots->second.size(); a += 3)
        for (std::size_t k = 0; k < own->second.size(); k += 3) {
          const double dx = dots->second[a].x - own->second[k].x, dy = dots->second[a].y - own->second[k].y;
          nearest = std::min(nearest, dx * dx + dy * dy);
        }
      nearest = std::sqrt(nearest);
      const std::string what = w.name + ": the " + mark["kind"].get<std::string>() + " of letter " + std::to_string(letter);
      if (nearest > 0.7 * body)
        problems.push_back(what + " stands " + std::to_string(nearest / body) + " bodies from it");
      if (middle < left - 0.25 * body || middle > right + 0.25 * body) problems.push_back(what + " is not over it");
    }
  }
  EXPECT_TRUE(problems.empty()) << listed(problems);
}

// Per row, the left and right ends of a convex outline (the hull's edges met
// by the row).
std::map<int, std::pair<double, double>> rowEnds(const std::vector<Point>& hull) {
  std::map<int, std::pair<double, double>> ends;
  for (std::size_t k = 0; k < hull.size(); ++k) {
    const Point a = hull[k], b = hull[(k + 1) % hull.size()];
    for (int y = std::min(a.y, b.y); y <= std::max(a.y, b.y); ++y) {
      const double x = a.y == b.y ? a.x : a.x + double(b.x - a.x) * (y - a.y) / (b.y - a.y);
      auto [it, fresh] = ends.emplace(y, std::make_pair(x, x));
      if (a.y == b.y) it->second.first = std::min({it->second.first, double(a.x), double(b.x)});
      if (a.y == b.y) it->second.second = std::max({it->second.second, double(a.x), double(b.x)});
      if (!fresh) it->second = {std::min(it->second.first, x), std::max(it->second.second, x)};
    }
  }
  return ends;
}

TEST(ScriptWordInk, NoGapInsideAWordIsWiderThanHalfTheLetterBody) {
  // The gap between two neighbouring letters is where their outlines come
  // nearest across, over the rows both reach: the eye takes a letter for its
  // outline, the bay over a nun's long foot included (no letter may stand in
  // it); a gap like a word space makes one word read as two.
  std::vector<std::string> problems;
  double widest = 0;
  std::string widestAt;
  for (const ScriptWord& w : words()) {
    const double body = w.about["body"].get<double>();
    for (std::size_t i = 0; i + 1 < w.about["letters"].size(); ++i) {
      const auto right = rowEnds(convexHull(w.letters.at(static_cast<int>(i))));
      const auto left = rowEnds(convexHull(w.letters.at(static_cast<int>(i + 1))));
      double gap = 1e9;
      for (const auto& [row, ends] : right)
        if (const auto other = left.find(row); other != left.end())
          gap = std::min(gap, ends.first - other->second.second - 1);
      if (gap == 1e9) continue;  // no shared rows: nothing to measure across
      if (gap / body > widest) std::tie(widest, widestAt) = std::make_pair(gap / body, w.name);
      if (gap > 0.5 * body)
        problems.push_back(w.name + ": letters " + std::to_string(i) + " and " + std::to_string(i + 1) + " stand " +
                           std::to_string(gap) + " px apart, body " + std::to_string(body) + " px");
    }
  }
  std::cout << "widest gap inside a word: " << widest << " of the letter body (" << widestAt << ")\n";
  EXPECT_TRUE(problems.empty()) << listed(problems);
}

TEST(ScriptWordInk, EveryWordIsWithinFifteenPercentOfTheTallestInk) {
  // Heights in the pictures' own pixels: each word is drawn at its picture's scale.
  std::vector<std::pair<int, std::string>> heights;
  for (const ScriptWord& w : words()) {
    if (w.name == "Bet2" || w.name == "Kaf2" || w.name == "Pei2") continue;
    int top = w.height, bottom = -1;
    for (const auto* layer : {&w.letters, &w.marks})
      for (const auto& [index, pts] : *layer)
        for (Point p : pts) {
          top = std::min(top, p.y);
          bottom = std::max(bottom, p.y);
        }
    heights.emplace_back(bottom - top + 1, w.name);
  }
  ASSERT_EQ(heights.size(), 94u);
  std::sort(heights.begin(), heights.end());
  std::cout << "script ink heights: " << heights.front().first << " px (" << heights.front().second << ") to "
            << heights.back().first << " px (" << heights.back().second << ")\n";
  std::vector<std::string> problems;
  for (const auto& [h, name] : heights)
    if (h < 0.85 * heights.back().first)
      problems.push_back(name + ": " + std::to_string(h) + " px against " + std::to_string(heights.back().first));
  EXPECT_TRUE(problems.empty()) << listed(problems);
}

TEST(ScriptWordInk, TheDageshOfBetKafAndPeLiesInsideTheLetter) {
  // Inside the letter's outline: within the convex hull of its ink.
  const std::set<std::string> mouths = {"\u05D1", "\u05DB", "\u05E4"};
  std::vector<std::string> problems;
  int checked = 0;
  for (const ScriptWord& w : words()) {
    for (std::size_t j = 0; j < w.about["marks"].size(); ++j) {
      const auto& mark = w.about["marks"][j];
      const int letter = mark["letter"].get<int>();
      if (mark["kind"] != "dagesh" || !mouths.contains(w.about["letters"][letter]["letter"].get<std::string>())) continue;
      ++checked;
      const std::vector<Point> hull = convexHull(w.letters.at(letter));
      const auto& dot = w.marks.at(static_cast<int>(j));
      const auto outside = std::count_if(dot.begin(), dot.end(), [&](Point p) { return !insideHull(hull, p); });
      if (outside > 0)
        problems.push_back(w.name + ": " + std::to_string(outside) + " of the dagesh's " + std::to_string(dot.size()) +
                           " pixels lie outside letter " + std::to_string(letter));
    }
  }
  EXPECT_GE(checked, 10);  // the three letter faces and the words that have one
  EXPECT_TRUE(problems.empty()) << listed(problems);
}

// Connected pieces of ink (8-neighbours), each as its pixels.
std::vector<std::vector<Point>> pieces(const PngPixels& p) {
  std::vector<int> seen(static_cast<std::size_t>(p.width) * p.height, 0);
  std::vector<std::vector<Point>> out;
  for (std::uint32_t y0 = 0; y0 < p.height; ++y0)
    for (std::uint32_t x0 = 0; x0 < p.width; ++x0) {
      if (p.at(x0, y0)[3] < InkAlpha || seen[y0 * p.width + x0]) continue;
      std::vector<Point> piece, stack = {{static_cast<int>(x0), static_cast<int>(y0)}};
      seen[y0 * p.width + x0] = 1;
      while (!stack.empty()) {
        const Point q = stack.back();
        stack.pop_back();
        piece.push_back(q);
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int x = q.x + dx, y = q.y + dy;
            if (x < 0 || y < 0 || x >= static_cast<int>(p.width) || y >= static_cast<int>(p.height)) continue;
            const auto at = static_cast<std::size_t>(y) * p.width + x;
            if (seen[at] || p.at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y))[3] < InkAlpha) continue;
            seen[at] = 1;
            stack.push_back({x, y});
          }
      }
      out.push_back(std::move(piece));
    }
  return out;
}

double distance(const std::vector<Point>& a, const std::vector<Point>& b) {
  double best = 1e9;
  for (Point p : a)
    for (Point q : b) best = std::min(best, std::hypot(p.x - q.x, p.y - q.y));
  return best;
}

TEST(HatafInk, TheShevaStandsAsFarFromItsVowelAsItsOwnDotsStandApart) {
  int checked = 0;
  for (const char* kind : {"hataf_segol", "hataf_patah", "hataf_qamats"})
    for (const char* style : {"block", "script"}) {
      SCOPED_TRACE(std::string(kind) + " " + style);
      const PngPixels p = readPicture(Layers / (std::string(kind) + "." + style + ".marks.png"));
      ASSERT_TRUE(p.error.empty()) << p.error;
      auto all = pieces(p);
      // The sheva is the two pieces furthest to the left.
      std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) {
        const auto left = [](const auto& v) { return std::min_element(v.begin(), v.end(), [](Point m, Point n) { return m.x < n.x; })->x; };
        return left(a) < left(b);
      });
      ASSERT_GE(all.size(), 3u);
      const double ownGap = distance(all[0], all[1]);
      double toVowel = 1e9;
      for (std::size_t i = 2; i < all.size(); ++i) toVowel = std::min(toVowel, std::min(distance(all[0], all[i]), distance(all[1], all[i])));
      EXPECT_GE(toVowel, ownGap - 1.0) << "sheva to vowel " << toVowel << " px, between its dots " << ownGap << " px";
      ++checked;
    }
  EXPECT_EQ(checked, 6);
}

bool inside(const nlohmann::json& box, double x, double y, double margin) {
  return x >= box[0].get<double>() + margin && y >= box[1].get<double>() + margin && x <= box[2].get<double>() - margin &&
         y <= box[3].get<double>() - margin;
}

TEST(PanelText, TextStaysInsideItsBoxesClearOfTheDecoration) {
  // Every pixel of text lies inside one of its panel's boxes (a card, the title
  // band, the panel) with room to spare, touches no star, and the boxes lie
  // inside the panel's frame.
  constexpr double Margin = 4;
  std::vector<std::string> problems;
  int panels = 0;
  for (const auto& entry : fs::directory_iterator(Layers)) {
    if (entry.path().extension() != ".json") continue;
    const nlohmann::json about = readJson(entry.path());
    if (!about.is_object() || !about.contains("frame")) continue;
    ++panels;
    const std::string name = entry.path().stem().string();
    for (const auto& box : about["boxes"])
      if (!inside(about["frame"], box[0], box[1], -0.5) || !inside(about["frame"], box[2], box[3], -0.5))
        problems.push_back(name + ": a box reaches past the frame");
    const PngPixels text = readPicture(Layers / (name + ".text.png"));
    int outside = 0, onDecoration = 0;
    for (std::uint32_t y = 0; y < text.height; ++y)
      for (std::uint32_t x = 0; x < text.width; ++x) {
        if (text.at(x, y)[3] < InkAlpha) continue;
        const bool held = std::any_of(about["boxes"].begin(), about["boxes"].end(),
                                      [&](const auto& b) { return inside(b, x + 0.5, y + 0.5, Margin); });
        outside += !held;
        onDecoration += std::any_of(about["avoid"].begin(), about["avoid"].end(),
                                    [&](const auto& b) { return inside(b, x + 0.5, y + 0.5, -Margin); });
      }
    if (outside) problems.push_back(name + ": " + std::to_string(outside) + " text pixels outside their boxes");
    if (onDecoration) problems.push_back(name + ": " + std::to_string(onDecoration) + " text pixels on the decoration");
  }
  // Hints, end panel, credits, help panels, vowel panels and the Ashkenazi
  // reading's panels of qamats, tsere and the two holams.
  EXPECT_EQ(panels, 2 + 1 + 1 + 9 + 14 + 4);
  EXPECT_TRUE(problems.empty()) << listed(problems);
}

TEST(PanelText, TheCreditsKeepEveryNameOnOneLine) {
  const nlohmann::json about = readJson(Layers / "creditImg.json");
  ASSERT_TRUE(about.contains("rows"));
  for (const char* name : {"Westminster Leningrad Codex", "Culmus", "David CLM", "Lilach", "Liberation Sans", "eSpeak NG"}) {
    const bool whole = std::any_of(about["rows"].begin(), about["rows"].end(),
                                   [&](const auto& row) { return row.template get<std::string>().find(name) != std::string::npos; });
    EXPECT_TRUE(whole) << name << " is not whole on one line";
  }
}

TEST(PanelText, EachVowelPanelExplainsTheSoundItsRecordingSays) {
  // The English word that shows each Hebrew vowel as the recordings say it:
  // in the Sephardi reading five plain vowels, tsere a plain e as in "bed";
  // in the Ashkenazi one qamats o, holam oy and tsere ey. A reading's panel
  // is its own where it has one, else the usual one.
  const std::map<std::string, std::set<std::string>> keyWords = {
      {"a", {"father", "spa"}}, {"e", {"bed", "below"}}, {"i", {"ski"}},   {"o", {"more", "soft"}},
      {"u", {"flute"}},         {"oj", {"boy"}},         {"ej", {"they"}}};
  const nlohmann::json phrases = readJson(fs::path(LUMENO_SOURCE_DIR_PATH) / "assets/sounds/phrases.json");
  ASSERT_TRUE(phrases.contains("vowels"));
  int checked = 0;
  for (const std::string dialect : {"S", "A"}) {
    const nlohmann::json own = dialect == "S" ? nlohmann::json::object() : phrases["dialects"][dialect]["vowels"];
    for (const auto& [vowel, said] : phrases["vowels"].items()) {
      SCOPED_TRACE(vowel + " in " + dialect);
      std::string sound = said["sound"].get<std::string>();
      if (own.contains(vowel) && own[vowel].contains("sound")) sound = own[vowel]["sound"].get<std::string>();
      const auto first = sound.find_first_of("aeiou");
      ASSERT_NE(first, std::string::npos);
      const std::string letters = sound.substr(first, sound.find_first_not_of("aeiouj", first) - first);
      ASSERT_TRUE(keyWords.contains(letters)) << sound;
      fs::path panel = Layers / (vowel + "_info_" + dialect + ".json");
      if (!fs::exists(panel)) panel = Layers / (vowel + "_info.json");
      const nlohmann::json about = readJson(panel);
      ASSERT_TRUE(about.contains("rows"));
      std::string text;
      for (const auto& row : about["rows"]) text += row.get<std::string>() + " ";
      const auto& allowed = keyWords.at(letters);
      const bool agrees = std::any_of(allowed.begin(), allowed.end(), [&](const std::string& w) {
        return text.find("\u201C" + w + "\u201D") != std::string::npos;
      });
      EXPECT_TRUE(agrees) << "said '" << sound << "' but explained as: " << text;
      ++checked;
    }
  }
  EXPECT_EQ(checked, 28);
}

// The how-it's-done panel of the building lessons writes what the voice says
// for its two examples (a mark under its letter, a mark beside it). Whatever
// reading the learner chose, a click on such a row must sound as written:
// the vowel of each written reading is the one the mark's recording says in
// every reading tradition.
TEST(PanelText, TheHowItsDoneReadingsAreWhatEveryReadingSays) {
  const nlohmann::json examples =
      readJson(fs::path(LUMENO_SOURCE_DIR_PATH) / "assets/pictures/ui_pictures.json")["howItsDone"];
  const nlohmann::json phrases = readJson(fs::path(LUMENO_SOURCE_DIR_PATH) / "assets/sounds/phrases.json");
  const auto vowelOf = [](std::string said) {
    std::replace(said.begin(), said.end(), 'y', 'j');
    const auto first = said.find_first_of("aeiou");
    return first == std::string::npos ? std::string() : said.substr(first, said.find_first_not_of("aeiouj", first) - first);
  };
  for (const char* which : {"under", "beside"}) {
    ASSERT_TRUE(examples.contains(which)) << which;
    const nlohmann::json& example = examples[which];
    const std::string mark = example["mark"].get<std::string>(), written = example["says"].get<std::string>();
    for (const std::string dialect : {"S", "A"}) {
      SCOPED_TRACE(std::string(which) + ": " + mark + " in " + dialect);
      std::string sound = phrases["vowels"][mark]["sound"].get<std::string>();
      if (dialect != "S") {
        const nlohmann::json& own = phrases["dialects"][dialect]["vowels"];
        if (own.contains(mark) && own[mark].contains("sound")) sound = own[mark]["sound"].get<std::string>();
      }
      EXPECT_EQ(vowelOf(written), vowelOf(sound)) << "the panel writes \"" << written << "\"; the voice says " << sound;
    }
  }
}

// A lesson's help says what the learner sees: the buttons by the names on
// them, and the colour a found psalm word takes (the right answer's yellow;
// red marks a wrong pick).
TEST(PanelText, EachLessonsHelpNamesItsButtonsAndTheColoursItShows) {
  struct Case {
    int lesson;
    std::vector<std::string> says, saysNot;
  };
  const std::vector<Case> cases = {
      {1, {"Quiz"}, {}},
      {2, {"Hint"}, {}},
      {3, {"Quiz"}, {}},
      {9, {"yellow", "Again", "Start again", "Psalm 126", "Psalm 23"}, {"red", "speaker"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("lesson " + std::to_string(c.lesson));
    const nlohmann::json about = readJson(Layers / ("HelpImg" + std::to_string(c.lesson) + ".json"));
    ASSERT_TRUE(about.contains("rows"));
    std::string text;
    for (const auto& row : about["rows"]) text += row.get<std::string>() + " ";
    for (const std::string& part : c.says) EXPECT_NE(text.find(part), std::string::npos) << part << ": " << text;
    for (const std::string& part : c.saysNot) EXPECT_EQ(text.find(part), std::string::npos) << part << ": " << text;
  }
}

// Where a lesson's board holds words (lesson 4's eight and the rows built in
// lessons 5 to 8), four marks stand beside their letter as blocks of their
// own. The help of each such lesson says so and shows those four blocks
// under its text (the shapes no text may touch), so that a learner looking
// for a mark does not look only under the letters.
TEST(PanelText, TheHelpOfEachLessonWithWordsShowsTheMarksThatStandBeside) {
  for (int lesson = 4; lesson <= 8; ++lesson) {
    SCOPED_TRACE("lesson " + std::to_string(lesson));
    const nlohmann::json about = readJson(Layers / ("HelpImg" + std::to_string(lesson) + ".json"));
    ASSERT_TRUE(about.contains("rows"));
    std::string text;
    for (const auto& row : about["rows"]) text += row.get<std::string>() + " ";
    EXPECT_NE(text.find("four stand beside it"), std::string::npos) << text;
    EXPECT_EQ(text.find("each vowel mark under its letter"), std::string::npos) << text;
    EXPECT_EQ(about["avoid"].size(), 4u) << "the four beside-marks are not shown";
  }
}

}  // namespace
