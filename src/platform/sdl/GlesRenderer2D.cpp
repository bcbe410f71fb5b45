/*
 * Draws pictures, rectangles, discs and lines in window pixels by gathering transformed triangles
 * in vertices_ and sending them to OpenGL ES in batches. Small pictures share atlas pages and
 * others get a texture of their own. A batch ends when a quad needs another texture, when the clip
 * changes, before a texture it uses is rewritten or deleted, and at the end of the frame. Drawing
 * belongs between beginFrame() and endFrame(): flush() relies on the program, vertex array and
 * buffer that beginFrame() binds, and the GL context is shared with the 3D drawing.
 */
#include "platform/sdl/GlesRenderer2D.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>

#include "platform/Log.h"

namespace lumeno::platform {

namespace {

// Turns window pixels, with y running down, into clip space: in an 800 x 600 view (0, 0) becomes
// (-1, 1) and (800, 600) becomes (1, -1). The text starts right after the opening bracket because
// GLSL wants #version before anything else.
const char* const VertexSource = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
layout(location = 3) in float aMode;
uniform vec2 uView;
out vec2 vUv;
out vec4 vColour;
out float vMode;
void main() {
  gl_Position = vec4(aPosition.x * 2.0 / uView.x - 1.0, 1.0 - aPosition.y * 2.0 / uView.y, 0.0, 1.0);
  vUv = aUv;
  vColour = aColour;
  vMode = aMode;
}
)";

// Modes: 0 textured (filtered), 3 textured (nearest texel), 1 solid, 2 disc.
// Colours arrive premultiplied; a textured quad's colour is (alpha, alpha,
// alpha, alpha). A disc's uv runs from -1 to 1 across it, and its edge fades
// over one pixel on screen.
const char* const FragmentSource = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColour;
in float vMode;
uniform sampler2D uTexture;
out vec4 fragColour;
void main() {
  if (vMode < 0.5) {
    fragColour = texture(uTexture, vUv) * vColour;
  } else if (vMode > 2.5) {
    // Unsmoothed: the nearest texel, fetched directly, so that one batch
    // can hold smoothed and unsmoothed pictures alike.
    vec2 size = vec2(textureSize(uTexture, 0));
    fragColour = texelFetch(uTexture, ivec2(min(floor(vUv * size), size - 1.0)), 0) * vColour;
  } else if (vMode < 1.5) {
    fragColour = vColour;
  } else {
    float d = length(vUv);
    float w = max(fwidth(d), 1e-4);
    fragColour = vColour * clamp((1.0 - d) / w + 0.5, 0.0, 1.0);
  }
}
)";

// Returns the shader's name, or 0 after logging the driver's message and deleting the shader;
// ensureSetUp() takes 0 as failure.
unsigned compile(GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    debugLog(std::string("2D renderer: shader does not compile: ") + log);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// Scales the colour by its alpha, as the blend function set in beginFrame() expects. 0xFF8000 at
// alpha 0.5 gives (128, 64, 0, 128). Colour and alpha round the same way, so no channel ends up
// above the alpha.
void premultipliedColour(std::uint32_t rgb, double alpha, std::uint8_t out[4]) {
  const double a = std::clamp(alpha, 0.0, 1.0);
  out[0] = static_cast<std::uint8_t>(std::lround(((rgb >> 16) & 0xFF) * a));
  out[1] = static_cast<std::uint8_t>(std::lround(((rgb >> 8) & 0xFF) * a));
  out[2] = static_cast<std::uint8_t>(std::lround((rgb & 0xFF) * a));
  out[3] = static_cast<std::uint8_t>(std::lround(255 * a));
}

}  // namespace

GlesRenderer2D::~GlesRenderer2D() {
  if (!setUp_) return;
  // Entries with a page number only borrow the page's texture, which the next loop deletes once.
  for (auto& [id, entry] : entries_)
    if (entry.page < 0) glDeleteTextures(1, &entry.gl);
  // A page that was given back has name 0 here, which glDeleteTextures ignores.
  for (auto& page : pages_) glDeleteTextures(1, &page.gl);
  glDeleteProgram(program_);
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteSamplers(1, &sampler_);
}

