// What a frame costs on the real window and GPU backend, for the kinds of
// frame the app makes, each as a ratio to the clear-and-present frame of the
// same run (run it under xvfb-run for llvmpipe):
//   xvfb-run -a -s "-screen 0 1280x800x24" build/bench/render/frame_cost_bench [--rounds=N] [--frames=N]
//
// Every measurement runs in a process of its own (a fresh GL context and
// rasteriser threads), the configurations interleaved round by round, first
// on all cores, then pinned to 2 cores (with llvmpipe's thread count set to
// 2, as on a 2-core machine). The machine is noisy: compare figures only
// within one run. A frame is what the loop does: the scene's frame, and
// when its picture changed the window's frame start (it clears the window),
// the view shown in it, the buffer swap. A frame that changes nothing costs
// the scene's comparison of its inputs alone.
//
// Configurations:
//   clear-and-present  the reference: a 4x multisampled view cleared to black
//                      and resolved straight into the window, in GL calls of
//                      its own (how the context presented before it kept a
//                      picture, and how the menu's frame was made)
//   context-clear      the same through the GPU context, which resolves into
//                      its kept picture and copies that into the window
//   menu               the menu's renderer (nothing in its 3D view)
//   idle-board         the heaviest board (backdrop and 150 blocks), nothing moving
//   moving-board       the same with one block moving every frame
//   camera-board       the same with the camera moving a hair every frame, so
//                      every frame is drawn whole (with one sample a pixel)
//   restyle-board      the frame of a change of the whole view that then
//                      rests (a style switch, entering a lesson, the
//                      full-screen view), drawn whole with one sample; the
//                      frames at rest between the changes are not counted
//   rest-band-board    the frames after such a change that draw the resting
//                      view again with full samples, a band each; the change
//                      frames between them are not counted
//   list-order-board   the heavy board drawn whole every frame, with full
//                      samples, in list order with blending, the backdrop
//                      first (how every frame was drawn before frames were
//                      compared)
// With --all, more that change the picture (the app draws none of them):
//   camera-board-rim3, restyle-board-rim3, rest-band-board-rim3,
//   list-order-board-rim3  with blocks of three rim steps (the block's first
//                      form) in place of two (see RimStepsBlock); the last is
//                      a whole frame as every whole redraw was drawn before
//   restyle-board-rim1 with blocks of one rim step
//
// For each configuration it prints the median over the rounds of wall time,
// process CPU (all threads) and main-thread CPU per frame, in milliseconds
// and as ratios to clear-and-present (the ratio taken in each round).
#include <GLES3/gl3.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bench/render/BenchBoards.h"
#include "bench/render/BenchWindow.h"
#include "bench/render/RimStepsBlock.h"
#include "render/SceneRenderer.h"

using namespace lumeno;
using namespace lumeno::bench;
using render::SceneRenderer;

namespace {

constexpr int WindowWidth = 1000, WindowHeight = 600;  // a 980 x 600 view

const std::vector<std::string> Configurations = {"clear-and-present", "context-clear",   "menu",
                                                 "idle-board",        "moving-board",    "camera-board",
                                                 "restyle-board",     "rest-band-board", "list-order-board"};
const std::vector<std::string> PictureChanging = {"camera-board-rim3", "restyle-board-rim3", "rest-band-board-rim3",
                                                  "list-order-board-rim3", "restyle-board-rim1"};

struct Figures {
  double wall = 0, process = 0, thread = 0;  // ms per frame
};

// Measures `frames` frames after a warm-up; `frame` makes one whole frame
// (see BenchWindow::frame). `between`, when given, runs before each frame
// and is not counted.
Figures measure(int frames, const std::function<void()>& frame, const std::function<void()>& between = {}) {
  for (int i = 0; i < 20; ++i) {
    if (between) between();
    frame();
  }
  double wall = 0, process = 0, thread = 0;
  for (int i = 0; i < frames; ++i) {
    if (between) between();
    const auto wall0 = std::chrono::steady_clock::now();
    const double process0 = processCpuSeconds(), thread0 = threadCpuSeconds();
    frame();
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    process += processCpuSeconds() - process0;
    thread += threadCpuSeconds() - thread0;
  }
  return {wall * 1000 / frames, process * 1000 / frames, thread * 1000 / frames};
}

// The reference frame in GL calls of its own (see clear-and-present above).
Figures measureRawClearAndPresent(BenchWindow& window, int frames) {
  const int width = 980, height = 600;
  GLint alphaBits = 0;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alphaBits);
  GLuint framebuffer = 0, buffers[2] = {};
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glGenRenderbuffers(2, buffers);
  glBindRenderbuffer(GL_RENDERBUFFER, buffers[0]);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, 4, alphaBits ? GL_RGBA8 : GL_RGB8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers[0]);
  glBindRenderbuffer(GL_RENDERBUFFER, buffers[1]);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, 4, GL_DEPTH24_STENCIL8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, buffers[1]);
  const Figures figures = measure(frames, [&] {
    window.frame([&] {
      glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
      glViewport(0, 0, width, height);
      glClearColor(0, 0, 0, 1);
      glClearDepthf(1);
      glClearStencil(0);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
      glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
      glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
      const GLenum attachments[2] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_STENCIL_ATTACHMENT};
      glInvalidateFramebuffer(GL_READ_FRAMEBUFFER, 2, attachments);
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glViewport(0, 0, WindowWidth, WindowHeight);
    });
  });
  glDeleteRenderbuffers(2, buffers);
  glDeleteFramebuffers(1, &framebuffer);
  return figures;
}

