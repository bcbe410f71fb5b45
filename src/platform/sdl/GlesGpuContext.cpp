/*
 * Renders 3D content with OpenGL ES 3 into an off-screen back buffer and copies the finished
 * picture into the window, sharing one GL context with a 2D renderer. Setters only record state on
 * the CPU; a clear or a draw binds the frame's target and sends that state to GL. The first clear
 * or draw opens a frame, present closes it and leaves the result in a kept picture, and
 * showPicture copies that picture into the window. A partial frame redraws one rectangle of the
 * kept picture. Since the GL state is shared, drawing sets what it depends on each time, and
 * present, showPicture and dispose put back neutral values.
 */
#include "platform/sdl/GlesGpuContext.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/Log.h"
#include "platform/Window.h"

namespace lumeno::platform {

namespace {

GLenum glFactor(BlendFactor factor) {
  switch (factor) {
    case BlendFactor::Zero: return GL_ZERO;
    case BlendFactor::One: return GL_ONE;
    case BlendFactor::SourceAlpha: return GL_SRC_ALPHA;
    case BlendFactor::OneMinusSourceAlpha: return GL_ONE_MINUS_SRC_ALPHA;
  }
  // Reached only by a value outside the four cases; GL_ONE leaves the term unscaled.
  return GL_ONE;
}

std::string hex(GLenum value) {
  char text[16];
  // Pads to at least four digits, the way GL constants are usually written: 1280 becomes 0x0500.
  std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(value));
  return text;
}

// Compiles one stage; 0 on failure, with the compiler's words in the log.
GLuint compileShader(GLenum stage, std::string_view source) {
  GLuint shader = glCreateShader(stage);
  const char* text = source.data();
  // The length is passed explicitly because a string_view need not end in a zero byte.
  const GLint length = static_cast<GLint>(source.size());
  glShaderSource(shader, 1, &text, &length);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  GLint logLength = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &logLength);
  // At least one byte, so that the string is never empty even when the driver reports a log length
  // of 0. The zero fill makes the c_str() below end properly if nothing is written.
  std::string info(static_cast<std::size_t>(std::max(logLength, 1)), '\0');
  glGetShaderInfoLog(shader, logLength, nullptr, info.data());
  debugLog(std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader does not compile: " +
           info.c_str());
  glDeleteShader(shader);
  return 0;
}

// The location of element 0 of a uniform array and its length (-1, 0 if absent).
void findRegisterArray(GLuint program, const char* name, int& location, int& count) {
  location = -1;
  count = 0;
  GLint uniforms = 0;
  glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &uniforms);
  // GL may name the array by its first element, so both "vc" and "vc[0]" are accepted when "vc" is
  // asked for.
  const std::string plain = name, element = plain + "[0]";
  for (GLint i = 0; i < uniforms; ++i) {
    char found[64];
    GLsizei length = 0;
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(program, static_cast<GLuint>(i), sizeof found, &length, &size, &type, found);
    // Only vec4 uniforms qualify, as a register is four floats. The size reported is the active
    // length after linking, which can be shorter than the declared one; drawTriangles limits its
    // upload to it.
    if (type == GL_FLOAT_VEC4 && (plain == found || element == found)) {
      location = glGetUniformLocation(program, element.c_str());
      count = size;
      return;
    }
  }
}

}  // namespace

// Needs a current GL context, because the vertex array is made at once. Both register banks start
// at zero with four floats per register; the back buffer does not exist until configureBackBuffer
// runs.
GlesGpuContext::GlesGpuContext(std::shared_ptr<const GlesSurfacePlacement> placement)
    : placement_(std::move(placement)),
      vertexRegisters_(VertexRegisters * 4, 0.0f),
      fragmentRegisters_(FragmentRegisters * 4, 0.0f) {
  glGenVertexArrays(1, &vertexArray_);
}

GlesGpuContext::~GlesGpuContext() { dispose(); }

// A handle is the index into resources_ plus one, so 0 can mean "none": handle 3 is resources_[2].
// A handle of the wrong kind, or one whose GL object is gone, gives nullptr, which callers treat
// as nothing to do.
GlesGpuContext::Resource* GlesGpuContext::find(GpuHandle handle, Kind kind) {
  if (handle == 0 || handle > resources_.size()) return nullptr;
  Resource& r = resources_[handle - 1];
  return (r.name != 0 && r.kind == kind) ? &r : nullptr;
}

