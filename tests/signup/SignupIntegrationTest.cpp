// The sign-up form on the real stack under Xvfb: SDL window and event loop,
// the GL ES 2D renderer, SDL_ttf text, the private storage folder and the
// https form post through libcurl to a local server that this test starts
// (its self-signed certificate is trusted by this test's client alone).
// Clicks and typing arrive as SDL events, as from a person.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "content/Globals.h"
#include "display/Shape.h"
#include "display/Stage.h"
#include "platform/Log.h"
#include "platform/sdl/CurlHttpClient.h"
#include "platform/sdl/GlesRenderer2D.h"
#include "platform/sdl/PrefStorage.h"
#include "platform/sdl/SdlLoop.h"
#include "platform/sdl/SdlSystemServices.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/TtfTextRasterizer.h"
#include "platform/testing/TestPlatform.h"
#include "signup/EmailAddressCollector.h"
#include "signup/KeptSignup.h"
#include "signup/SignupSender.h"
#include "support/TlsTestServer.h"

namespace lumeno::testing {
namespace {

namespace fs = std::filesystem;
using platform::Picture;

// File names are appended to this directly, as in Fixtures + "server-cert.pem", so the macro's
// value must end in a path separator.
const std::string Fixtures = LUMENO_TEST_FIXTURES;
// Differs from the form's backdrop, 0xDFDFDF, so one pixel tells whether the scene or the form is
// in front.
constexpr std::uint32_t SceneColour = 0x204060;

// The real loop's posting, but timers wait until the test fires them, so the
// form's five minutes pass when the test says so.
class HeldTimers : public platform::Scheduler {
 public:
  // Keeps a reference, so the loop must outlive this object.
  explicit HeldTimers(platform::SdlLoop& loop) : loop_(loop) {}
  void post(std::function<void()> task) override { loop_.post(std::move(task)); }
  // Nothing counts down here: the task is stored with its delay until fireAll() or cancelTimer().
  // Ids rise from 1, so the map's order is the order of starting.
  TimerId startTimer(double seconds, std::function<void()> task) override {
    held[next_] = Held{seconds, std::move(task)};
    return next_++;
  }
  void cancelTimer(TimerId id) override { held.erase(id); }
  // Runs every held timer on the loop's next turn, as if its time had come.
  void fireAll() {
    // The timers are moved out first, so one that a task starts later lands in the emptied map and
    // waits for the next fireAll(). The tasks are posted, not called: the loop must take a turn
    // before their effect shows, and cancelTimer() can no longer stop them.
    auto due = std::move(held);
    held.clear();
    for (auto& [id, timer] : due) loop_.post(std::move(timer.task));
  }

  struct Held {
    double seconds;
    std::function<void()> task;
  };
  std::map<TimerId, Held> held;

 private:
  platform::SdlLoop& loop_;
  TimerId next_ = 1;
};

// Drops the top byte, so 0xFF204060 compares equal to 0x204060 whatever the alpha.
std::uint32_t rgbAt(const Picture& p, int x, int y) { return p.getPixel32(x, y) & 0xFFFFFF; }

// A file that cannot be opened gives an empty string, which then fails the caller's comparison.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Percent-encoding as in a form body: every byte but A-Z a-z 0-9 - . _ ~.
std::string percentEncoded(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Unsigned, because isalnum() is undefined for negative values other than EOF and the shift
  // below must give an index from 0 to 15.
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      // The high four bits give the first digit and the low four the second: '+' is 0x2B, so 2 and
      // 11 give "%2B".
      out.push_back('%');
      out.push_back(hex[c >> 4]);
      out.push_back(hex[c & 15]);
    }
  }
  return out;
}