// One configuration in this process; false when it cannot run.
bool runConfiguration(const std::string& name, int frames, Figures& out) {
  BenchWindow window(WindowWidth, WindowHeight);
  if (!window.ok()) return false;
  if (name == "clear-and-present") {
    out = measureRawClearAndPresent(window, frames);
    return true;
  }
  if (name == "context-clear") {
    auto gpu = window.requestContext();
    if (!gpu) return false;
    window.surface->setPosition(0, 0);
    gpu->configureBackBuffer(980, 600, 4, true);
    out = measure(frames, [&] {
      window.frame([&] {
        gpu->clear(0, 0, 0, 1, 1, 0);
        gpu->present();
        gpu->showPicture();
      });
    });
    gpu->dispose();
    return true;
  }
  if (name == "menu") {
    SceneRenderer renderer(*window.surface, *window.window, SceneRenderer::Content::ClearOnly);
    window.start(renderer);
    out = measure(frames, [&] { window.frame(renderer, [&] { renderer.onEnterFrame(); }); });
    renderer.clearListeners();
    return true;
  }
  const bool known = std::count(Configurations.begin(), Configurations.end(), name) +
                     std::count(PictureChanging.begin(), PictureChanging.end(), name);
  if (!known) return false;
  SceneRenderer renderer(*window.surface, *window.window);
  renderer.onContextReady = [&] {
    const BlockMaker blocks = name.ends_with("-rim3") ? blockMakerFor(3) : name.ends_with("-rim1") ? blockMakerFor(1) : nullptr;
    buildHeavyBoard(renderer, 256, blocks);
    if (name.ends_with("-1x")) renderer.context3D()->configureBackBuffer(renderer.stageW, renderer.stageH, 0, true);
  };
  window.start(renderer);
  render::Object3D& moving = *renderer.objects[75];
  long n = 0;
  // Back and forth by a hundredth of a unit, so the block stays in place.
  auto move = [&] { moving.modelToWorld[3].x += (++n / 30) % 2 ? 0.01 : -0.01; };
  if (name == "idle-board") {
    out = measure(frames, [&] { window.frame(renderer, [&] { renderer.onEnterFrame(); }); });
  } else if (name.starts_with("camera-board")) {
    out = measure(frames, [&] {
      window.frame(renderer, [&] {
        renderer.camera->moveLeft(++n % 2 ? 1e-6 : -1e-6);
        renderer.onEnterFrame();
      });
    });
  } else if (name.starts_with("restyle-board") || name.starts_with("rest-band-board")) {
    // A change, then the frames at rest (the bands, one that keeps).
    auto change = [&] {
      window.frame(renderer, [&] {
        renderer.camera->moveLeft(++n % 2 ? 1e-6 : -1e-6);
        renderer.onEnterFrame();
      });
    };
    auto still = [&] { window.frame(renderer, [&] { renderer.onEnterFrame(); }); };
    auto rest = [&] {
      for (int i = 0; i <= SceneRenderer::RestBands; ++i) still();
    };
    long bands = 0;
    if (name.starts_with("restyle-board"))
      out = measure(frames, change, rest);
    else
      out = measure(frames, still, [&] {
        // The bands counted one after the other; after the last, the frame
        // that keeps and the next change (not counted).
        if (bands++ % SceneRenderer::RestBands == 0) {
          still();
          change();
        }
      });
  } else if (name.starts_with("list-order-board")) {
    out = measure(frames, [&] {
      window.frame(renderer, [&] {
        move();
        renderer.beginFrame();
        for (const auto& object : renderer.objects)
          renderer.drawObject(*object, renderer.camera->worldToClipMatrix());
        renderer.endFrame();
      });
    });
  } else {
    out = measure(frames, [&] {
      window.frame(renderer, [&] {
        move();
        renderer.onEnterFrame();
      });
    });
  }
  renderer.clearListeners();
  return true;
}