// Entries are appended and their slots not reused, so a handle never comes to mean another
// resource.
GpuHandle GlesGpuContext::add(const Resource& resource) {
  resources_.push_back(resource);
  return static_cast<GpuHandle>(resources_.size());
}

void GlesGpuContext::checkErrors(const char* call) {
  if (!errorChecking_) return;
  // GL can hold several error flags at once, so they are read until none is left; otherwise an old
  // error would be blamed on a later call.
  for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError())
    debugLog("GL error " + hex(error) + " in " + call);
}

void GlesGpuContext::setBlendFactors(BlendFactor source, BlendFactor destination) {
  blendSource_ = source;
  blendDestination_ = destination;
}

// Deletes the GL objects and forgets everything that described their contents. The kept picture
// and the partial rectangle refer to the old buffers, so they must go with them. Width, height,
// samples and format stay, for placeView to allocate from.
void GlesGpuContext::deleteBackBuffer() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (colourBuffer_) glDeleteRenderbuffers(1, &colourBuffer_);
  if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
  if (keptFramebuffer_) glDeleteFramebuffers(1, &keptFramebuffer_);
  if (keptColourBuffer_) glDeleteRenderbuffers(1, &keptColourBuffer_);
  if (keptDepthBuffer_) glDeleteRenderbuffers(1, &keptDepthBuffer_);
  framebuffer_ = colourBuffer_ = depthBuffer_ = keptFramebuffer_ = keptColourBuffer_ = keptDepthBuffer_ = 0;
  drawFramebuffer_ = 0;
  allocatedWidth_ = allocatedHeight_ = 0;
  pictureKept_ = false;
  partial_ = Area{};
}

void GlesGpuContext::configureBackBuffer(int width, int height, int antiAlias, bool depthAndStencil) {
  // A size of zero or less is ignored and the previous back buffer stays in use.
  if (disposed_ || width <= 0 || height <= 0) return;
  GLint maxSize = 0, maxSamples = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  maxBufferSize_ = std::max(1, static_cast<int>(maxSize));
  width_ = std::min(width, maxBufferSize_);
  height_ = std::min(height, maxBufferSize_);
  // 0 and 1 both mean no multisampling. Higher requests are capped: 16 on a device that allows 4
  // gives 4.
  samples_ = antiAlias >= 2 ? std::min(antiAlias, static_cast<int>(maxSamples)) : 0;
  hasDepth_ = depthAndStencil;

  // The back buffer takes the window's colour format where it can, so that
  // the copies into the window need no conversion.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // The sizes are read from framebuffer 0, the window's, which is why it is bound just before.
  GLint bits[4] = {};
  const GLenum sizes[4] = {GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE, GL_FRAMEBUFFER_ATTACHMENT_GREEN_SIZE,
                           GL_FRAMEBUFFER_ATTACHMENT_BLUE_SIZE, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE};
  for (int i = 0; i < 4; ++i) glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK, sizes[i], &bits[i]);
  const bool eightBit = bits[0] == 8 && bits[1] == 8 && bits[2] == 8 && (bits[3] == 0 || bits[3] == 8);
  // RGB8 only for a window with 8 bits per colour and no alpha. Other windows, including those
  // with fewer bits per colour, get RGBA8.
  colourFormat_ = (eightBit && bits[3] == 0) ? GL_RGB8 : GL_RGBA8;

  // The old buffers are deleted even if the size is unchanged: placeView would otherwise keep
  // them, and miss a new sample count, colour format or depth setting.
  deleteBackBuffer();
  placeView();
  checkErrors("configureBackBuffer");
}

// Turns the placement, whose y runs down from the window's top, into GL's left and bottom. In a
// window 720 high, a view 600 high at y = 40.5 has top 40 and bottom 720 - 40 - 600 = 80. Without
// a window the terms cancel and bottom is 0.
GlesGpuContext::ViewPlace GlesGpuContext::viewPlace() const {
  const Window* window = placement_ ? placement_->window : nullptr;
  ViewPlace place;
  place.left = static_cast<int>(std::floor(placement_ ? placement_->x : 0));
  const int top = static_cast<int>(std::floor(placement_ ? placement_->y : 0));
  place.bottom = (window ? window->height() : height_ + top) - top - height_;
  return place;
}