// Builds the GL objects on first use, so a GL context must be current by then. Either outcome is
// remembered: after a failure the shaders are not compiled again, and the drawing methods do
// nothing because setUp_ stays false.
bool GlesRenderer2D::ensureSetUp() {
  if (setUp_) return true;
  if (failed_) return false;
  const GLuint vs = compile(GL_VERTEX_SHADER, VertexSource);
  const GLuint fs = compile(GL_FRAGMENT_SHADER, FragmentSource);
  if (!vs || !fs) {
    failed_ = true;
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // The program is linked by now; GL keeps an attached shader until the program itself is deleted,
  // so the names can be given up here.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint linked = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &linked);
  if (!linked) {
    debugLog("2D renderer: the shader program does not link");
    glDeleteProgram(program_);
    failed_ = true;
    return false;
  }
  viewLocation_ = glGetUniformLocation(program_, "uView");
  textureLocation_ = glGetUniformLocation(program_, "uTexture");

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  // The vertex array records these attribute layouts together with the buffer bound at each
  // pointer call, so vbo_ has to be bound first. The locations and offsets must match VertexSource
  // and Vertex.
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
  glEnableVertexAttribArray(2);
  // Normalised: bytes 0 to 255 reach the shader as 0.0 to 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, r)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, mode)));
  glBindVertexArray(0);

  // While bound to a texture unit, a sampler object overrides the filter and wrap settings of the
  // texture there. Clamping keeps a picture with a texture of its own from blending in its
  // opposite edge.
  glGenSamplers(1, &sampler_);
  glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
  setUp_ = true;
  return true;
}

namespace {
// Pages of 1024 x 1024 (4 MB each) hold a screenful of controls and text with
// little unused space; a software renderer keeps every page in system memory.
constexpr int PageSize = 1024;
// With the one-pixel frame on each side the largest place is 514 x 514, so a newly made page has
// room for it.
constexpr int MaxAtlasPicture = 512;
// The most the scratch pixels keep between uploads: an atlas picture's.
constexpr std::size_t KeptScratchBytes = std::size_t{(MaxAtlasPicture + 2) * (MaxAtlasPicture + 2)} * 4;
}  // namespace

// Fills scratch_ with premultiplied pixels, rows from the top. With `frame` the picture grows by
// one pixel on each side, repeating its edge: a row of two pixels A B becomes A A B B. The picture
// must not be empty, as the clamps need at least one row and column.
void GlesRenderer2D::preparePixels(const Picture& picture, bool frame) {
  const int w = picture.width(), h = picture.height();
  const int f = frame ? 1 : 0;
  const int fw = w + 2 * f, fh = h + 2 * f;
  scratch_.resize(static_cast<std::size_t>(fw) * fh * 4);
  const auto& src = picture.rgba();
  for (int y = 0; y < fh; ++y) {
    const int sy = std::clamp(y - f, 0, h - 1);
    for (int x = 0; x < fw; ++x) {
      const int sx = std::clamp(x - f, 0, w - 1);
      const std::uint8_t* s = &src[(static_cast<std::size_t>(sy) * w + sx) * 4];
      std::uint8_t* d = &scratch_[(static_cast<std::size_t>(y) * fw + x) * 4];
      // Premultiply, so that filtering mixes colours by their coverage.
      const unsigned a = s[3];
      // Adding 127 rounds to the nearest whole number. Alpha 255 leaves the channel unchanged and
      // alpha 0 makes it 0.
      d[0] = static_cast<std::uint8_t>((s[0] * a + 127) / 255);
      d[1] = static_cast<std::uint8_t>((s[1] * a + 127) / 255);
      d[2] = static_cast<std::uint8_t>((s[2] * a + 127) / 255);
      d[3] = static_cast<std::uint8_t>(a);
    }
  }
}

// Uploads read memory according to this shared state, so it is set before each one. With a pixel
// unpack buffer still bound, GL would take the data pointer as an offset into that buffer.
static void setUnpackState() {
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
}

// Fills a texture that belongs to this entry alone. An empty or oversized picture becomes a single
// transparent pixel, so its handle stays usable and draws nothing visible. `fresh` marks a new GL
// texture, whose parameters are still to be set; they last through later uploads.
void GlesRenderer2D::uploadOwn(Entry& entry, const Picture& picture, bool fresh) {
  ++uploads_;
  // Waiting quads must be drawn with the old pixels before these are replaced.
  if (entry.gl == batchTexture_) flush();
  int w = picture.width(), h = picture.height();
  const std::uint8_t* pixels = nullptr;
  static const std::uint8_t clear[4] = {0, 0, 0, 0};
  if (picture.empty() || w > maxTextureSize_ || h > maxTextureSize_) {
    if (!picture.empty()) debugLog("2D renderer: a picture is larger than the GPU's texture limit");
    w = h = 1;
    pixels = clear;
  } else {
    preparePixels(picture, false);
    pixels = scratch_.data();
  }
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, entry.gl);
  setUnpackState();
  if (fresh) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  }
  // This makes new storage, so an update may change the picture's size.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  entry.u0 = entry.v0 = 0;
  entry.u1 = entry.v1 = 1;
  // The pixels of a large picture (the menu's is 10 MB) are not kept for the
  // next upload, which is mostly a small one.
  if (scratch_.capacity() > KeptScratchBytes) std::vector<std::uint8_t>().swap(scratch_);
}

