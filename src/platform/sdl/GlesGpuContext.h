#pragma once
// A scene's 3D drawing context on OpenGL ES 3.0 (see GpuContext for the
// contract). It draws into its own framebuffer: a 4x multisampled colour
// renderbuffer with a depth-and-stencil renderbuffer, where the view is the
// configured size at the surface position. present() resolves that picture
// into a single-sampled colour buffer of its own, the kept picture;
// afterwards the multisampled buffer's contents are undefined until the next
// clear. showPicture() copies the kept picture into the window, which costs
// a small part of a clear and a resolve of the multisampled buffer; a partial
// frame clears, draws and resolves only its rectangle (a scissor). A frame
// with Single sampling draws straight into the kept picture, with a
// single-sampled depth-and-stencil buffer of its own, made on first use.
// (Without multisampling the back buffer itself is single-sampled and holds
// the kept picture.)
//
// All scenes share the window's one GL context with the 2D renderer, so this
// class never relies on GL state left from an earlier call: every call binds
// what it uses. After each call it leaves the shared bindings at their
// defaults (no buffer bound to the copy targets, texture unit 0 active with
// no texture), and present() and showPicture() also restore what the 2D pass
// starts from:
// framebuffer 0 bound for drawing and reading, the full-window viewport, no
// program, vertex array 0, and depth test, culling, blending and scissor off.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/GpuContext.h"

namespace lumeno::platform {

class Window;

// Where the surface puts the 3D view; shared by a surface and its contexts.
struct GlesSurfacePlacement {
  double x = 0;  // window pixels from the left
  double y = 0;  // window pixels from the top
  const Window* window = nullptr;
};

class GlesGpuContext : public GpuContext {
 public:
  // Makes the context's vertex array on the current GL context, which must be
  // an OpenGL ES 3.0 one (the surface checks that before it makes one).
  explicit GlesGpuContext(std::shared_ptr<const GlesSurfacePlacement> placement);
  // Disposes. Without a current GL context (the window closed first) the GL
  // objects are gone already and nothing is called.
  ~GlesGpuContext() override;
  GlesGpuContext(const GlesGpuContext&) = delete;
  GlesGpuContext& operator=(const GlesGpuContext&) = delete;

  void enableErrorChecking(bool on) override { errorChecking_ = on; }
  void setCulling(CullMode mode) override { culling_ = mode; }
  void setBlendFactors(BlendFactor source, BlendFactor destination) override;
  void setDepthTest(DepthTest test) override { depthTest_ = test; }
  void setSampling(Sampling sampling) override { sampling_ = sampling; }
  void configureBackBuffer(int width, int height, int antiAlias, bool depthAndStencil) override;
  int backBufferWidth() const override { return width_; }
  int backBufferHeight() const override { return height_; }
  GpuHandle createVertexBuffer(int vertexCount, int floatsPerVertex) override;
  void uploadVertexBuffer(GpuHandle buffer, std::span<const float> data) override;
  GpuHandle createIndexBuffer(int indexCount) override;
  void uploadIndexBuffer(GpuHandle buffer, std::span<const std::uint16_t> indices) override;
  GpuHandle createTexture(int width, int height) override;
  void uploadTexture(GpuHandle texture, const Picture& picture) override;
  GpuHandle createProgram(std::string_view vertexSource, std::string_view fragmentSource) override;
  void setProgram(GpuHandle program) override;
  void setVertexConstants(int firstRegister, std::span<const float> values) override;
  void setFragmentConstants(int firstRegister, std::span<const float> values) override;
  void setVertexStream(int stream, GpuHandle buffer, int floatsPerVertex) override;
  void setTexture(int sampler, GpuHandle texture) override;
  void clear(float red, float green, float blue, float alpha, float depth, std::uint32_t stencil) override;
  void drawTriangles(GpuHandle indexBuffer) override;
  void present() override;
  bool keepsPicture() const override { return keptPictureShowsHere(); }
  bool showPicture() override;
  bool beginPartialFrame(int x, int y, int width, int height) override;
  std::uint64_t uploadCount() const override { return uploads_; }
  void dispose() override;
  bool isDisposed() const override { return disposed_; }
  int liveResourceCount() const override;