class SignupIntegration : public ::testing::Test {
 protected:
  // A failed ASSERT returns from here at once and leaves the later members null; the test body is
  // then skipped, but TearDown() still runs.
  void SetUp() override {
    std::string error;
    window = platform::SdlWindow::open({800, 480, "sign-up test", false}, error);
    ASSERT_NE(window, nullptr) << error;
    ASSERT_TRUE(server.ok()) << server.error();
    std::string folderTemplate = (fs::temp_directory_path() / "lumeno-signup-XXXXXX").string();
    // mkdtemp() writes the unique name over the X's in place, so it needs the string's own
    // writable buffer.
    ASSERT_NE(::mkdtemp(folderTemplate.data()), nullptr);
    folder = folderTemplate;
    renderer = std::make_unique<platform::GlesRenderer2D>();
    text = std::make_unique<platform::TtfTextRasterizer>();
    storage = std::make_unique<platform::PrefStorage>(folder.string() + "/");
    platform::CurlHttpClient::Options trusting;
    trusting.caFile = Fixtures + "server-cert.pem";
    http = std::make_unique<platform::CurlHttpClient>(loop, trusting);
    system = std::make_unique<platform::SdlSystemServices>(loop);
    // The held timers stand in as the scheduler, while http and system were given the loop itself.
    // Answers from the network therefore arrive by the real loop, and timers started through the
    // services wait for fireAll().
    services = std::make_unique<platform::Services>(platform::Services{
        timers, *window, fakes.gpu, fakes.sound, fakes.files, fakes.images, *storage, *http, *system, *renderer,
        *text});
    globals = std::make_unique<Globals>(*services);
    stage = std::make_unique<Stage>(*window, *renderer);
    stage->addListener(EventType::Resize, [this](Event&) { ++resizes; });
    // Copies the pixels of each drawn frame at the window's current size, so after a resize `shot`
    // has the new size from the next frame on.
    stage->onFrameDrawn = [this] {
      shot = platform::GlesRenderer2D::readPixels(0, 0, window->width(), window->height(), window->height());
    };
  }
  // The test's own shared pointers are gone by now, so emptying the stage releases the form while
  // the globals it was built on still exist. The checks on stage and folder cover a SetUp() that
  // stopped early.
  void TearDown() override {
    if (stage) stage->removeChildren();
    stage.reset();
    globals.reset();
    http.reset();
    if (!folder.empty()) fs::remove_all(folder);
  }

  // Runs the loop until it has drawn a frame.
  const Picture& frame() {
    // A turn need not draw, hence the count. After 2000 turns without a frame the old picture is
    // returned. The reference is to `shot` itself, so its contents change with the next frame.
    const long before = loop.frameCount();
    for (int turns = 0; turns < 2000 && loop.frameCount() == before; ++turns) loop.runTurn(*window, *stage, true);
    return shot;
  }
  // Runs the loop until `done`, for at most `seconds` (of frames).
  bool runUntil(const std::function<bool()>& done, double seconds) {
    // The limit is counted in drawn frames, not clock time. `done` is tested before the limit, so
    // a condition that already holds succeeds without a turn.
    const long last = loop.frameCount() + static_cast<long>(seconds * platform::SdlLoop::FramesPerSecond);
    while (!done()) {
      if (loop.frameCount() > last) return false;
      loop.runTurn(*window, *stage, true);
    }
    return true;
  }