// Also resets the shelf position, the free list and the live count, so it fits new slots and ones
// given back alike.
void GlesRenderer2D::makePage(Page& page) {
  page = Page{};
  glGenTextures(1, &page.gl);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, page.gl);
  setUnpackState();
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // No pixels are given, so the contents are undefined until uploadToAtlas() writes a place, frame
  // included.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, PageSize, PageSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
}

// Slots of pages given back stay in pages_ with name 0 and are not counted.
int GlesRenderer2D::atlasPageCount() const {
  return static_cast<int>(std::count_if(pages_.begin(), pages_.end(), [](const Page& p) { return p.gl != 0; }));
}

// Reserves room for the picture and its frame, setting the entry's page, region and texture name;
// uploadToAtlas() then supplies the pixels and texture coordinates. On false, createTexture()
// gives the picture its own texture.
bool GlesRenderer2D::placeInAtlas(Entry& entry, int width, int height) {
  const int w = width + 2, h = height + 2;
  // A freed place that fits without wasting much goes first.
  for (std::size_t p = 0; p < pages_.size(); ++p) {
    auto& freeList = pages_[p].freeRegions;
    for (std::size_t i = 0; i < freeList.size(); ++i) {
      const Region r = freeList[i];
      // At most twice the needed size each way: a 30 x 20 picture needs 32 x 22 and accepts places
      // up to 64 x 44.
      if (r.width >= w && r.height >= h && r.height <= h * 2 && r.width <= w * 2) {
        freeList.erase(freeList.begin() + static_cast<long>(i));
        entry.page = static_cast<int>(p);
        // The whole place is kept, not just the part needed, so a later update may grow into it
        // and freeing it returns it at full size.
        entry.region = r;
        entry.gl = pages_[p].gl;
        ++pages_[p].live;
        return true;
      }
    }
  }
  // Otherwise on a shelf: rows of places, a new row when the current is full.
  // A page given back is made again before a new one is added.
  for (std::size_t p = 0; p <= pages_.size(); ++p) {
    // The loop runs one step past the last page; that step adds a page.
    if (p == pages_.size()) {
      if (PageSize > maxTextureSize_) return false;
      pages_.emplace_back();
      makePage(pages_.back());
    } else if (pages_[p].gl == 0) {
      makePage(pages_[p]);
    }
    Page& page = pages_[p];
    // The next shelf starts below the tallest place on this one: at cursorX 1000 a place 32 wide
    // would end at 1032, beyond 1024.
    if (page.cursorX + w > PageSize) {
      page.shelfY += page.shelfHeight;
      page.shelfHeight = 0;
      page.cursorX = 0;
    }
    if (page.shelfY + h > PageSize) continue;
    entry.page = static_cast<int>(p);
    entry.region = Region{page.cursorX, page.shelfY, w, h};
    entry.gl = page.gl;
    page.cursorX += w;
    // The current shelf may still grow, since nothing lies below it yet.
    page.shelfHeight = std::max(page.shelfHeight, h);
    ++page.live;
    return true;
  }
  return false;
}