// The back buffer is laid out like the window: the view is drawn at its
// place in the window (GL counts rows from the bottom), so that the resolve
// and the copies move a rectangle onto the same rectangle, which is all GL ES
// allows for a multisampled source.
void GlesGpuContext::placeView() {
  const ViewPlace place = viewPlace();
  viewLeft_ = place.left;
  viewBottom_ = place.bottom;
  // The buffer reaches from the window's lower left corner to the view's far corner, not just over
  // the view: left 100 and width 800 need 900 columns. Clamping keeps the size at least 1 and
  // within the renderbuffer limit.
  const int neededWidth = std::clamp(viewLeft_ + width_, 1, maxBufferSize_);
  const int neededHeight = std::clamp(viewBottom_ + height_, 1, maxBufferSize_);
  // A move that leaves the needed size unchanged costs nothing. Otherwise the buffers are remade,
  // and the kept picture is lost with them.
  if (framebuffer_ && neededWidth == allocatedWidth_ && neededHeight == allocatedHeight_) return;
  deleteBackBuffer();
  allocatedWidth_ = neededWidth;
  allocatedHeight_ = neededHeight;
  auto renderbuffer = [&](unsigned& name, int samples, GLenum format, GLenum attachment) {
    glGenRenderbuffers(1, &name);
    glBindRenderbuffer(GL_RENDERBUFFER, name);
    // A sample count of 0 gives ordinary single-sampled storage, so one call serves both kinds of
    // buffer.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, allocatedWidth_, allocatedHeight_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, name);
  };
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  renderbuffer(colourBuffer_, samples_, colourFormat_, GL_COLOR_ATTACHMENT0);
  if (hasDepth_) renderbuffer(depthBuffer_, samples_, GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL_ATTACHMENT);
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) debugLog("3D back buffer incomplete: status " + hex(status));
  // A multisampled buffer needs a single-sampled partner to resolve into, and this holds the kept
  // picture. Without multisampling the back buffer itself is the kept picture and no partner is
  // made.
  if (samples_ > 0) {
    glGenFramebuffers(1, &keptFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, keptFramebuffer_);
    renderbuffer(keptColourBuffer_, 0, colourFormat_, GL_COLOR_ATTACHMENT0);
    status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) debugLog("3D kept picture incomplete: status " + hex(status));
  }
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Allocates storage without contents; uploadVertexBuffer fills it. Returns 0 after dispose, for an
// empty buffer, or for a vertex that does not have 1 to 4 floats, the range a GL attribute can
// take.
GpuHandle GlesGpuContext::createVertexBuffer(int vertexCount, int floatsPerVertex) {
  if (disposed_ || vertexCount <= 0 || floatsPerVertex < 1 || floatsPerVertex > 4) return 0;
  Resource r;
  r.kind = Kind::VertexBuffer;
  r.count = vertexCount;
  r.floatsPerVertex = floatsPerVertex;
  glGenBuffers(1, &r.name);
  // The copy target is not part of any vertex array, so binding there leaves
  // the 2D renderer's vertex array as it was.
  glBindBuffer(GL_COPY_WRITE_BUFFER, r.name);
  // Four bytes per float: 1000 vertices of 3 floats take 12000 bytes. The cast comes first so that
  // the product is computed in GLsizeiptr rather than int.
  glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(vertexCount) * floatsPerVertex * 4, nullptr,
               GL_STATIC_DRAW);
  glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
  checkErrors("createVertexBuffer");
  return add(r);
}

void GlesGpuContext::uploadVertexBuffer(GpuHandle buffer, std::span<const float> data) {
  Resource* r = find(buffer, Kind::VertexBuffer);
  if (!r) return;
  // Surplus floats are dropped, since GL rejects a write past the end of the buffer as a whole.
  // With fewer floats, the rest of the buffer keeps its old contents.
  const std::size_t floats = std::min(data.size(), static_cast<std::size_t>(r->count) * r->floatsPerVertex);
  glBindBuffer(GL_COPY_WRITE_BUFFER, r->name);
  glBufferSubData(GL_COPY_WRITE_BUFFER, 0, static_cast<GLsizeiptr>(floats * 4), data.data());
  glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
  ++uploads_;
  checkErrors("uploadVertexBuffer");
}