  // The window id ties the event to this test's window. SDL_PushEvent() returns 1 when the event
  // was queued, 0 when it was filtered out and a negative value on error.
  void pushButton(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = window->id();
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  // A click in the middle of the object as it lies on the window now.
  void click(const DisplayObject& object) { clickAtLocal(object, std::nullopt); }
  // Given a local point, converts it through the object's present position and scale; without one,
  // takes the centre of its bounds in window coordinates. Either way a form that has been lifted
  // is hit where it now lies.
  void clickAtLocal(const DisplayObject& object, std::optional<Point> local) {
    Point p;
    if (local) {
      p = object.localToGlobal(*local);
    } else {
      const Rect r = object.boundsIn(nullptr);
      p = Point{r.x + r.width / 2, r.y + r.height / 2};
    }
    // Press and release are queued together, with fractions cut off (399.5 becomes 399), and the
    // frame that follows handles both.
    pushButton(SDL_MOUSEBUTTONDOWN, static_cast<int>(p.x), static_cast<int>(p.y));
    pushButton(SDL_MOUSEBUTTONUP, static_cast<int>(p.x), static_cast<int>(p.y));
    frame();
  }
  // Typing, one character to a text-input event.
  void type(const std::string& text) {
    // Splits by byte, so the text must be ASCII: a longer UTF-8 character would be torn over
    // several events. The zeroed event supplies the end of the one-character string.
    for (char c : text) {
      SDL_Event e{};
      e.type = SDL_TEXTINPUT;
      e.text.windowID = window->id();
      e.text.text[0] = c;
      ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    frame();
  }

  // Declared first and so destroyed last, because timers, http and system are built on it.
  platform::SdlLoop loop;
  std::unique_ptr<platform::SdlWindow> window;
  TlsTestServer server{Fixtures + "server-cert.pem", Fixtures + "server-key.pem"};
  fs::path folder;
  HeldTimers timers{loop};
  platform::testing::TestPlatform fakes;  // the services the form does not use
  std::unique_ptr<platform::GlesRenderer2D> renderer;
  std::unique_ptr<platform::TtfTextRasterizer> text;
  std::unique_ptr<platform::PrefStorage> storage;
  std::unique_ptr<platform::CurlHttpClient> http;
  std::unique_ptr<platform::SdlSystemServices> system;
  std::unique_ptr<platform::Services> services;
  std::unique_ptr<Globals> globals;
  std::unique_ptr<Stage> stage;
  Picture shot;     // the pixels of the last frame drawn
  int resizes = 0;  // resize events the stage has seen
};

TEST_F(SignupIntegration, TheFormComesUpFillsInAndReachesTheServer) {
  { std::ofstream(folder / EmailAddressCollector::CounterFile) << "4"; }
  auto root = std::make_shared<Container>();
  auto scene = std::make_shared<Shape>();
  scene->fillRect(0, 0, 800, 480, SceneColour);
  root->addChild(scene);
  stage->addChild(root);
  auto form = std::make_shared<EmailAddressCollector>(*globals, "Lumeno Hebrew",
                                                      "127.0.0.1:" + std::to_string(server.port()));
  root->addChild(form);
  const auto& p = form->parts();

  EXPECT_EQ(rgbAt(frame(), 5, 5), SceneColour) << "hidden until it is due";
  ASSERT_EQ(timers.held.size(), 1u);
  EXPECT_DOUBLE_EQ(timers.held.begin()->second.seconds, 300);
  timers.fireAll();
  frame();
  ASSERT_TRUE(form->isShown());
  const Picture& shown = frame();
  EXPECT_EQ(rgbAt(shown, 5, 5), 0xDFDFDFu) << "the backdrop covers the scene";
  EXPECT_EQ(rgbAt(shown, 795, 475), 0xDFDFDFu);

  click(*p.nameField);
  type("Dana Levi");
  click(*p.emailField);
  type("dana+news@example.org");
  click(*p.messageField);
  EXPECT_DOUBLE_EQ(form->y(), -90) << "lifted for the message on AND";
  type("Shalom & thanks");
  click(*p.femaleButton);
  click(*p.countryField);
  ASSERT_EQ(p.dropDownList->parent(), p.countryListHolder.get()) << "the list opened";
  EXPECT_DOUBLE_EQ(form->y(), -180);
  type("isr");
  EXPECT_EQ(p.dropDownList->selectedLabel(), "Israel");
  // The match is scrolled to the top row; choose it there.
  clickAtLocal(*p.dropDownList, Point{30, 1 + ScrollList::RowHeight / 2});
  EXPECT_EQ(p.countryField->text(), "Israel");
  EXPECT_EQ(p.dropDownList->parent(), nullptr) << "the list closed";
  EXPECT_DOUBLE_EQ(form->y(), 0);
  EXPECT_EQ(p.nameField->text(), "Dana Levi");
  EXPECT_EQ(p.emailField->text(), "dana+news@example.org");
  EXPECT_EQ(p.messageField->text(), "Shalom & thanks");

  click(*p.submit);
  EXPECT_EQ(readFile(folder / EmailAddressCollector::CounterFile), "5");
  ASSERT_TRUE(runUntil([&] { return p.nameField->text().empty(); }, 20)) << "no answer from the server";
  EXPECT_FALSE(form->isShown());
  EXPECT_EQ(rgbAt(frame(), 5, 5), SceneColour) << "the form hid";
  EXPECT_FALSE(fs::exists(folder / KeptSignup::FileName)) << "taken: nothing is kept";
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].path, "/tolm/form_parse.php");
  EXPECT_EQ(requests[0].contentType, "application/x-www-form-urlencoded");
  const std::string kids = "System: " + system->osName() + " " + system->osVersion() +
                           " Product: Lumeno Hebrew Version: " + system->appVersion() + " for AND";
  EXPECT_EQ(requests[0].body,
            "userName=Dana%20Levi"
            "&userEmail=dana%2Bnews%40example.org"
            "&userMsg=Shalom%20%26%20thanks"
            "&userCountry=Israel"
            "&userKids=" +
                percentEncoded(kids) +
                "&userGender=Femail"
                "&userNewsletter=true");
  EXPECT_EQ(p.emailField->text(), "");
  EXPECT_FALSE(p.femaleButton->chosen());
  EXPECT_FALSE(p.newsletterBox->ticked());
}