void GlesRenderer2D::uploadToAtlas(Entry& entry, const Picture& picture) {
  ++uploads_;
  // Quads already waiting may show this place's old pixels.
  if (entry.gl == batchTexture_) flush();
  preparePixels(picture, true);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, entry.gl);
  setUnpackState();
  // Writes only the picture and its frame, which can be less than a reused place holds.
  glTexSubImage2D(GL_TEXTURE_2D, 0, entry.region.x, entry.region.y, picture.width() + 2, picture.height() + 2,
                  GL_RGBA, GL_UNSIGNED_BYTE, scratch_.data());
  // The coordinates leave the frame out: a picture 30 wide at region x 100 spans 101/1024 to
  // 131/1024. Filtering at its edge then reaches the repeated edge pixels, not a neighbouring
  // picture.
  const float k = 1.0f / PageSize;
  entry.u0 = (entry.region.x + 1) * k;
  entry.v0 = (entry.region.y + 1) * k;
  entry.u1 = (entry.region.x + 1 + picture.width()) * k;
  entry.v1 = (entry.region.y + 1 + picture.height()) * k;
}

// Returns an atlas place; entries with their own texture are left to the caller. The old pixels
// stay in place, so waiting quads need a flush only if the page itself is deleted.
void GlesRenderer2D::freeRegion(const Entry& entry) {
  if (entry.page < 0) return;
  Page& page = pages_[static_cast<std::size_t>(entry.page)];
  page.freeRegions.push_back(entry.region);
  // An empty page goes back whole (4 MB): its places were cut for pictures
  // and text of sizes that may never come again, so keeping it would only
  // make room for new pages beside it, run after run of text at new sizes.
  if (--page.live > 0) return;
  if (page.gl == batchTexture_) flush();
  glDeleteTextures(1, &page.gl);
  // The slot is emptied but not erased, because entries refer to pages by index; placeInAtlas()
  // makes the page again when it needs one.
  page = Page{};
}

Texture2D GlesRenderer2D::createTexture(const Picture& picture) {
  // Pictures may be created before the first beginFrame(), and placing them needs the texture size
  // limit read during set-up.
  ensureSetUp();
  Entry entry;
  const bool small = !picture.empty() && picture.width() <= MaxAtlasPicture && picture.height() <= MaxAtlasPicture;
  if (small && placeInAtlas(entry, picture.width(), picture.height())) {
    uploadToAtlas(entry, picture);
  } else {
    GLuint gl = 0;
    glGenTextures(1, &gl);
    entry.gl = gl;
    entry.page = -1;
    uploadOwn(entry, picture, true);
  }
  const Texture2D id = nextTexture_++;
  entries_[id] = entry;
  return id;
}

// Replaces the pixels behind a handle, which stays valid whatever the new size; an unknown handle
// is ignored.
void GlesRenderer2D::updateTexture(Texture2D texture, const Picture& picture) {
  auto it = entries_.find(texture);
  if (it == entries_.end()) return;
  Entry& entry = it->second;
  // An entry with its own texture keeps it, even if the new picture is small enough for the atlas.
  if (entry.page < 0) {
    uploadOwn(entry, picture, false);
    return;
  }
  if (!picture.empty() && picture.width() + 2 <= entry.region.width && picture.height() + 2 <= entry.region.height) {
    uploadToAtlas(entry, picture);
    return;
  }
  // It no longer fits its place: give the place back and start afresh.
  freeRegion(entry);
  entries_.erase(it);
  // createTexture() files the result under a new number; the entry then moves to the old one,
  // which the caller still holds.
  const Texture2D fresh = createTexture(picture);
  entries_[texture] = entries_[fresh];
  entries_.erase(fresh);
}

void GlesRenderer2D::releaseTexture(Texture2D texture) {
  auto it = entries_.find(texture);
  if (it == entries_.end()) return;
  if (it->second.page >= 0) {
    freeRegion(it->second);
  } else {
    // Quads waiting to be drawn still name this texture, so they go out before it is deleted.
    if (it->second.gl == batchTexture_) flush();
    const GLuint gl = it->second.gl;
    glDeleteTextures(1, &gl);
  }
  entries_.erase(it);
}