GpuHandle GlesGpuContext::createIndexBuffer(int indexCount) {
  if (disposed_ || indexCount <= 0) return 0;
  Resource r;
  r.kind = Kind::IndexBuffer;
  r.count = indexCount;
  glGenBuffers(1, &r.name);
  glBindBuffer(GL_COPY_WRITE_BUFFER, r.name);
  // Two bytes per index, matching the GL_UNSIGNED_SHORT that drawTriangles passes.
  glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(indexCount) * 2, nullptr, GL_STATIC_DRAW);
  glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
  checkErrors("createIndexBuffer");
  return add(r);
}

void GlesGpuContext::uploadIndexBuffer(GpuHandle buffer, std::span<const std::uint16_t> indices) {
  Resource* r = find(buffer, Kind::IndexBuffer);
  if (!r) return;
  // As with vertices, indices beyond the buffer's size are dropped.
  const std::size_t count = std::min(indices.size(), static_cast<std::size_t>(r->count));
  glBindBuffer(GL_COPY_WRITE_BUFFER, r->name);
  glBufferSubData(GL_COPY_WRITE_BUFFER, 0, static_cast<GLsizeiptr>(count * 2), indices.data());
  glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
  ++uploads_;
  checkErrors("uploadIndexBuffer");
}

GpuHandle GlesGpuContext::createTexture(int width, int height) {
  if (disposed_) return 0;
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  // Checked before anything is generated, so a refused size leaves no GL object behind.
  if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) {
    debugLog("no texture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels can be made");
    return 0;
  }
  Resource r;
  r.kind = Kind::Texture;
  // For a texture, count holds the width; uploadTexture compares the picture against it.
  r.count = width;
  r.height = height;
  glGenTextures(1, &r.name);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, r.name);
  // One level only: no mipmaps, bilinear, clamped to the edge texels.
  glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
  checkErrors("createTexture");
  return add(r);
}

void GlesGpuContext::uploadTexture(GpuHandle texture, const Picture& picture) {
  Resource* r = find(texture, Kind::Texture);
  if (!r) return;
  // The storage has a fixed size, so the picture must match it exactly; it is neither scaled nor
  // cropped.
  if (picture.width() != r->count || picture.height() != r->height) {
    debugLog("texture upload skipped: the picture is " + std::to_string(picture.width()) + " x " +
             std::to_string(picture.height()) + ", the texture " + std::to_string(r->count) + " x " +
             std::to_string(r->height));
    return;
  }
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, r->name);
  // Unpack state is shared with the 2D renderer. A bound unpack buffer would make GL take the data
  // pointer as an offset, and leftover row or skip settings would shift the picture. Alignment 4
  // adds no padding, because an RGBA row is a multiple of 4 bytes: 3 pixels are 12.
  glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  // Row 0 of the picture (its top) becomes texture row 0, so v = 0 samples
  // the top of the picture.
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, r->count, r->height, GL_RGBA, GL_UNSIGNED_BYTE, picture.rgba().data());
  glBindTexture(GL_TEXTURE_2D, 0);
  ++uploads_;
  checkErrors("uploadTexture");
}

// Compiles both stages, links them and looks up the "vc" and "fc" register arrays once, so that
// drawing needs no name lookups. Any failure is logged, frees what was made and returns 0.
GpuHandle GlesGpuContext::createProgram(std::string_view vertexSource, std::string_view fragmentSource) {
  if (disposed_) return 0;
  GLuint vs = compileShader(GL_VERTEX_SHADER, vertexSource);
  GLuint fs = compileShader(GL_FRAGMENT_SHADER, fragmentSource);
  // Both stages are compiled before this test, so one attempt logs the errors of both. The stage
  // that did compile must be deleted here.
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // The linked program no longer needs its shader objects; detaching them lets the deletes free
  // them now instead of when the program goes.
  glDetachShader(program, vs);
  glDetachShader(program, fs);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint logLength = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &logLength);
    std::string info(static_cast<std::size_t>(std::max(logLength, 1)), '\0');
    glGetProgramInfoLog(program, logLength, nullptr, info.data());
    debugLog(std::string("program does not link: ") + info.c_str());
    glDeleteProgram(program);
    return 0;
  }
  Resource r;
  r.kind = Kind::Program;
  r.name = program;
  findRegisterArray(program, "vc", r.vcLocation, r.vcCount);
  findRegisterArray(program, "fc", r.fcLocation, r.fcCount);
  // Sampler fsN reads texture unit N, for good.
  glUseProgram(program);
  for (int i = 0; i < Samplers; ++i) {
    const std::string name = "fs" + std::to_string(i);
    const GLint location = glGetUniformLocation(program, name.c_str());
    // glUniform1i writes to the program in use, hence the glUseProgram above. The value is stored
    // in the program, so draws only have to bind textures to units.
    if (location >= 0) glUniform1i(location, i);
  }
  glUseProgram(0);
  checkErrors("createProgram");
  return add(r);
}

