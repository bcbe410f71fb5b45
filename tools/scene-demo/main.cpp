// scene-demo: shows the main menu, its ending, the splash or a close look at
// block faces on the real platform, for looking at them (not part of the app).
// The options are in Usage below.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "content/Globals.h"
#include "content/LessonContent.h"
#include "content/TextureAssets.h"
#include "display/Stage.h"
#include "platform/sdl/GlesRenderer2D.h"
#include "platform/sdl/SdlLoop.h"
#include "platform/sdl/SdlPlatform.h"
#include "render/ChamferBox.h"
#include "render/Plane.h"
#include "render/RenderedScene.h"
#include "shell/SceneMainMenu.h"
#include "shell/splash.h"

using namespace lumeno;

namespace {

constexpr const char* Usage =
    "usage: scene-demo [--scene menu|ending|splash|blocks] [--faces NAME,NAME,...] [--size WxH]\n"
    "                  [--dialect S|A|C] [--preload-frames N] [--frames N] [--shot FILE.ppm [--shot-frame N]]\n"
    "                  [--hover CONTROL]\n"
    "\n"
    "Shows one scene of the app on its own, for looking at it.\n"
    "  --scene           menu (default), ending (the menu playing its ending), splash, or blocks\n"
    "                    (block faces up close, the letters named by --faces)\n"
    "  --size            the window's size in pixels (default 800x480)\n"
    "  --dialect         the dialect the menu shows its badge for (default S)\n"
    "  --preload-frames  the splash sees the pictures loaded after N frames (default 120);\n"
    "                    its hand-over then shows the menu\n"
    "  --frames          ends the program after N frames\n"
    "  --shot            writes the window as a PPM picture at frame --shot-frame (default 60),\n"
    "                    then ends the program (status 1 when the file cannot be written)\n"
    "  --hover           puts the pointer on a menu control at frame 30 (Quit_Btn, LessonNum03...)\n";

// Returns 2 so that main can hand the result straight back as its exit status, which keeps a wrong
// command line apart from status 1, used when the platform won't open or the shot can't be
// written.
int usageError(const std::string& problem) {
  std::fprintf(stderr, "scene-demo: %s\n%s", problem.c_str(), Usage);
  return 2;
}

// Writes the binary P6 form: a text header, then raw bytes, hence the "wb" mode, since a text mode
// may alter bytes that look like line ends. Buffered bytes may reach the disk only in fclose, so
// its result decides success.
bool writePpm(const platform::Picture& picture, const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  std::fprintf(f, "P6\n%d %d\n255\n", picture.width(), picture.height());
  const auto& rgba = picture.rgba();
  // PPM has no alpha, so three of every four bytes are written. Testing i + 3 against the size
  // skips an incomplete last pixel and, unlike size() - 3, can't wrap around when the picture is
  // empty.
  for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) std::fwrite(&rgba[i], 1, 3, f);
  return std::fclose(f) == 0;
}

// Block faces up close: the lesson backdrop and two rows of blocks, block
// letters above and script letters below, lit as in the lessons.
class FaceReview : public render::RenderedScene {
 public:
  FaceReview(platform::Services& services, std::vector<std::string> faces)
      : RenderedScene(services, render::SceneRenderer::Content::LitObjects),
        textures_(services.images),
        faces_(std::move(faces)) {}

