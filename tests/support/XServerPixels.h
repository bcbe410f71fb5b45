#pragma once
// What an SDL window shows on the X server, as a user sees it: read back from
// the server, not from the app's GL buffers, so that a frame drawn but never
// swapped, or swapped from a buffer of the wrong size, shows as it is.

#include <SDL.h>

#include "platform/Picture.h"

namespace lumeno::testing {

// The window's pixels from the X server, rows from the top, alpha 255. Empty
// when the window is not an X11 one or lies partly off the screen.
platform::Picture xServerPixels(SDL_Window* window);

// Pixels at which `a` and `b` differ (every pixel when their sizes differ).
long differingPixels(const platform::Picture& a, const platform::Picture& b);

// Writes the picture as a binary PPM file (for a test that failed to leave
// what it saw); false when it cannot be written.
bool writePpm(const platform::Picture& picture, const char* path);

// Moves and sizes the window from outside the app, as a user dragging its
// border or a window manager does: the app learns of it from the X server's
// events, on a later turn of its loop.
void moveAndResizeFromOutside(SDL_Window* window, int x, int y, int width, int height);

// Maps a window of the server's own over the whole window and takes it away
// again, as another app's window that covered it would: what it covered is
// gone until the app draws it again.
void coverAndUncover(SDL_Window* window);

// Moves the X pointer to the screen's bottom right corner, outside any test
// window placed at the top left, so that nothing shows a roll-over.
void movePointerAway(SDL_Window* window);

}  // namespace lumeno::testing