// The form sits directly on the stage with no scene behind it, and nothing is submitted, so its
// host is not contacted.
TEST_F(SignupIntegration, TheShownFormFitsAWideWindow) {
  { std::ofstream(folder / EmailAddressCollector::CounterFile) << "4"; }
  auto form = std::make_shared<EmailAddressCollector>(*globals, "Lumeno Hebrew", "news.example.org");
  stage->addChild(form);
  timers.fireAll();
  frame();
  ASSERT_TRUE(form->isShown());
  window->resize(1280, 480);
  // The resize arrives as an event some turns later, so both the listener's count and the stage's
  // width are awaited. The extra frame afterwards makes `shot` a picture at the new size.
  ASSERT_TRUE(runUntil([&] { return resizes > 0 && stage->stageWidth() == 1280; }, 5))
      << "no resize arrived";
  frame();
  // Full height; the width keeps the form's aspect (480 * 600 / 520 = 554),
  // centred: (1280 - 554) / 2 = 363.
  EXPECT_DOUBLE_EQ(form->parts().TheForm->x(), 363);
  EXPECT_NEAR(form->parts().TheForm->width(), 554, 1e-9);
  // Stops the test here if the picture is still 800 wide, since x = 1275 would lie outside it.
  ASSERT_EQ(shot.width(), 1280);
  // The form proper ends at 363 + 554 = 917, so this pixel can only be covered by the backdrop.
  EXPECT_EQ(rgbAt(shot, 1275, 240), 0xDFDFDFu) << "the backdrop reaches the right edge";
}