 protected:
  // Needs the renderer's 3D context to exist already, as it is dereferenced at once. The object
  // list is started afresh with the backdrop, and the blocks are appended behind it.
  void Create_objects() override {
    platform::GpuContext& gpu = *renderer.context3D();
    const auto bg = textures_.picture("bg");
    auto backdrop = std::make_shared<render::Plane>(gpu, bg.get(), 0, 16.8, -30, 1.7, 1, 1, 6.1);
    // glm::rotate multiplies on the right, so the later call acts on the plane first: it is turned
    // half round about y, then tilted 25 degrees about x. Swapping the two lines would tilt it the
    // other way.
    backdrop->modelToWorld = glm::rotate(backdrop->modelToWorld, glm::radians(25.0), glm::dvec3(1, 0, 0));
    backdrop->modelToWorld = glm::rotate(backdrop->modelToWorld, glm::pi<double>(), glm::dvec3(0, 1, 0));
    renderer.objects = {backdrop};
    const double n = static_cast<double>(faces_.size());
    for (std::size_t row = 0; row < 2; ++row) {
      for (std::size_t i = 0; i < faces_.size(); ++i) {
        // The script letter is looked up under the block letter's name plus "2", so Alef gives
        // "Alef" in the upper row and "Alef2" in the lower.
        const auto face = textures_.picture(faces_[i] + (row == 0 ? "" : "2"));
        // A name without a picture leaves a gap instead of closing the row up, because x depends
        // on the index i and n counts all the names. The two rows therefore stay aligned.
        if (!face) continue;
        // Right to left, as the lessons lay out Hebrew.
        const double x = (n - 1) / 2 * 1.5 - static_cast<double>(i) * 1.5;
        // The row is centred on x = 0 with 1.5 between blocks: eight faces run from 5.25 for the
        // first to -5.25 for the last. The rows sit at y 8.9 and 7.0.
        auto block = std::make_shared<render::ChamferBox>(gpu, face.get(), x, 8.9 - static_cast<double>(row) * 1.9,
                                                          -12, 1, 1, 1, 0.7);
        block->modelToWorld = glm::rotate(block->modelToWorld, glm::pi<double>(), glm::dvec3(1, 0, 0));
        block->EmbientColor = render::Object3D::getColorVector(66050);
        block->SelectionColor = render::Object3D::getColorVector(16740721);
        block->DiffuseColor = render::Object3D::getColorVector(6875858);
        block->UnSelectObject();
        renderer.objects.push_back(block);
      }
    }
  }

 private:
  TextureAssets textures_;
  std::vector<std::string> faces_;
};

}  // namespace

