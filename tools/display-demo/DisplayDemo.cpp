/*
 * Builds one scene that shows the display tree at work: text, pictures, form fields, a scrolling
 * list and drawn shapes, all on one layer laid out for 800 by 480. The constructor creates the
 * controls, adds them back to front, connects them with listeners and then puts the layer on the
 * stage. The country field and the list are linked both ways: a choice fills the field, and typing
 * selects a row. The listeners capture this, so they may run only while the demo exists. On each
 * resize the layer is stretched to the stage again.
 */
#include "DisplayDemo.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

namespace lumeno::demo {

namespace {

constexpr double DesignWidth = 800, DesignHeight = 480;

TextFormat format(double size, std::uint32_t colour, TextAlign align = TextAlign::Left, bool bold = false,
                  double leading = 0) {
  TextFormat f;
  f.size = size;
  f.color = colour;
  f.align = align;
  f.bold = bold;
  f.leading = leading;
  return f;
}

// The width is fixed by the caller, so centred and right-aligned text lines up within it. The
// height follows the font: size 20 gives 32 pixels.
std::shared_ptr<TextField> label(platform::TextRasterizer& text, const std::string& s, double x, double y,
                                 double width, const TextFormat& f) {
  auto t = std::make_shared<TextField>(text);
  t->setFormat(f);
  t->setSelectable(false);
  t->setWidth(width);
  t->setHeight(f.size * 1.6);
  t->setText(s);
  t->setPosition(x, y);
  return t;
}

std::shared_ptr<InputField> input(platform::TextRasterizer& text, double x, double y, double w, double h) {
  auto f = std::make_shared<InputField>(text);
  f->setFormat(format(20, 0x000000));
  f->setBackground(0xFFFFFF);
  f->setBorder(0x9C9C9C);
  f->setPosition(x, y);
  f->setWidth(w);
  f->setHeight(h);
  return f;
}

// A round badge with soft edges, drawn into a picture.
std::shared_ptr<platform::Picture> badgePicture() {
  auto p = std::make_shared<platform::Picture>(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      // Measured from the pixel's centre, hence the 0.5, to the picture's centre at (32, 32).
      const double d = std::hypot(x + 0.5 - 32, y + 0.5 - 32);
      // Opaque up to a distance of 29.5 and clear from 30.5, which leaves a soft rim one pixel
      // wide: at 30 the alpha is 0.5.
      const double a = std::clamp(30.5 - d, 0.0, 1.0);
      // Fades from nearly 250 in the middle to 150 at distance 32. The corners, about 44.5 away,
      // still give about 110, so the value stays within its eight bits.
      const int shade = static_cast<int>(150 + 100 * (1 - d / 32));
      p->setPixel32(x, y, (std::uint32_t(a * 255) << 24) | (std::uint32_t(shade) << 16) | (0xB0u << 8) | 0x30u);
    }
  return p;
}

std::shared_ptr<platform::Picture> checkerPicture() {
  auto p = std::make_shared<platform::Picture>(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) p->setPixel32(x, y, (x + y) % 2 ? 0xFF2050C0 : 0xFFF0F0F0);
  return p;
}

// The order matters: the typed lookup takes the first match, so "united" finds "United Arab
// Emirates".
const std::vector<std::string>& countryNames() {
  static const std::vector<std::string> names = {
      "Afghanistan", "Albania", "Algeria", "American Samoa", "Andorra", "Angola", "Argentina", "Armenia",
      "Australia", "Austria", "Belgium", "Brazil", "Canada", "Chile", "China", "Denmark", "Egypt", "Finland",
      "France", "Georgia", "Germany", "Greece", "India", "Israel", "Italy", "Japan", "Kenya", "Mexico",
      "Netherlands", "Norway", "Peru", "Poland", "Portugal", "Spain", "Sweden", "United Arab Emirates",
      "United Kingdom", "United States", "Uruguay", "Zambia"};
  return names;
}

// The cast to unsigned char is needed because std::tolower is undefined for negative values other
// than EOF, which a plain char can hold.
std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

DisplayDemo::DisplayDemo(Stage& stage, platform::TextRasterizer& text) : stage_(stage) {
  layer = std::make_shared<Container>();
  layer->setName("layer");

  // Added first so that it lies beneath everything else. Its full-size rectangle also gives the
  // layer the extent that fit() relies on.
  auto backdrop = std::make_shared<Shape>();
  backdrop->fillRect(0, 0, DesignWidth, DesignHeight, 0xDFDFDF);
  backdrop->fillRect(0, 0, DesignWidth, 70, 0x1C2E4A);
  layer->addChild(backdrop);

  title = std::make_shared<TextField>(text);
  title->setFormat(format(24, 0xA1C8FF, TextAlign::Left, true, 5));
  title->setAutoSize(AutoSize::Left);
  title->setMultiline(true);
  title->setWordWrap(true);
  title->setWidth(400);
  title->setText("Find \"Chaf sofit\" \xE2\x80\x94 Lumeno display tree");
  title->setPosition(90, 6);
  layer->addChild(title);

  badge = std::make_shared<Image>(badgePicture());
  badge->setPosition(12, 6);
  badge->setScale(0.9);
  layer->addChild(badge);
  // Four pixels at scale 12 cover 48; the pixelated drawing keeps the squares' edges hard.
  checker = std::make_shared<Image>(checkerPicture(), Smoothing::Pixelated);
  checker->setPosition(700, 10);
  checker->setScale(12);
  layer->addChild(checker);

  layer->addChild(label(text, "Name:", 75, 100, 100, format(20, 0x003399, TextAlign::Right)));
  layer->addChild(label(text, "*", 55, 98, 100, format(25, 0xFF0000, TextAlign::Center)));
  name = input(text, 180, 100, 220, 28);
  name->setName("t2");
  layer->addChild(name);

  layer->addChild(label(text, "Message:", 75, 140, 100, format(20, 0x003399, TextAlign::Right)));
  message = input(text, 180, 140, 220, 56);
  message->setMultiline(true);
  message->setWordWrap(true);
  message->setName("t6");
  layer->addChild(message);

  male = std::make_shared<RadioButton>(text, nullptr, "Male");
  // Takes the group from male, so male has to be created first.
  female = std::make_shared<RadioButton>(text, male->group(), "Female");
  male->setPosition(190, 263);
  female->setPosition(270, 263);
  male->setScale(2);
  female->setScale(2);
  layer->addChild(label(text, "Gender:", 75, 258, 100, format(20, 0x003399, TextAlign::Right)));
  layer->addChild(male);
  layer->addChild(female);

  newsletter = std::make_shared<CheckBox>(text, "Join Our Newsletter", true);
  newsletter->setPosition(190, 302);
  newsletter->setScale(2);
  layer->addChild(label(text, "Newsletter:", 25, 300, 150, format(20, 0x003399, TextAlign::Right)));
  layer->addChild(newsletter);

  layer->addChild(label(text, "Country:", 75, 208, 100, format(20, 0x003399, TextAlign::Right)));
  country = input(text, 180, 211, 200, 28);
  country->setName("country");
  layer->addChild(country);

  submit = std::make_shared<Shape>();
  submit->fillRect(0, 0, 200, 30, 0xD0CECE, 1, Border{1, 0x9C9C9C});
  submit->setPosition(150, 370);
  submit->addChild(label(text, "Submit Form", 0, 2, 200, format(20, 0x003399, TextAlign::Center)));
  layer->addChild(submit);

  status = label(text, "", 100, 410, 300, format(25, 0xFF0000, TextAlign::Center));
  layer->addChild(status);

  auto holder = std::make_shared<Container>();
  holder->setName("dontClose");
  holder->setPosition(430, 90);
  // Doubles the 160 by 100 list to 320 by 200 on the layer, reaching from (430, 90) to (750, 290).
  holder->setScale(2);
  countries = std::make_shared<ScrollList>(text, 160, 100);
  countries->setName("dontClose");
  countries->setItems(countryNames());
  holder->addChild(countries);
  layer->addChild(holder);

  close = std::make_shared<Shape>();
  close->fillDisc(50, 50, 30, 0xFF794B);
  close->drawLine(38, 38, 62, 62, 6, 0xFAF100);
  close->drawLine(62, 38, 38, 62, 6, 0xFAF100);
  close->setPosition(680, 380);
  close->setName("close");
  layer->addChild(close);
  layer->addChild(label(text, "Close", 700, 455, 60, format(14, 0x003399, TextAlign::Center)));

  // Choosing from the list puts the name into the field (not as typing).
  countries->addListener(EventType::Change, [this](Event&) {
    // A negative index means no row is selected; the field then keeps its text.
    if (countries->selectedIndex() >= 0) country->setText(countries->selectedLabel());
  });
  // Typing into the field looks the name up in the list.
  country->addListener(EventType::Change, [this](Event&) {
    // Cleared first, so text that matches no country leaves no row selected.
    countries->clearSelection();
    const std::string typed = lower(country->text());
    for (int i = 0; i < countries->length(); ++i) {
      // Searching backwards from position 0 can match only at the start, which makes this a prefix
      // test. Empty text matches the first row.
      if (lower(countries->itemLabel(i)).rfind(typed, 0) == 0) {
        countries->setSelectedIndex(i);
        countries->scrollToIndex(i);
        break;
      }
    }
  });
  submit->addListener(EventType::Click, [this](Event&) {
    if (name->text().empty())
      status->setText("Please enter your name");
    else
      status->setText("Thank you, " + name->text());
  });
  close->addListener(EventType::Press, [this](Event& e) {
    ++closeClicks;
    e.consume();
  });

  stage_.addChild(layer);
  stage_.addListener(EventType::Resize, [this](Event&) { fit(); });
  // The listener handles later resizes; this call sets the first size.
  fit();
}

// Width and height are set separately, so the proportions follow the stage: 1600 by 480 doubles
// the layer across and leaves its height alone. Content placed outside the design area would widen
// the layer's bounds and make everything else come out smaller.
void DisplayDemo::fit() {
  // The layer's content spans the design size, so these give its scale.
  layer->setWidth(stage_.stageWidth());
  layer->setHeight(stage_.stageHeight());
}

}  // namespace lumeno::demo