// A sign-up that cannot be sent is kept in the storage folder, readable by
// the user alone, and posted again at later starts (a new sender on the
// same folder): to a port that refuses, a server that answers 500, one
// that never answers (its time limit short here) and a run that quits
// while that post is on its way; then the server takes it, once, and no
// later start sends it again.
TEST_F(SignupIntegration, AKeptSignupReachesTheServerExactlyOnceAcrossRestarts) {
  std::vector<std::string> log;
  platform::setLogSink([&](std::string_view line) { log.emplace_back(line); });
  SilentServer silent;
  ASSERT_TRUE(silent.ok());
  SignupSender::Settings quick;
  quick.postTimeLimitSeconds = 1;
  const std::string here = "127.0.0.1:";
  const std::string refusing = here + std::to_string(unusedLocalPort());
  const std::string hanging = here + std::to_string(silent.port());
  const std::string serving = here + std::to_string(server.port());
  const fs::path keptPath = folder / KeptSignup::FileName;
  std::unique_ptr<SignupSender> sender;
  const auto start = [&](const std::string& host) {
    sender.reset();
    sender = std::make_unique<SignupSender>(*services, host, "Lumeno Hebrew", globals->system, quick);
  };
  // Runs the planned post (the test's timers wait until they are fired) to its answer.
  const auto planned = [&] {
    ASSERT_EQ(timers.held.size(), 1u) << "a post is planned";
    timers.fireAll();
    ASSERT_TRUE(runUntil([&] { return sender->postsInFlight() == 1; }, 2)) << "no post started";
    ASSERT_TRUE(runUntil([&] { return sender->postsInFlight() == 0; }, 10)) << "no answer";
  };

  SignupEntry entry;
  entry.name = "Dana Levi";
  entry.email = "dana@example.org";
  entry.message = "Shalom\nagain";
  std::optional<SignupSender::Outcome> told;
  start(refusing);
  sender->submit(entry, [&](SignupSender::Outcome o) { told = o; });
  ASSERT_TRUE(fs::exists(keptPath)) << "kept before the post";
  EXPECT_EQ(fs::status(keptPath).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(runUntil([&] { return told.has_value(); }, 10));
  EXPECT_EQ(told, SignupSender::Outcome::Kept);
  ASSERT_EQ(timers.held.size(), 1u);
  EXPECT_EQ(timers.held.begin()->second.seconds, 60) << "again in a minute";

  server.setFormStatus(500);
  start(serving);
  EXPECT_EQ(timers.held.begin()->second.seconds, 20);
  planned();
  EXPECT_EQ(server.requests().size(), 1u);

  start(hanging);
  planned();
  EXPECT_TRUE(fs::exists(keptPath));
  EXPECT_NE(log.back().find("failed ("), std::string::npos) << log.back();
  // Its second post is on its way when the run ends.
  timers.fireAll();
  ASSERT_TRUE(runUntil([&] { return sender->postsInFlight() == 1; }, 2));
  sender.reset();

  server.setFormStatus(200);
  start(serving);
  planned();
  EXPECT_FALSE(fs::exists(keptPath)) << "taken: removed";
  EXPECT_TRUE(timers.held.empty());
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u) << "the 500 and the one that was taken";
  EXPECT_EQ(requests[1].body, requests[0].body);
  EXPECT_NE(requests[1].body.find("userMsg=Shalom%0Aagain"), std::string::npos) << requests[1].body;

  start(serving);
  EXPECT_TRUE(timers.held.empty()) << "nothing is kept, nothing planned";
  runUntil([] { return false; }, 0.2);
  EXPECT_EQ(server.requests().size(), 2u);
  for (const std::string& line : log) EXPECT_EQ(line.find("Dana"), std::string::npos) << line;
  sender.reset();
  platform::setLogSink({});
}

// The form, with no network: it says that the sign-up is kept and will be
// sent later, on one line that fits above the button, and stays up until
// the learner closes it.
TEST_F(SignupIntegration, AFormThatCannotBeSentSaysItWillBeSentLater) {
  { std::ofstream(folder / EmailAddressCollector::CounterFile) << "4"; }
  auto form = std::make_shared<EmailAddressCollector>(*globals, "Lumeno Hebrew",
                                                      "127.0.0.1:" + std::to_string(unusedLocalPort()));
  stage->addChild(form);
  timers.fireAll();
  frame();
  const auto& p = form->parts();
  click(*p.nameField);
  type("Dana Levi");
  click(*p.emailField);
  type("dana@example.org");
  click(*p.submit);
  EXPECT_EQ(p.status_txt->text(), SignupForm::Sending);
  ASSERT_TRUE(runUntil([&] { return !form->isSending(); }, 10));
  EXPECT_TRUE(form->isShown());
  EXPECT_EQ(p.status_txt->text(), SignupForm::SentLater);
  EXPECT_EQ(p.status_txt->numLines(), 1) << "one line, above the button";
  EXPECT_TRUE(fs::exists(folder / KeptSignup::FileName));
  click(*p.circle);
  EXPECT_FALSE(form->isShown());
  // Every message of the status line fits its one line so.
  for (const char* message : {SignupForm::NoName, SignupForm::NoEmail, SignupForm::BadEmail, SignupForm::Sending,
                              SignupForm::SentLater, SignupForm::NotSent}) {
    p.status_txt->setText(message);
    EXPECT_EQ(p.status_txt->numLines(), 1) << message;
  }
}

}  // namespace
}  // namespace lumeno::testing