// Reads the options, opens the platform, wires the scenes to the stage through callbacks, then
// runs the loop. The callbacks capture locals of main by reference, so these must outlive the run.
int main(int argc, char** argv) {
  std::string sceneName = "menu", dialect = "S", shot, hover;
  std::string faces = "Alef,Bet,Shin,Tzadi_sofit,Kamaz,shuruk,Chirik_male,Chataf_patach";
  int width = 800, height = 480;
  // A negative maxFrames means no limit; the program then runs until something else asks it to
  // quit.
  long maxFrames = -1, shotFrame = 60, preloadFrames = 120;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Options that take a value match only when another argument follows. A last "--size" thus
    // falls through to the "needs a value" message near the end of the chain.
    const bool more = i + 1 < argc;
    if (arg == "--help" || arg == "-h") {
      std::fputs(Usage, stdout);
      return 0;
    }
    if (arg == "--scene" && more) {
      sceneName = argv[++i];
      if (sceneName != "menu" && sceneName != "ending" && sceneName != "splash" && sceneName != "blocks")
        return usageError("unknown scene " + sceneName);
    } else if (arg == "--size" && more) {
      if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0)
        return usageError(std::string("--size wants WxH, not ") + argv[i]);
    } else if (arg == "--dialect" && more)
      dialect = argv[++i];
    else if (arg == "--frames" && more)
      maxFrames = std::atol(argv[++i]);
    else if (arg == "--shot" && more)
      shot = argv[++i];
    else if (arg == "--shot-frame" && more)
      shotFrame = std::atol(argv[++i]);
    else if (arg == "--preload-frames" && more)
      preloadFrames = std::atol(argv[++i]);
    else if (arg == "--faces" && more)
      faces = argv[++i];
    else if (arg == "--hover" && more)
      hover = argv[++i];
    else if (!more && arg.starts_with("--"))
      return usageError(arg + " needs a value, or is no option");
    else
      return usageError("unknown argument " + arg);
  }

  std::string error;
  auto platform = platform::SdlPlatform::open({width, height, "Lumeno scene demo", false}, error);
  if (!platform) {
    std::fprintf(stderr, "scene-demo: %s\n", error.c_str());
    return 1;
  }
  Globals globals(platform->services());
  globals.dialect = dialect;
  globals.system = "PC";
  Stage stage(platform->window(), platform->services().renderer2D);
  stage.onQuit = [&] { platform->loop().requestQuit(); };

  // Menu and splash are both built whichever scene was asked for, because the splash hands over to
  // the menu and the hover code looks up controls in it.
  auto menu = std::make_shared<SceneMainMenu>(globals);
  auto intro = std::make_shared<splash>(globals, LessonContent::builtIn().Alef_Bet_Letters);
  // Only 0 and 11 change what is shown; other numbers are just printed. The parent checks let it
  // be called again without removing the splash or adding the menu twice.
  globals.NavigateScenes = [&](int n) {
    std::printf("NavigateScenes(%d) at frame %ld\n", n, stage.frameCount());
    if (n == 0 || n == 11) {
      if (intro->parent()) stage.removeChild(intro.get());
      if (!menu->parent()) stage.addChildAt(menu, 0);
      if (n == 11) menu->playEnding();
    }
  };

  std::vector<std::string> faceNames;
  // Clamping find's npos to the size makes the end of the text act as a last comma; start then
  // becomes size + 1 and the loop ends. Empty names are dropped, so "Alef,,Bet," gives two.
  for (std::size_t start = 0; start <= faces.size();) {
    const std::size_t comma = std::min(faces.find(',', start), faces.size());
    if (comma > start) faceNames.push_back(faces.substr(start, comma - start));
    start = comma + 1;
  }
  auto review = std::make_shared<FaceReview>(platform->services(), faceNames);

  if (sceneName == "splash") {
    stage.addChild(intro);
  } else if (sceneName == "blocks") {
    stage.addChild(review);
  } else {
    stage.addChild(menu);
    // The menu is put on the stage before its ending starts, the same order as in NavigateScenes.
    if (sceneName == "ending") menu->playEnding();
  }

  stage.addListener(EventType::EnterFrame, [&](Event&) {
    const long frame = stage.frameCount();
    if (sceneName == "splash" && frame == preloadFrames) globals.startGame = true;
    // Moves the pointer to the middle of the control: bounds at x 100 with width 40 give 120. A
    // name the menu doesn't know is ignored.
    if (!hover.empty() && frame == 30)
      if (auto control = menu->comp.getControl(hover)) {
        const Rect r = control->boundsIn(nullptr);
        stage.onPointer({platform::PointerAction::Move, r.x + r.width / 2, r.y + r.height / 2});
      }
    // Using >= lets --frames 0 end the program at the first frame event.
    if (maxFrames >= 0 && frame >= maxFrames) platform->loop().requestQuit();
  });
  // One frame's pixels, read after the 2D pass and before the buffers are
  // swapped; the shot is what the program was started for, so it ends then.
  bool shotFailed = false;
  // The shot is taken at exactly shotFrame, so --frames must not end the program before that.
  stage.onFrameDrawn = [&] {
    if (shot.empty() || stage.frameCount() != shotFrame) return;
    const auto picture = platform::GlesRenderer2D::readPixels(0, 0, width, height, height);
    if (!writePpm(picture, shot)) {
      std::fprintf(stderr, "scene-demo: cannot write %s\n", shot.c_str());
      shotFailed = true;
    }
    // Quits after a failed write too; shotFailed carries the failure past the loop to the exit
    // status.
    platform->loop().requestQuit();
  };
  const int status = platform->run(stage);
  return shotFailed ? 1 : status;
}
