#include "platform/testing/FakeGpu.h"

#include <algorithm>
#include <utility>

namespace lumeno::platform::testing {

void FakeGpuContext::setBlendFactors(BlendFactor source, BlendFactor destination) {
  blendSource = source;
  blendDestination = destination;
}

void FakeGpuContext::configureBackBuffer(int width, int height, int samples, bool depthStencil) {
  // A refused size changes nothing: the old dimensions, the kept picture and the call count stay
  // as they were.
  if (disposed || width <= 0 || height <= 0) return;
  ++configureCalls;
  backWidth = width;
  backHeight = height;
  antiAlias = samples;
  depthAndStencil = depthStencil;
  // After this, beginPartialFrame and presentKept return false until the next present().
  pictureKept = false;
  inPartialFrame = false;
}

GpuHandle FakeGpuContext::createVertexBuffer(int vertexCount, int floatsPerVertex) {
  if (disposed) return 0;
  // One counter numbers buffers, textures and programs alike, so a handle is never used twice in a
  // context and 0 stays free for the disposed case.
  GpuHandle h = nextHandle_++;
  buffers[h] = Buffer{vertexCount, floatsPerVertex, {}, {}};
  return h;
}

void FakeGpuContext::uploadVertexBuffer(GpuHandle buffer, std::span<const float> data) {
  auto it = buffers.find(buffer);
  if (it == buffers.end()) return;
  // Replaces the whole earlier content; the length is not compared with the count given at
  // creation. An unknown handle has already returned, so it does not add to uploads.
  it->second.floats.assign(data.begin(), data.end());
  ++uploads;
}

GpuHandle FakeGpuContext::createIndexBuffer(int indexCount) {
  if (disposed) return 0;
  GpuHandle h = nextHandle_++;
  buffers[h] = Buffer{indexCount, 0, {}, {}};
  return h;
}

void FakeGpuContext::uploadIndexBuffer(GpuHandle buffer, std::span<const std::uint16_t> indices) {
  auto it = buffers.find(buffer);
  if (it == buffers.end()) return;
  it->second.indices.assign(indices.begin(), indices.end());
  ++uploads;
}

GpuHandle FakeGpuContext::createTexture(int width, int height) {
  if (disposed) return 0;
  GpuHandle h = nextHandle_++;
  textures[h] = Texture{width, height, {}, 0};
  return h;
}

void FakeGpuContext::uploadTexture(GpuHandle texture, const Picture& picture) {
  auto it = textures.find(texture);
  if (it == textures.end()) return;
  it->second.picture = picture;
  ++it->second.uploads;
  ++uploads;
}

GpuHandle FakeGpuContext::createProgram(std::string_view vertexSource, std::string_view fragmentSource) {
  if (disposed) return 0;
  GpuHandle h = nextHandle_++;
  programs[h] = {std::string(vertexSource), std::string(fragmentSource)};
  return h;
}

namespace {
// A register is four floats. With 8 values from register 2, begin is 8, so an empty vector grows
// to 16 floats, of which 0 to 7 are zero. Values outside the written range keep what they held.
void storeConstants(std::vector<float>& registers, int firstRegister, std::span<const float> values) {
  if (firstRegister < 0) return;
  const std::size_t begin = static_cast<std::size_t>(firstRegister) * 4;
  if (registers.size() < begin + values.size()) registers.resize(begin + values.size(), 0.0f);
  std::copy(values.begin(), values.end(), registers.begin() + static_cast<std::ptrdiff_t>(begin));
}
}  // namespace

void FakeGpuContext::setVertexConstants(int firstRegister, std::span<const float> values) {
  storeConstants(vertexConstants_, firstRegister, values);
}

void FakeGpuContext::setFragmentConstants(int firstRegister, std::span<const float> values) {
  storeConstants(fragmentConstants_, firstRegister, values);
}

void FakeGpuContext::setVertexStream(int stream, GpuHandle buffer, int) {
  if (stream >= 0 && stream < 8) streams_[static_cast<std::size_t>(stream)] = buffer;
}

void FakeGpuContext::setTexture(int sampler, GpuHandle texture) {
  if (sampler >= 0 && sampler < 8) textures_[static_cast<std::size_t>(sampler)] = texture;
}

void FakeGpuContext::clear(float, float, float, float, float, std::uint32_t) {
  if (disposed) return;
  ++clears;
  clearSamplings.push_back(inPartialFrame ? Sampling::Full : sampling);
  if (!inPartialFrame) pictureKept = false;
}

void FakeGpuContext::drawTriangles(GpuHandle indexBuffer) {
  if (disposed) return;
  draws.push_back(Draw{currentProgram, indexBuffer, streams_, textures_, vertexConstants_, fragmentConstants_,
                       blendSource, blendDestination, depthTest, inPartialFrame,
                       inPartialFrame ? Sampling::Full : sampling});
  if (!inPartialFrame) pictureKept = false;
}

void FakeGpuContext::present() {
  if (disposed) return;
  ++presents;
  pictureKept = true;
  inPartialFrame = false;
}

bool FakeGpuContext::beginPartialFrame(int x, int y, int width, int height) {
  if (disposed || !pictureKept || inPartialFrame) return false;
  // Cuts the rectangle to the back buffer. With a 100 x 50 buffer, x -10, y 20, width 40 and
  // height 60 become left 0, top 20, right 30 and bottom 50, recorded as 30 x 30. A rectangle
  // wholly outside is refused and starts no partial frame.
  const int left = std::max(x, 0), top = std::max(y, 0);
  const int right = std::min(x + width, backWidth), bottom = std::min(y + height, backHeight);
  if (right <= left || bottom <= top) return false;
  partialFrames.push_back({left, top, right - left, bottom - top});
  inPartialFrame = true;
  return true;
}

bool FakeGpuContext::showPicture() {
  if (!keepsPicture()) return false;
  ++shownPictures;
  return true;
}

void FakeGpuContext::dispose() {
  // Draws and counters survive for the test to read; only the resources go, so liveResourceCount()
  // drops to 0.
  disposed = true;
  buffers.clear();
  textures.clear();
  programs.clear();
}

int FakeGpuContext::liveResourceCount() const {
  return static_cast<int>(buffers.size() + textures.size() + programs.size());
}

void FakeGpuSurface::requestContext(std::function<void(std::shared_ptr<GpuContext>)> onCreated,
                                    std::function<void(const GpuError&)> onError) {
  ++requests;
  pending_ = std::make_shared<Pending>(Pending{std::move(onCreated), std::move(onError)});
  if (manualAnswers) return;
  std::weak_ptr<Pending> weak = pending_;
  scheduler_.post([this, weak] {
    // A cancelled, replaced or already answered request has lost its Pending, so the posted task
    // does nothing. The lock is tested first, which also keeps the task from touching this once
    // the surface is gone.
    if (weak.lock() && weak.lock() == pending_) answerRequest();
  });
}

void FakeGpuSurface::cancelRequest() { pending_.reset(); }

int FakeGpuSurface::liveResourceCount() const {
  int count = 0;
  for (const auto& context : contexts) count += context->liveResourceCount();
  return count;
}

std::shared_ptr<FakeGpuContext> FakeGpuSurface::answerRequest() {
  // The request is taken out before any callback runs, so a callback may call requestContext and
  // its new request is not wiped.
  auto pending = std::move(pending_);
  pending_.reset();
  if (!pending) return nullptr;
  // failWith stays set, so later requests fail too until the test clears it.
  if (failWith) {
    if (pending->onError) pending->onError(*failWith);
    return nullptr;
  }
  auto context = std::make_shared<FakeGpuContext>();
  contexts.push_back(context);
  if (pending->onCreated) pending->onCreated(context);
  return context;
}

}  // namespace lumeno::platform::testing
