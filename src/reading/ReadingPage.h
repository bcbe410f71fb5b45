#pragma once
// ReadingPage: the reading room's text, drawn in the built-in face for
// pointed Hebrew, each word a picture of its own laid out by PageLayout in
// the page's area, which scrolls. It lights the syllable that sounds (a box
// behind its letters), boxes the word being read in timed reading,
// underlines the words that took much longer, and, with the marking on,
// draws each marked sheva and qamats in a colour of its own with a small
// letter under it (e for a sounded sheva, o for a qamats read o), so that
// the marks do not rest on colour alone.
//
// The page is placed at (0, 0) at scale 1 in a scene that is not stretched:
// its coordinates are window pixels. Only words whose lines are in view
// have pictures; the rest are made when scrolled to, and those far out of
// view are given back. A page at rest draws as before, so the stage does
// not redraw it.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "display/DisplayObject.h"
#include "platform/TextRasterizer.h"
#include "reading/PageLayout.h"
#include "reading/PageText.h"
#include "reading/ReadingSession.h"

namespace lumeno {

class ReadingPage : public DisplayObject {
 public:
  static constexpr std::uint32_t Paper = 0xFFF9EE;
  static constexpr std::uint32_t Ink = 0x1B2A4A;
  static constexpr std::uint32_t Grey = 0x9AA3AE;      // words that are not read
  static constexpr std::uint32_t LitBox = 0xFFD23F;    // the syllable that sounds
  static constexpr std::uint32_t ShevaMark = 0xC2185B;   // a sounded sheva
  static constexpr std::uint32_t QamatsMark = 0x1565C0;  // a qamats read o
  static constexpr std::uint32_t CurrentBox = 0x3D8BD9;  // the word being read in timed reading
  static constexpr std::uint32_t SlowLine = 0xE65100;    // a word that took much longer

  // `text` measures and draws; it outlives the page.
  explicit ReadingPage(platform::TextRasterizer& text);
  ~ReadingPage() override;

  // The text shown (nullptr: none); the page goes back to its top.
  void setText(std::shared_ptr<const PageText> text);
  const std::shared_ptr<const PageText>& text() const { return text_; }
  // The area the text lies in, in window pixels; the page lays out again
  // when it changes.
  void setArea(const Rect& area);
  const Rect& area() const { return area_; }
  // The letters' size in pixels (the font's size).
  void setLetterSize(double size);
  double letterSize() const { return letterSize_; }

  void setMarking(bool on);
  bool marking() const { return marking_; }
  void setLit(std::optional<ReadingSession::Lit> lit);
  void setCurrentWord(std::optional<std::size_t> word);
  void setSlowWords(std::vector<std::size_t> words);

  // Scrolling: how far the text is moved up, 0 to maxScroll().
  double scroll() const { return scroll_; }
  double maxScroll() const;
  void setScroll(double scroll);
  // Scrolls the least that puts the word's line in view.
  void showWord(std::size_t word);

  // Geometry in window pixels.
  const PageLayout::Result& layout() const;
  double lineHeight() const;
  double lineStep() const;
  // The word under a point of the area, if any (between two words of a
  // line: none).
  std::optional<std::size_t> wordAt(Point point) const;
  Rect wordBox(std::size_t word) const;
  // The box of a syllable: under its letters, as high as the line's letters.
  Rect syllableBox(std::size_t word, std::size_t syllable) const;
  // Where the small letter under a marked syllable stands (its centre).
  Point markLabelCentre(std::size_t word, std::size_t syllable) const;

  // How many word pictures the page holds now.
  std::size_t pictureCount() const { return pictures_.size(); }

  Rect localBounds() const override { return area_; }
  DisplayObject* hitTest(Point local) override;

 protected:
  void drawContent(DrawContext& context, const Transform2D& transform, double alpha) override;

 private:
  struct Picture {
    platform::Texture2D texture = 0;
    int width = 0, height = 0;
    bool marked = false;
    double size = 0;
  };
  platform::FontStyle style() const;
  void relayout() const;
  const std::vector<WordShape::Cluster>& clusters(std::size_t word) const;
  double lineTop(int line) const;
  void releasePictures();
  void drawLabel(platform::Renderer2D& r, platform::Renderer2D& owner, bool sheva, Point centre,
                 const Transform2D& transform, double alpha);

  platform::TextRasterizer& rasterizer_;
  std::shared_ptr<const PageText> text_;
  Rect area_{0, 0, 800, 400};
  double letterSize_ = 40;
  bool marking_ = false;
  std::optional<ReadingSession::Lit> lit_;
  std::optional<std::size_t> current_;
  std::set<std::size_t> slow_;
  double scroll_ = 0;

  mutable bool layoutValid_ = false;
  mutable PageLayout::Result layout_;
  mutable double lineHeight_ = 0;
  mutable std::vector<std::optional<std::vector<WordShape::Cluster>>> clusters_;

  std::map<std::size_t, Picture> pictures_;  // by word
  Picture labels_[2];                        // "e" and "o"
  platform::Renderer2D* renderer_ = nullptr;  // the one the pictures belong to
};

}  // namespace lumeno