  // The GL name behind a handle of this context (0 when unknown or freed);
  // lets tests see that dispose deleted the GL objects themselves.
  unsigned glName(GpuHandle handle) const;
  // The GL names of the back buffer's framebuffers (first) and renderbuffers,
  // the kept picture's (and its depth buffer, once made) included, for the
  // same purpose; none before the first configuration.
  std::vector<unsigned> backBufferGlNames() const;
  // Samples per pixel of the back buffer as made (0: not multisampled).
  int backBufferSamples() const { return samples_; }

  // Register files of 4-float registers; well within what every GL ES 3.0
  // implementation offers (256 vertex, 224 fragment uniform vectors).
  static constexpr int VertexRegisters = 128;
  static constexpr int FragmentRegisters = 64;
  static constexpr int Streams = 8;
  static constexpr int Samplers = 8;

 private:
  enum class Kind { VertexBuffer, IndexBuffer, Texture, Program };
  struct Resource {
    Kind kind = Kind::VertexBuffer;
    unsigned name = 0;  // 0 once freed
    int count = 0;      // vertices, indices, or texture width
    int floatsPerVertex = 0;
    int height = 0;     // textures
    // Programs: where vc[0] and fc[0] live and how many elements each has.
    int vcLocation = -1, vcCount = 0, fcLocation = -1, fcCount = 0;
  };
  struct Stream {
    GpuHandle buffer = 0;
    int floatsPerVertex = 0;
  };

  Resource* find(GpuHandle handle, Kind kind);
  GpuHandle add(const Resource& resource);
  void checkErrors(const char* call);
  void bindDrawState();
  void restoreSharedState();
  // Where the view lies in the window now, in GL's bottom-up coordinates.
  struct ViewPlace {
    int left = 0, bottom = 0;
  };
  ViewPlace viewPlace() const;
  void deleteBackBuffer();
  void placeView();
  void copyToWindow(unsigned framebuffer);

  std::shared_ptr<const GlesSurfacePlacement> placement_;
  std::vector<Resource> resources_;  // handle h is resources_[h - 1]
  unsigned vertexArray_ = 0;
  unsigned framebuffer_ = 0, colourBuffer_ = 0, depthBuffer_ = 0;
  // The kept picture of a multisampled back buffer: resolved into here, and
  // copied into the window from here. It also spares the resolve into a window whose
  // colour format is not the back buffer's, which GL ES does not allow.
  unsigned keptFramebuffer_ = 0, keptColourBuffer_ = 0;
  // The depth of a frame drawn with one sample into the kept picture.
  unsigned keptDepthBuffer_ = 0;
  Sampling sampling_ = Sampling::Full;
  // The framebuffer the open frame draws into: framebuffer_, or the kept
  // picture's for a frame with Single sampling.
  unsigned drawFramebuffer_ = 0;
  // Where the frame begun now is drawn (attaching the kept picture's depth
  // buffer when it is the kept picture itself).
  unsigned frameTarget();
  bool pictureKept_ = false;
  int keptLeft_ = 0, keptBottom_ = 0;  // where the kept picture lies
  // The rectangle of a partial frame, in GL's window coordinates; none
  // (width 0) outside one.
  struct Area {
    int x = 0, y = 0, width = 0, height = 0;
  };
  Area partial_;
  bool keptPictureShowsHere() const;
  unsigned colourFormat_ = 0;
  int width_ = 0, height_ = 0, samples_ = 0;  // as configured
  bool hasDepth_ = false;
  // The buffers cover the window up to the view's far corner; the view lies
  // at (viewLeft_, viewBottom_) in GL's bottom-up window coordinates, as
  // placed when the frame began.
  int allocatedWidth_ = 0, allocatedHeight_ = 0;
  int maxBufferSize_ = 1;
  int viewLeft_ = 0, viewBottom_ = 0;
  bool frameOpen_ = false;

  bool errorChecking_ = false;
  bool disposed_ = false;
  CullMode culling_ = CullMode::None;
  BlendFactor blendSource_ = BlendFactor::One, blendDestination_ = BlendFactor::Zero;
  DepthTest depthTest_ = DepthTest::Less;
  std::uint64_t uploads_ = 0;
  GpuHandle program_ = 0;
  GpuHandle uploadedProgram_ = 0;  // the program that holds the current registers
  std::vector<float> vertexRegisters_;
  std::vector<float> fragmentRegisters_;
  int vertexRegistersUsed_ = 0, fragmentRegistersUsed_ = 0;
  bool vertexRegistersDirty_ = true, fragmentRegistersDirty_ = true;
  Stream streams_[Streams];
  GpuHandle textures_[Samplers] = {};
};

}  // namespace lumeno::platform