// Starts an empty batch and sets the GL state the 2D pass needs, instead of trusting what the 3D
// drawing left behind.
void GlesRenderer2D::beginFrame(int windowWidth, int windowHeight) {
  vertices_.clear();
  batchTexture_ = 0;
  windowHeight_ = windowHeight;
  if (!ensureSetUp()) return;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, windowWidth, windowHeight);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
  glDisable(GL_DITHER);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  // Source colours are already multiplied by alpha, so only the destination is scaled: (128, 0, 0,
  // 128) over white gives about (255, 127, 127).
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_);
  // The vertex shader divides by the view size, so a window of size 0 counts as 1.
  glUniform2f(viewLocation_, static_cast<float>(std::max(windowWidth, 1)),
              static_cast<float>(std::max(windowHeight, 1)));
  glUniform1i(textureLocation_, 0);
  glBindVertexArray(vao_);
  // The array buffer binding is not part of the vertex array, and flush() uploads to whatever is
  // bound here.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glActiveTexture(GL_TEXTURE0);
}

// Applies the transform on the CPU and stores colour and mode in each vertex, so one batch can mix
// transforms, solid shapes and textured quads. The corners form two triangles sharing the diagonal
// from p00 to p11.
void GlesRenderer2D::quad(const Transform2D& t, double x0, double y0, double x1, double y1, float u0, float v0,
                          float u1, float v1, const std::uint8_t colour[4], float mode) {
  const auto at = [&](double x, double y, float u, float v) {
    return Vertex{static_cast<float>(t.a * x + t.c * y + t.tx), static_cast<float>(t.b * x + t.d * y + t.ty),
                  u, v, colour[0], colour[1], colour[2], colour[3], mode};
  };
  const Vertex p00 = at(x0, y0, u0, v0), p10 = at(x1, y0, u1, v0), p01 = at(x0, y1, u0, v1),
               p11 = at(x1, y1, u1, v1);
  vertices_.insert(vertices_.end(), {p00, p10, p11, p00, p11, p01});
}

// The radius must be above 0, as it is divided by; both callers check this.
void GlesRenderer2D::disc(const Transform2D& t, double cx, double cy, double r, const std::uint8_t colour[4]) {
  // The quad reaches one pixel past the disc so the smoothed edge fits.
  const double scale = std::max(std::hypot(t.a, t.b), std::hypot(t.c, t.d));
  const double pad = scale > 0 ? 1.0 / scale : 0;
  // Widening the uv with the quad keeps length 1 on the true edge. Radius 10 at scale 2 gives a
  // pad of 0.5 and k = 1.05.
  const float k = static_cast<float>((r + pad) / r);
  quad(t, cx - r - pad, cy - r - pad, cx + r + pad, cy + r + pad, -k, -k, k, k, colour, 2);
}

void GlesRenderer2D::drawTexture(Texture2D texture, double width, double height, const Transform2D& transform,
                                 bool smooth, double alpha) {
  if (!setUp_ || !texture || alpha <= 0) return;
  const auto it = entries_.find(texture);
  if (it == entries_.end()) return;
  const Entry& e = it->second;
  // Solid shapes leave batchTexture_ at 0, so a texture can join a batch that holds only those.
  if (batchTexture_ && batchTexture_ != e.gl) flush();
  batchTexture_ = e.gl;
  std::uint8_t colour[4];
  premultipliedColour(0xFFFFFF, alpha, colour);
  quad(transform, 0, 0, width, height, e.u0, e.v0, e.u1, e.v1, colour, smooth ? 0 : 3);
}

void GlesRenderer2D::fillRect(double x, double y, double width, double height, std::uint32_t rgb, double alpha,
                              const Transform2D& transform) {
  if (!setUp_ || alpha <= 0 || width <= 0 || height <= 0) return;
  std::uint8_t colour[4];
  premultipliedColour(rgb, alpha, colour);
  quad(transform, x, y, x + width, y + height, 0, 0, 0, 0, colour, 1);
}

void GlesRenderer2D::fillDisc(double centreX, double centreY, double radius, std::uint32_t rgb, double alpha,
                              const Transform2D& transform) {
  if (!setUp_ || alpha <= 0 || radius <= 0) return;
  std::uint8_t colour[4];
  premultipliedColour(rgb, alpha, colour);
  disc(transform, centreX, centreY, radius, colour);
}