void GlesGpuContext::setProgram(GpuHandle program) {
  if (program != program_) {
    program_ = program;
    // Uniform values belong to a program while the registers here are common to all, so a new
    // program must be sent them again.
    vertexRegistersDirty_ = fragmentRegistersDirty_ = true;
  }
}

// Writes into the CPU copy only; the next drawTriangles uploads it. A negative or too high first
// register is ignored, and values running past the bank are cut off.
void GlesGpuContext::setVertexConstants(int firstRegister, std::span<const float> values) {
  if (firstRegister < 0) return;
  const std::size_t begin = static_cast<std::size_t>(firstRegister) * 4;
  if (begin >= vertexRegisters_.size()) return;
  const std::size_t n = std::min(values.size(), vertexRegisters_.size() - begin);
  std::copy_n(values.begin(), n, vertexRegisters_.begin() + static_cast<std::ptrdiff_t>(begin));
  // Tracks the highest register ever written, rounded up to a whole one, to keep uploads short.
  // Six floats from register 2 end at float 14, and (8 + 6 + 3) / 4 gives 4 registers, 0 to 3.
  vertexRegistersUsed_ = std::max(vertexRegistersUsed_, static_cast<int>((begin + n + 3) / 4));
  vertexRegistersDirty_ = true;
}

// Works as setVertexConstants does, on the fragment stage's own bank, count and dirty flag.
void GlesGpuContext::setFragmentConstants(int firstRegister, std::span<const float> values) {
  if (firstRegister < 0) return;
  const std::size_t begin = static_cast<std::size_t>(firstRegister) * 4;
  if (begin >= fragmentRegisters_.size()) return;
  const std::size_t n = std::min(values.size(), fragmentRegisters_.size() - begin);
  std::copy_n(values.begin(), n, fragmentRegisters_.begin() + static_cast<std::ptrdiff_t>(begin));
  fragmentRegistersUsed_ = std::max(fragmentRegistersUsed_, static_cast<int>((begin + n + 3) / 4));
  fragmentRegistersDirty_ = true;
}

void GlesGpuContext::setVertexStream(int stream, GpuHandle buffer, int floatsPerVertex) {
  if (stream < 0 || stream >= Streams) return;
  // The buffer handle is not checked here; drawTriangles looks it up and switches the attribute
  // off if it is not a live vertex buffer.
  streams_[stream] = Stream{buffer, std::clamp(floatsPerVertex, 1, 4)};
}

void GlesGpuContext::setTexture(int sampler, GpuHandle texture) {
  if (sampler >= 0 && sampler < Samplers) textures_[sampler] = texture;
}

// The fixed state of drawing into the back buffer. Set on every clear and
// draw: the 2D renderer may have changed any of it since.
unsigned GlesGpuContext::frameTarget() {
  // Picks the frame's target. Full sampling draws into the back buffer, as does a partial frame,
  // whose rectangle is resolved into the kept picture afterwards. Otherwise a multisampled context
  // draws straight into the single-sampled kept picture.
  if (sampling_ == Sampling::Full || samples_ == 0 || partial_.width > 0) return framebuffer_;
  // The kept picture normally has no depth buffer. It gets one the first time a frame is drawn
  // into it directly, so contexts that never do so spend no memory on it.
  if (hasDepth_ && !keptDepthBuffer_) {
    glGenRenderbuffers(1, &keptDepthBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, keptDepthBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, allocatedWidth_, allocatedHeight_);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, keptFramebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, keptDepthBuffer_);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) debugLog("3D single-sampled buffer incomplete: status " + hex(status));
  }
  return keptFramebuffer_;
}

