#pragma once
// The 3D drawing context of a scene and the window surface that hands it out.
//
// A scene asks the surface for a context; it arrives (or fails) on a later turn.
// Everything made through a context (buffers, textures, programs) is tracked by
// it and freed by dispose(). The scene draws into the context's own 4x
// multisampled, depth-tested back buffer; present() keeps that picture, and
// showPicture() puts it into the window at the surface position, below the 2D
// display, which is drawn after.
//
// Programs are GLSL ES 3.00 source. Their fixed interface:
//   vertex inputs      layout(location = 0..7) in vec3/vec4 ... (vertex streams 0..7)
//   vertex constants   uniform vec4 vc[N];   (registers set by setVertexConstants)
//   fragment constants uniform vec4 fc[N];   (registers set by setFragmentConstants)
//   samplers           uniform sampler2D fs0 ... fs7;  (texture samplers 0..7)
// Textures are sampled bilinear, without mipmaps, clamped to the edge texels.

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "platform/Picture.h"

namespace lumeno::platform {

// A buffer, texture or program of one context; 0 is "none".
using GpuHandle = std::uint32_t;

struct GpuError {
  int code = 0;
  std::string text;
};

enum class CullMode {
  None,  // draw every triangle
  Back   // draw triangles that run clockwise on screen, cull counter-clockwise ones
};

enum class BlendFactor { Zero, One, SourceAlpha, OneMinusSourceAlpha };

// How a frame's picture is sampled.
enum class Sampling {
  Full,   // with the back buffer's antialiasing (4 samples a pixel)
  Single  // one sample a pixel: about half the work, edges not smoothed
};

enum class DepthTest {
  Less,        // a fragment passes when it is nearer than the stored depth
  LessOrEqual  // ... or at the same depth
};

class GpuContext {
 public:
  virtual ~GpuContext() = default;

  // With checking on, a GL error is written to the log at the call that caused it.
  virtual void enableErrorChecking(bool on) = 0;
  virtual void setCulling(CullMode mode) = 0;
  // Blending of the draws that follow; (One, Zero), the start value, is no blending.
  virtual void setBlendFactors(BlendFactor source, BlendFactor destination) = 0;
  // The depth comparison of the draws that follow; Less at the start. Depth
  // writes stay on either way.
  virtual void setDepthTest(DepthTest test) = 0;

  // The sampling of the frames begun (by a clear or a draw) from now on;
  // Full at the start. A frame drawn with Single samples is drawn straight
  // into the kept picture (a buffer of the view's size is made for its depth
  // the first time); a partial frame is always Full. Without antialiasing
  // both are the same.
  virtual void setSampling(Sampling sampling) = 0;

  // Sizes the back buffer in pixels, with `antiAlias` samples (0 or 4) and
  // optional depth and stencil buffers. A size of 0 in either direction
  // configures nothing (a minimised window) and keeps the old buffer.
  virtual void configureBackBuffer(int width, int height, int antiAlias, bool depthAndStencil) = 0;
  virtual int backBufferWidth() const = 0;
  virtual int backBufferHeight() const = 0;

  // Vertex buffer of `vertexCount` vertices, `floatsPerVertex` floats each.
  virtual GpuHandle createVertexBuffer(int vertexCount, int floatsPerVertex) = 0;
  // Fills the buffer from `data` (vertexCount * floatsPerVertex floats).
  virtual void uploadVertexBuffer(GpuHandle buffer, std::span<const float> data) = 0;
  virtual GpuHandle createIndexBuffer(int indexCount) = 0;
  virtual void uploadIndexBuffer(GpuHandle buffer, std::span<const std::uint16_t> indices) = 0;

  // A texture of the given size, no mipmaps. uploadTexture takes a picture of
  // that size (straight alpha, as decoded) into its only level.
  virtual GpuHandle createTexture(int width, int height) = 0;
  virtual void uploadTexture(GpuHandle texture, const Picture& picture) = 0;

  // Compiles and links a program; 0 when that fails (the reason goes to the log).
  virtual GpuHandle createProgram(std::string_view vertexSource, std::string_view fragmentSource) = 0;
  virtual void setProgram(GpuHandle program) = 0;

