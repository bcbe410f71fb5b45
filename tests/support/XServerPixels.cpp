/*
 * Reads and disturbs an SDL window through Xlib, on the display connection that SDL itself holds.
 * Each function that takes a window first gets its X handles from SDL and does nothing, or returns
 * an empty picture, when that fails. Screen position comes from one shared helper, used both to
 * check that a capture is possible and to lay a cover exactly over the window. Requests end in
 * XSync, so the server has handled them before the caller goes on.
 */
#include "support/XServerPixels.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>

namespace lumeno::testing {

namespace {

bool x11Window(SDL_Window* window, Display*& display, Window& xWindow) {
  SDL_SysWMinfo info;
  // SDL reads this version to know the struct's layout, so it must be filled in before the call
  // below.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  display = info.info.x11.display;
  xWindow = info.info.x11.window;
  return true;
}

// Where the window lies on its screen, in root window pixels.
struct Placement {
  int x = 0, y = 0, width = 0, height = 0;
  Window root = 0;
  const Screen* screen = nullptr;
};

// The attributes give x and y relative to the parent, which may be a window manager's frame, so
// the window's own origin is translated to the root instead.
bool placement(Display* display, Window xWindow, Placement& out) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, xWindow, &attributes)) return false;
  Window child = 0;
  XTranslateCoordinates(display, xWindow, attributes.root, 0, 0, &out.x, &out.y, &child);
  out.width = attributes.width;
  out.height = attributes.height;
  out.root = attributes.root;
  out.screen = attributes.screen;
  return true;
}

// The shift that brings a channel mask's lowest bit to bit 0.
int shiftOf(unsigned long mask) {
  // A mask of 0xFF00 gives 8. A zero mask gives 0, as the loop would otherwise never end.
  int shift = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

}  // namespace

platform::Picture xServerPixels(SDL_Window* window) {
  Display* display = nullptr;
  Window xWindow = 0;
  if (!x11Window(window, display, xWindow)) return {};
  // Drawing and moves already requested on this connection are handled before the window is
  // measured and read.
  XSync(display, False);
  Placement at;
  if (!placement(display, xWindow, at)) return {};
  const int w = at.width, h = at.height;
  // The server answers a window that is not all on the screen with an error.
  if (at.x < 0 || at.y < 0 || at.x + w > WidthOfScreen(at.screen) || at.y + h > HeightOfScreen(at.screen)) return {};
  XImage* image = XGetImage(display, xWindow, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes,
                            ZPixmap);
  if (!image) return {};
  const int rs = shiftOf(image->red_mask), gs = shiftOf(image->green_mask), bs = shiftOf(image->blue_mask);
  platform::Picture picture(w, h);
  for (int row = 0; row < h; ++row)
    for (int column = 0; column < w; ++column) {
      const unsigned long p = XGetPixel(image, column, row);
      // With a red mask of 0xFF0000 and p = 0x123456, r is 0x12; the pixel is then stored as
      // 0xFF123456.
      const std::uint32_t r = (p & image->red_mask) >> rs, g = (p & image->green_mask) >> gs,
                          b = (p & image->blue_mask) >> bs;
      picture.setPixel32(column, row, 0xFF000000u | r << 16 | g << 8 | b);
    }
  XDestroyImage(image);
  return picture;
}

long differingPixels(const platform::Picture& a, const platform::Picture& b) {
  // Sizes of 4x3 and 5x2 give 12, the larger area.
  if (a.width() != b.width() || a.height() != b.height())
    return static_cast<long>(std::max(a.width() * a.height(), b.width() * b.height()));
  long count = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) count += a.getPixel32(x, y) != b.getPixel32(x, y);
  return count;
}

bool writePpm(const platform::Picture& picture, const char* path) {
  std::FILE* file = std::fopen(path, "wb");
  if (!file) return false;
  std::fprintf(file, "P6\n%d %d\n255\n", picture.width(), picture.height());
  const auto& rgba = picture.rgba();
  // Four bytes are stepped over and three written, since PPM has no alpha.
  for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) std::fwrite(&rgba[i], 1, 3, file);
  // Closing flushes what is still buffered, so a failure there also gives false.
  return std::fclose(file) == 0;
}

void moveAndResizeFromOutside(SDL_Window* window, int x, int y, int width, int height) {
  Display* display = nullptr;
  Window xWindow = 0;
  if (!x11Window(window, display, xWindow)) return;
  XMoveResizeWindow(display, xWindow, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height));
  XSync(display, False);
}

void coverAndUncover(SDL_Window* window) {
  Display* display = nullptr;
  Window xWindow = 0;
  if (!x11Window(window, display, xWindow)) return;
  Placement at;
  if (!placement(display, xWindow, at)) return;
  XSetWindowAttributes cover{};
  // Keeps a window manager from framing, moving or delaying the cover.
  cover.override_redirect = True;
  cover.background_pixel = WhitePixel(display, DefaultScreen(display));
  const Window other = XCreateWindow(display, at.root, at.x, at.y, static_cast<unsigned>(at.width),
                                     static_cast<unsigned>(at.height), 0, CopyFromParent, InputOutput,
                                     CopyFromParent, CWOverrideRedirect | CWBackPixel, &cover);
  XMapRaised(display, other);
  XSync(display, False);
  XUnmapWindow(display, other);
  XDestroyWindow(display, other);
  XSync(display, False);
}

void movePointerAway(SDL_Window* window) {
  Display* display = nullptr;
  Window xWindow = 0;
  if (!x11Window(window, display, xWindow)) return;
  const Window root = DefaultRootWindow(display);
  // With None as source the pointer moves wherever it was; on a screen 800 wide, x becomes 799,
  // the last column.
  XWarpPointer(display, None, root, 0, 0, 0, 0, DisplayWidth(display, DefaultScreen(display)) - 1,
               DisplayHeight(display, DefaultScreen(display)) - 1);
  XSync(display, False);
}

}  // namespace lumeno::testing