// Expects drawFramebuffer_ and the view's place to be settled, so callers run placeView and
// frameTarget first when they open a frame.
void GlesGpuContext::bindDrawState() {
  glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
  glViewport(viewLeft_, viewBottom_, width_, height_);
  // The scissor also limits glClear, so in a partial frame both clears and draws leave the pixels
  // outside the rectangle alone.
  if (partial_.width > 0) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(partial_.x, partial_.y, partial_.width, partial_.height);
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
  glDisable(GL_STENCIL_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  if (hasDepth_) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(depthTest_ == DepthTest::LessOrEqual ? GL_LEQUAL : GL_LESS);
    // glClear obeys the depth mask, as it does the colour mask above, so a mask left off would
    // make clear skip that buffer.
    glDepthMask(GL_TRUE);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  if (culling_ == CullMode::Back) {
    // Clockwise on screen is the front. The back buffer is copied into the
    // window without a flip, so its winding is the screen's.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
  } else {
    glDisable(GL_CULL_FACE);
  }
  // Source times one plus destination times zero is a plain overwrite, so blending is switched
  // off.
  if (blendSource_ == BlendFactor::One && blendDestination_ == BlendFactor::Zero) {
    glDisable(GL_BLEND);
  } else {
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFunc(glFactor(blendSource_), glFactor(blendDestination_));
  }
}

// Hands the context back to the 2D renderer: the window's framebuffer, a viewport over the whole
// window, tests and blending off, full write masks, and no program or vertex array bound.
void GlesGpuContext::restoreSharedState() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  const Window* window = placement_ ? placement_->window : nullptr;
  if (window) glViewport(0, 0, window->width(), window->height());
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glUseProgram(0);
  glBindVertexArray(0);
  // Counts down and finishes with unit 0 active and empty, the unit that texture creation and
  // upload also use.
  for (int i = Samplers - 1; i >= 0; --i) {
    if (textures_[i] == 0) continue;
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
    glBindTexture(GL_TEXTURE_2D, 0);
  }
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, 0);
}

void GlesGpuContext::clear(float red, float green, float blue, float alpha, float depth, std::uint32_t stencil) {
  if (disposed_ || !framebuffer_) return;
  // A frame starts here: the view takes its present place in the window.
  placeView();
  // The target is chosen by the first clear or draw and held until present, so a change of
  // sampling takes effect with the next frame. placeView must come first, since it can replace the
  // framebuffers.
  if (!frameOpen_) drawFramebuffer_ = frameTarget();
  frameOpen_ = true;
  // A full frame overwrites the kept picture, which cannot be shown again until present. A partial
  // frame relies on it and leaves the flag set.
  if (partial_.width == 0) pictureKept_ = false;
  bindDrawState();
  glClearColor(red, green, blue, alpha);
  GLbitfield mask = GL_COLOR_BUFFER_BIT;
  if (hasDepth_) {
    glClearDepthf(depth);
    glClearStencil(static_cast<GLint>(stencil));
    // glClear also obeys the stencil mask, so all bits are opened for it.
    glStencilMask(0xFFFFFFFFu);
    mask |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
  }
  glClear(mask);
  checkErrors("clear");
}

