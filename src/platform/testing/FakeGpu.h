#pragma once
// Test GPU: a surface whose context requests the test answers (by default on
// the next turn of the FakeScheduler), and a context that keeps what was
// uploaded and records every draw with the state it used. The context keeps
// a picture as the real one does: from a present() until the next clear,
// draw (outside a partial frame) or back-buffer configuration; showPicture()
// counts the times it was put into the window.

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/GpuContext.h"
#include "platform/testing/FakeScheduler.h"

namespace lumeno::platform::testing {

class FakeGpuContext : public GpuContext {
 public:
  struct Buffer {
    int count = 0;            // vertices or indices
    int floatsPerVertex = 0;  // 0 for index buffers
    std::vector<float> floats;
    std::vector<std::uint16_t> indices;
  };
  struct Texture {
    int width = 0, height = 0;
    Picture picture;
    int uploads = 0;
  };
  struct Draw {
    GpuHandle program = 0;
    GpuHandle indexBuffer = 0;
    std::array<GpuHandle, 8> streams{};
    std::array<GpuHandle, 8> textures{};
    std::vector<float> vertexConstants;    // 4 floats per register, from register 0
    std::vector<float> fragmentConstants;  // 4 floats per register, from register 0
    BlendFactor blendSource = BlendFactor::One, blendDestination = BlendFactor::Zero;
    DepthTest depthTest = DepthTest::Less;
    bool partial = false;  // inside a partial frame
    Sampling sampling = Sampling::Full;  // the frame's (Full inside a partial frame)
  };
  struct Area {
    int x = 0, y = 0, width = 0, height = 0;
  };

  void enableErrorChecking(bool on) override { errorChecking = on; }
  void setCulling(CullMode mode) override { culling = mode; }
  void setBlendFactors(BlendFactor source, BlendFactor destination) override;
  void setDepthTest(DepthTest test) override { depthTest = test; }
  void setSampling(Sampling s) override { sampling = s; }
  void configureBackBuffer(int width, int height, int antiAlias, bool depthAndStencil) override;
  int backBufferWidth() const override { return backWidth; }
  int backBufferHeight() const override { return backHeight; }
  GpuHandle createVertexBuffer(int vertexCount, int floatsPerVertex) override;
  void uploadVertexBuffer(GpuHandle buffer, std::span<const float> data) override;
  GpuHandle createIndexBuffer(int indexCount) override;
  void uploadIndexBuffer(GpuHandle buffer, std::span<const std::uint16_t> indices) override;
  GpuHandle createTexture(int width, int height) override;
  void uploadTexture(GpuHandle texture, const Picture& picture) override;
  GpuHandle createProgram(std::string_view vertexSource, std::string_view fragmentSource) override;
  void setProgram(GpuHandle program) override { currentProgram = program; }
  void setVertexConstants(int firstRegister, std::span<const float> values) override;
  void setFragmentConstants(int firstRegister, std::span<const float> values) override;
  void setVertexStream(int stream, GpuHandle buffer, int floatsPerVertex) override;
  void setTexture(int sampler, GpuHandle texture) override;
  void clear(float red, float green, float blue, float alpha, float depth, std::uint32_t stencil) override;
  void drawTriangles(GpuHandle indexBuffer) override;
  void present() override;
  bool keepsPicture() const override { return !disposed && pictureKept && !inPartialFrame; }
  bool showPicture() override;
  bool beginPartialFrame(int x, int y, int width, int height) override;
  std::uint64_t uploadCount() const override { return uploads; }
  void dispose() override;
  bool isDisposed() const override { return disposed; }
  int liveResourceCount() const override;

  // What the context holds and what it was asked to do.
  std::map<GpuHandle, Buffer> buffers;
  std::map<GpuHandle, Texture> textures;
  std::map<GpuHandle, std::pair<std::string, std::string>> programs;
  std::vector<Draw> draws;
  int clears = 0;
  int presents = 0;
  int shownPictures = 0;  // successful showPicture() calls
  bool pictureKept = false;  // what keepsPicture() finds; a test may drop it
  std::vector<Area> partialFrames;  // the rectangle of every partial frame begun, cut to the view
  bool inPartialFrame = false;
  std::uint64_t uploads = 0;
  int configureCalls = 0;
  int backWidth = 0, backHeight = 0, antiAlias = 0;
  bool depthAndStencil = false;
  bool errorChecking = false;
  bool disposed = false;
  CullMode culling = CullMode::None;
  BlendFactor blendSource = BlendFactor::One, blendDestination = BlendFactor::Zero;
  DepthTest depthTest = DepthTest::Less;
  Sampling sampling = Sampling::Full;
  std::vector<Sampling> clearSamplings;  // the sampling of each clear (Full inside a partial frame)
  GpuHandle currentProgram = 0;

 private:
  GpuHandle nextHandle_ = 1;
  std::array<GpuHandle, 8> streams_{};
  std::array<GpuHandle, 8> textures_{};
  std::vector<float> vertexConstants_;
  std::vector<float> fragmentConstants_;
};

class FakeGpuSurface : public GpuSurface {
 public:
  explicit FakeGpuSurface(FakeScheduler& scheduler) : scheduler_(scheduler) {}

  void setPosition(double x, double y) override {
    x_ = x;
    y_ = y;
  }
  double x() const override { return x_; }
  double y() const override { return y_; }
  void requestContext(std::function<void(std::shared_ptr<GpuContext>)> onCreated,
                      std::function<void(const GpuError&)> onError) override;
  void cancelRequest() override;
  int liveResourceCount() const override;

  // When true, requests wait for the test to call answerRequest.
  bool manualAnswers = false;
  // When set, requests fail with this error instead of making a context.
  std::optional<GpuError> failWith;

  // Answers the pending request now; returns the context (nullptr on failure
  // or when nothing was pending).
  std::shared_ptr<FakeGpuContext> answerRequest();
  bool hasPendingRequest() const { return pending_ != nullptr; }

  // Every context made, in order.
  std::vector<std::shared_ptr<FakeGpuContext>> contexts;
  int requests = 0;

 private:
  struct Pending {
    std::function<void(std::shared_ptr<GpuContext>)> onCreated;
    std::function<void(const GpuError&)> onError;
  };
  FakeScheduler& scheduler_;
  std::shared_ptr<Pending> pending_;
  double x_ = 0, y_ = 0;
};

}  // namespace lumeno::platform::testing