// Draws the body as a rectangle along the line and a disc at each end for round caps. A line of
// zero length has no direction to divide by, so only the discs are drawn.
void GlesRenderer2D::drawLine(double x0, double y0, double x1, double y1, double lineWidth, std::uint32_t rgb,
                              double alpha, const Transform2D& transform) {
  if (!setUp_ || alpha <= 0 || lineWidth <= 0) return;
  std::uint8_t colour[4];
  premultipliedColour(rgb, alpha, colour);
  const double h = lineWidth / 2;
  const double dx = x1 - x0, dy = y1 - y0, length = std::hypot(dx, dy);
  if (length > 0) {
    // The line's normal, scaled to half the width: from (0, 0) to (10, 0) at width 4 it is (0, 2),
    // so the body spans y -2 to 2.
    const double nx = -dy / length * h, ny = dx / length * h;
    const auto at = [&](double x, double y) {
      return Vertex{static_cast<float>(transform.a * x + transform.c * y + transform.tx),
                    static_cast<float>(transform.b * x + transform.d * y + transform.ty),
                    0, 0, colour[0], colour[1], colour[2], colour[3], 1};
    };
    const Vertex a = at(x0 + nx, y0 + ny), b = at(x1 + nx, y1 + ny), c = at(x1 - nx, y1 - ny),
                 d = at(x0 - nx, y0 - ny);
    vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
  }
  disc(transform, x0, y0, h, colour);
  disc(transform, x1, y1, h, colour);
}

void GlesRenderer2D::setClipRect(int x, int y, int width, int height) {
  if (!setUp_) return;
  // The scissor acts when GL draws, so quads queued earlier must go out under the old clip.
  flush();
  glEnable(GL_SCISSOR_TEST);
  // GL measures from the bottom: in a window 600 high, y 10 and height 100 give 490. A negative
  // size would be a GL error that leaves the old rectangle in force, so it becomes 0 and clips
  // everything.
  glScissor(x, windowHeight_ - (y + height), std::max(width, 0), std::max(height, 0));
}

void GlesRenderer2D::clearClipRect() {
  if (!setUp_) return;
  flush();
  glDisable(GL_SCISSOR_TEST);
}

// Sends the waiting triangles in the order they were added, so later shapes cover earlier ones,
// and leaves an empty batch with no texture chosen.
void GlesRenderer2D::flush() {
  if (vertices_.empty()) {
    batchTexture_ = 0;
    return;
  }
  // A batch of solid shapes alone needs no texture bound.
  if (batchTexture_) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, batchTexture_);
    glBindSampler(0, sampler_);
  }
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  ++drawCalls_;
  vertices_.clear();
  batchTexture_ = 0;
}

void GlesRenderer2D::endFrame() {
  if (!setUp_) return;
  flush();
  // A clip left on would also limit later clears and draws by other users of the context.
  glDisable(GL_SCISSOR_TEST);
  // A sampler left on unit 0 would override the filtering of 3D textures bound there.
  glBindSampler(0, 0);
  glBindVertexArray(0);
  // Clearing the depth buffer has no effect while depth writes are off, so they are turned on
  // again for the 3D drawing.
  glDepthMask(GL_TRUE);
}

// Reads a rectangle given from the window's top-left corner. It does not flush, so quads still
// waiting in vertices_ are not in the result.
Picture GlesRenderer2D::readPixels(int x, int y, int width, int height, int windowHeight) {
  Picture picture(width, height);
  if (picture.empty()) return picture;
  std::vector<std::uint8_t> rows(static_cast<std::size_t>(width) * height * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(x, windowHeight - (y + height), width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  // GL's rows run from the bottom.
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  // Copies the rows in reverse order, so the last row read becomes the top one.
  for (int r = 0; r < height; ++r)
    std::memcpy(&picture.rgba()[static_cast<std::size_t>(r) * stride],
                &rows[static_cast<std::size_t>(height - 1 - r) * stride], stride);
  // The window's own alpha is whatever blending left there; the picture is made opaque instead.
  for (std::size_t i = 3; i < picture.rgba().size(); i += 4) picture.rgba()[i] = 255;
  return picture;
}

}  // namespace lumeno::platform