// Draws the whole index buffer with the recorded program, constants, streams and textures. Without
// a live index buffer and program it returns before opening a frame.
void GlesGpuContext::drawTriangles(GpuHandle indexBuffer) {
  if (disposed_ || !framebuffer_) return;
  Resource* indices = find(indexBuffer, Kind::IndexBuffer);
  Resource* program = find(program_, Kind::Program);
  if (!indices || !program) return;
  if (!frameOpen_) {
    placeView();
    drawFramebuffer_ = frameTarget();
    frameOpen_ = true;
  }
  if (partial_.width == 0) pictureKept_ = false;
  bindDrawState();
  glUseProgram(program->name);
  if (uploadedProgram_ != program_) {
    uploadedProgram_ = program_;
    vertexRegistersDirty_ = fragmentRegistersDirty_ = true;
  }
  if (vertexRegistersDirty_ && program->vcLocation >= 0) {
    // Sends no more registers than the program has or than were ever set: 20 used and an array of
    // 12 sends 12. At least one is sent, so an untouched bank still supplies zeros.
    const int n = std::min(program->vcCount, std::max(vertexRegistersUsed_, 1));
    glUniform4fv(program->vcLocation, n, vertexRegisters_.data());
  }
  if (fragmentRegistersDirty_ && program->fcLocation >= 0) {
    const int n = std::min(program->fcCount, std::max(fragmentRegistersUsed_, 1));
    glUniform4fv(program->fcLocation, n, fragmentRegisters_.data());
  }
  // Cleared even if the program lacks one of the arrays; a change of program sets both flags
  // again.
  vertexRegistersDirty_ = fragmentRegistersDirty_ = false;

  // A vertex array of its own keeps the attribute setup away from the 2D renderer's. The element
  // buffer binding is part of the vertex array, so it has to be bound after this.
  glBindVertexArray(vertexArray_);
  for (int s = 0; s < Streams; ++s) {
    const Resource* buffer = find(streams_[s].buffer, Kind::VertexBuffer);
    const GLuint location = static_cast<GLuint>(s);
    if (!buffer) {
      glDisableVertexAttribArray(location);
      continue;
    }
    glBindBuffer(GL_ARRAY_BUFFER, buffer->name);
    // The stream says how many floats the shader reads, the buffer how far apart vertices lie. A
    // buffer with 4 floats per vertex has a stride of 16 bytes even when the stream reads 3.
    glVertexAttribPointer(location, streams_[s].floatsPerVertex, GL_FLOAT, GL_FALSE,
                          buffer->floatsPerVertex * 4, nullptr);
    glEnableVertexAttribArray(location);
  }
  // Each attribute pointer has already recorded its buffer, so unbinding here does not affect the
  // draw.
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices->name);
  for (int i = 0; i < Samplers; ++i) {
    const Resource* texture = find(textures_[i], Kind::Texture);
    // Samplers without a texture are skipped, except unit 0, which is bound to nothing so that a
    // texture left there by other drawing is not sampled.
    if (!texture && textures_[i] == 0 && i > 0) continue;
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
    glBindTexture(GL_TEXTURE_2D, texture ? texture->name : 0);
  }
  glActiveTexture(GL_TEXTURE0);
  // Leftover indices that make no whole triangle are not drawn: 10 indices draw 9.
  glDrawElements(GL_TRIANGLES, indices->count - indices->count % 3, GL_UNSIGNED_SHORT, nullptr);
  checkErrors("drawTriangles");
}