  // Constant registers of the current program, 4 floats each, from `firstRegister`.
  virtual void setVertexConstants(int firstRegister, std::span<const float> values) = 0;
  virtual void setFragmentConstants(int firstRegister, std::span<const float> values) = 0;

  // Binds `buffer` to vertex input `stream` as `floatsPerVertex` floats (1 to 4).
  virtual void setVertexStream(int stream, GpuHandle buffer, int floatsPerVertex) = 0;
  virtual void setTexture(int sampler, GpuHandle texture) = 0;

  // Clears the back buffer's colour, depth and stencil.
  virtual void clear(float red, float green, float blue, float alpha, float depth = 1.0f,
                     std::uint32_t stencil = 0) = 0;

  // Draws every triangle of `indexBuffer` with the current program, streams,
  // constants, texture, blending and depth test, with depth writes.
  virtual void drawTriangles(GpuHandle indexBuffer) = 0;

  // Ends the frame: its picture becomes the kept picture (a multisampled
  // back buffer is resolved into it; a partial frame puts its rectangle into
  // the picture kept before). Nothing reaches the window here: showPicture()
  // puts the kept picture there, in each frame the window draws, for as long
  // as it is kept. So a scene draws only when its picture changes, and a
  // window that draws nothing new costs nothing.
  virtual void present() = 0;
  // True while a picture is kept: one was presented since the back buffer
  // was configured, the back buffer was neither cleared nor drawn into since
  // (outside a partial frame), and the view lies where it lay then.
  virtual bool keepsPicture() const = 0;
  // Copies the kept picture into the window's framebuffer at the view's
  // place, for the window frame being drawn, and returns true. Returns false
  // and shows nothing when no picture is kept or a frame is open (cleared or
  // drawn into, not yet presented).
  virtual bool showPicture() = 0;
  // Starts a frame that draws only a rectangle of the view anew, over the
  // kept picture: (x, y) from the view's top-left corner and the size, in
  // back-buffer pixels, cut to the view. Until present() the clear and the
  // draws touch only that rectangle, and the picture stays kept; present()
  // puts the rectangle into the kept picture. Returns false and starts
  // nothing when no picture is kept (see keepsPicture) or the rectangle is
  // empty: the frame is then drawn whole.
  virtual bool beginPartialFrame(int x, int y, int width, int height) = 0;
  // How many uploads into buffers and textures this context has taken so far.
  // Equal counts mean that no buffer or texture changed its contents between
  // two frames.
  virtual std::uint64_t uploadCount() const = 0;

  // Frees every buffer, texture and program made with this context. Every call
  // afterwards does nothing (creating returns 0).
  virtual void dispose() = 0;
  virtual bool isDisposed() const = 0;

  // How many buffers, textures and programs this context holds now.
  virtual int liveResourceCount() const = 0;
};

// The window's GPU surface: where the 3D view lies, and the source of contexts.
class GpuSurface {
 public:
  virtual ~GpuSurface() = default;

  // The window position (pixels from the top-left) of the 3D view.
  virtual void setPosition(double x, double y) = 0;
  virtual double x() const = 0;
  virtual double y() const = 0;

  // Asks for a context. On a later turn exactly one callback runs: onCreated
  // with the new context or onError (which the caller logs, see
  // firstFailure). A second request while one is pending replaces it.
  virtual void requestContext(std::function<void(std::shared_ptr<GpuContext>)> onCreated,
                              std::function<void(const GpuError&)> onError) = 0;

  // Stops listening: a pending request reports nothing.
  virtual void cancelRequest() = 0;

  // How many buffers, textures and programs all the contexts this surface
  // made hold now (a disposed or destroyed context holds none).
  virtual int liveResourceCount() const = 0;

  // True the first time a request has failed with `error`'s code on this
  // surface. Every scene asks for a context of its own, and on a machine
  // that cannot draw the 3D view each would fail alike: the log says so
  // once, when this is true.
  bool firstFailure(const GpuError& error) { return failedCodes_.insert(error.code).second; }

 private:
  std::set<int> failedCodes_;
};

}  // namespace lumeno::platform