// Runs one configuration in a child process, pinned to cores 0 and 1 when
// `pinned`; false when it failed.
bool runChild(const char* self, const std::string& name, int frames, bool pinned, Figures& out) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return false;
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    close(pipeEnds[0]);
    dup2(pipeEnds[1], STDOUT_FILENO);
    if (pinned) {
      cpu_set_t cores;
      CPU_ZERO(&cores);
      CPU_SET(0, &cores);
      CPU_SET(1, &cores);
      sched_setaffinity(0, sizeof cores, &cores);
      setenv("LP_NUM_THREADS", "2", 1);
    }
    const std::string run = "--run=" + name, count = "--frames=" + std::to_string(frames);
    execl(self, self, run.c_str(), count.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipeEnds[1]);
  std::string text;
  char buffer[256];
  for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, std::size_t(got));
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
         std::sscanf(text.c_str(), "%lf %lf %lf", &out.wall, &out.process, &out.thread) == 3;
}

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t mid = values.size() / 2;
  return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

void runAll(const char* self, const std::vector<std::string>& names, int rounds, int frames, bool pinned) {
  std::map<std::string, std::vector<Figures>> figures;
  std::map<std::string, std::vector<Figures>> ratios;
  for (int round = 0; round < rounds; ++round) {
    std::map<std::string, Figures> thisRound;
    for (const std::string& name : names) {
      Figures f;
      if (!runChild(self, name, frames, pinned, f)) {
        std::fprintf(stderr, "frame_cost_bench: %s failed\n", name.c_str());
        continue;
      }
      thisRound[name] = f;
      figures[name].push_back(f);
    }
    const auto reference = thisRound.find("clear-and-present");
    if (reference == thisRound.end()) continue;
    const Figures& r = reference->second;
    for (const auto& [name, f] : thisRound)
      ratios[name].push_back({f.wall / r.wall, f.process / r.process, f.thread / r.thread});
  }
  std::printf("\n%s, %d rounds of %d frames, medians:\n", pinned ? "pinned to 2 cores" : "all cores", rounds, frames);
  std::printf("%-20s %9s %9s %9s   %7s %7s %7s\n", "configuration", "wall ms", "proc ms", "main ms", "wall x",
              "proc x", "main x");
  for (const std::string& name : names) {
    auto pick = [](const std::vector<Figures>& list, double Figures::*field) {
      std::vector<double> values;
      for (const Figures& f : list) values.push_back(f.*field);
      return median(values);
    };
    const auto& f = figures[name];
    const auto& x = ratios[name];
    std::printf("%-20s %9.2f %9.2f %9.2f   %7.2f %7.2f %7.2f\n", name.c_str(), pick(f, &Figures::wall),
                pick(f, &Figures::process), pick(f, &Figures::thread), pick(x, &Figures::wall),
                pick(x, &Figures::process), pick(x, &Figures::thread));
  }
  std::fflush(stdout);
}

int intOption(int argc, char** argv, const char* prefix, int fallback) {
  const std::size_t length = std::strlen(prefix);
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], prefix, length) == 0) return std::max(1, std::atoi(argv[i] + length));
  return fallback;
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = intOption(argc, argv, "--frames=", 200);
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--run=", 6) == 0) {
      Figures f;
      if (!runConfiguration(argv[i] + 6, frames, f)) return 1;
      std::printf("%.6f %.6f %.6f\n", f.wall, f.process, f.thread);
      return 0;
    }
  const int rounds = intOption(argc, argv, "--rounds=", 5);
  const bool all = std::any_of(argv + 1, argv + argc, [](const char* a) { return std::strcmp(a, "--all") == 0; });
  std::vector<std::string> names = Configurations;
  if (all) names.insert(names.end(), PictureChanging.begin(), PictureChanging.end());
  char self[4096];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return 1;
  self[length] = '\0';
  runAll(self, names, rounds, frames, false);
  runAll(self, names, rounds, frames, true);
  return 0;
}