// Copies the view's rectangle onto the same rectangle of the window. The scissor test is turned
// off because it would clip the blit.
void GlesGpuContext::copyToWindow(unsigned framebuffer) {
  const GLint x0 = viewLeft_, y0 = viewBottom_, x1 = viewLeft_ + width_, y1 = viewBottom_ + height_;
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(x0, y0, x1, y1, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

// Closes the frame and leaves its picture in the kept buffer; the window itself is not touched
// until showPicture. Depth and stencil contents do not outlast the frame.
void GlesGpuContext::present() {
  if (disposed_ || !framebuffer_) return;
  // A frame drawn with one sample is in the kept picture already.
  const bool single = frameOpen_ && samples_ > 0 && drawFramebuffer_ == keptFramebuffer_;
  if (!frameOpen_) placeView();
  frameOpen_ = false;
  // A partial frame resolves its rectangle only: the rest of the kept
  // picture is the last frame's.
  const Area drawn = partial_.width > 0 ? partial_ : Area{viewLeft_, viewBottom_, width_, height_};
  // Reset only after the rectangle was copied into drawn, so the next frame is a full one unless
  // beginPartialFrame is called again.
  partial_ = Area{};
  if (single) {
    if (hasDepth_) {
      const GLenum depth = GL_DEPTH_STENCIL_ATTACHMENT;
      glBindFramebuffer(GL_READ_FRAMEBUFFER, keptFramebuffer_);
      glInvalidateFramebuffer(GL_READ_FRAMEBUFFER, 1, &depth);
    }
    pictureKept_ = true;
    // The place is recorded with the picture, so that keptPictureShowsHere can tell when the view
    // has since moved.
    keptLeft_ = viewLeft_;
    keptBottom_ = viewBottom_;
    restoreSharedState();
    checkErrors("present");
    return;
  }
  if (samples_ > 0) {
    const GLint x0 = drawn.x, y0 = drawn.y, x1 = drawn.x + drawn.width, y1 = drawn.y + drawn.height;
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, keptFramebuffer_);
    // Blitting from a multisampled to a single-sampled framebuffer performs the resolve. GL ES
    // demands identical rectangles for it.
    glBlitFramebuffer(x0, y0, x1, y1, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  // The next frame clears the multisampled buffer first: its contents need
  // not be kept, which spares tiled GPUs writing them back to memory. A
  // single-sampled back buffer keeps its colour: it is the kept picture.
  const GLenum colourAndDepth[2] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_STENCIL_ATTACHMENT};
  // Starts at the depth entry when colour must survive. With 4 samples and depth, two entries from
  // colour on are discarded; with no multisampling and depth, only the second; with neither, none.
  const GLenum* discard = samples_ > 0 ? colourAndDepth : colourAndDepth + 1;
  const GLsizei discarded = (samples_ > 0 ? 1 : 0) + (hasDepth_ ? 1 : 0);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  if (discarded > 0) glInvalidateFramebuffer(GL_READ_FRAMEBUFFER, discarded, discard);
  pictureKept_ = true;
  keptLeft_ = viewLeft_;
  keptBottom_ = viewBottom_;
  restoreSharedState();
  checkErrors("present");
}

// The kept picture lies where the view was; a view placed anew is drawn anew.
bool GlesGpuContext::keptPictureShowsHere() const {
  if (disposed_ || !framebuffer_ || !pictureKept_) return false;
  const ViewPlace place = viewPlace();
  return place.left == keptLeft_ && place.bottom == keptBottom_;
}

// Starts a frame confined to a rectangle given in view pixels from the top left. On false no
// partial frame was started: the kept picture is unusable here, a frame is already open, or the
// rectangle misses the view.
bool GlesGpuContext::beginPartialFrame(int x, int y, int width, int height) {
  if (!keptPictureShowsHere() || frameOpen_) return false;
  const int left = std::max(x, 0), top = std::max(y, 0);
  const int right = std::min(x + width, width_), bottom = std::min(y + height, height_);
  if (right <= left || bottom <= top) return false;
  // Rows count from the bottom in GL.
  partial_ = Area{viewLeft_ + left, viewBottom_ + height_ - bottom, right - left, bottom - top};
  return true;
}

// Can be called repeatedly to put the same picture back without drawing it again. Returns false
// while a frame is open or if the view has moved since present; the window is then left unchanged.
bool GlesGpuContext::showPicture() {
  if (!keptPictureShowsHere() || frameOpen_) return false;
  copyToWindow(samples_ > 0 ? keptFramebuffer_ : framebuffer_);
  restoreSharedState();
  checkErrors("showPicture");
  return true;
}

// Runs once, from the owner or from the destructor. Afterwards handles still held by callers find
// nothing, because every resource name is 0.
void GlesGpuContext::dispose() {
  if (disposed_) return;
  disposed_ = true;
  // With no current context no GL delete can be issued, so the names are only forgotten.
  if (SDL_GL_GetCurrentContext() == nullptr) {
    // The GL context went first (the window closed); its objects went with it.
    for (Resource& r : resources_) r.name = 0;
    framebuffer_ = colourBuffer_ = depthBuffer_ = keptFramebuffer_ = keptColourBuffer_ = keptDepthBuffer_ = 0;
    vertexArray_ = drawFramebuffer_ = 0;
    pictureKept_ = false;
    return;
  }
  for (Resource& r : resources_) {
    if (r.name == 0) continue;
    switch (r.kind) {
      case Kind::VertexBuffer:
      case Kind::IndexBuffer: glDeleteBuffers(1, &r.name); break;
      case Kind::Texture: glDeleteTextures(1, &r.name); break;
      case Kind::Program: glDeleteProgram(r.name); break;
    }
    r.name = 0;
  }
  // Must follow the check for a current context, as it calls GL.
  deleteBackBuffer();
  if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
  vertexArray_ = 0;
  width_ = height_ = samples_ = 0;
  frameOpen_ = false;
  program_ = uploadedProgram_ = 0;
  restoreSharedState();
  checkErrors("dispose");
}

// Counts resources made through the create methods, not the back buffer's objects; it is 0 after
// dispose.
int GlesGpuContext::liveResourceCount() const {
  return static_cast<int>(std::count_if(resources_.begin(), resources_.end(),
                                        [](const Resource& r) { return r.name != 0; }));
}

// Unlike find, does not check the kind; 0 for an unknown handle or a resource already deleted.
unsigned GlesGpuContext::glName(GpuHandle handle) const {
  if (handle == 0 || handle > resources_.size()) return 0;
  return resources_[handle - 1].name;
}

std::vector<unsigned> GlesGpuContext::backBufferGlNames() const {
  std::vector<unsigned> names;
  // Buffers that the present configuration does without have the name 0 and are left out.
  for (unsigned n : {framebuffer_, keptFramebuffer_, colourBuffer_, depthBuffer_, keptColourBuffer_, keptDepthBuffer_})
    if (n) names.push_back(n);
  return names;
}

}  // namespace lumeno::platform
