#pragma once
// SceneRenderer: how every 3D scene draws. It owns the scene's GPU context
// from the request to the dispose, fits a 5:3 view and the 2D layer into the
// window, makes the standard camera, the fixed light and the lit-texture
// program, and draws the scene's objects once per frame.
//
// It knows nothing of the 2D display: the scene class forwards its events
// (shown, window resized, frame tick, leaving) and receives two callbacks,
// onFit (place and stretch the 2D layer) and onContextReady (build the
// objects, register the pointer and frame handlers). The board lessons'
// Scene3D, the stand-alone lessons, the splash and the menu all use it:
//   - board and stand-alone lessons: Content::LitObjects, the defaults;
//   - the splash: cameraTarget (0, 0, 0) and a BeforeDraw step that moves
//     its flying letters;
//   - the menu: Content::ClearOnly (no camera, light, program or objects;
//     no back buffer: nothing is cleared or presented, and the window, which
//     the loop clears to black at the start of every frame it draws, shows
//     black behind the 2D layer).
//
// The view is drawn into the context's own buffers in the frame tick
// (onEnterFrame), and put into the window only when the window draws a frame
// (showInWindow). A frame that would draw exactly what the last one drew is
// not drawn: the context keeps its picture; when only some objects changed,
// only the part of the view where they lie and lay is drawn anew (see
// onEnterFrame). Opaque objects are drawn without blending, and the leading
// backdrops after the opaque blocks, so that the depth test spares shading
// what the blocks cover. The picture is the same, pixel for pixel, as
// drawing the whole list in order with blending.
//
// Lifecycle: show() -> (a later turn) the context arrives: error checking on,
// back faces culled, onResizeEvent(), camera and light, program,
// onContextReady() -> onEnterFrame() every tick, showInWindow() in every
// frame the window draws, onResizeEvent() on every resize -> clearListeners()
// when the scene is left. show() may be called
// again later (or while shown, to build everything afresh).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/GpuContext.h"
#include "platform/Window.h"
#include "render/Camera3D.h"
#include "render/Object3D.h"

namespace lumeno::render {

// Where the 3D view and the 2D layer go in a window.
struct ViewFit {
  double x = 0;       // surface and layer position, window pixels from the left
  double y = 0;       // and from the top
  int width = 0;      // back-buffer size in pixels (0 when the window has no area)
  int height = 0;
  double layerWidth = 0;   // the size the 2D layer's content bounds are stretched to
  double layerHeight = 0;
};

class SceneRenderer {
 public:
  enum class Content {
    LitObjects,  // camera, light, program; each frame draws `objects`
    ClearOnly    // nothing in the view: no back buffer, and frames draw nothing
  };

  // Runs once a frame for every object, with its index in `objects`, before
  // the frame's picture is compared and drawn.
  using BeforeDraw = std::function<void(Object3D& object, std::size_t index)>;

  // The 5:3 fitting for a window of W x H pixels. Wider than 5:3
  // (W * 0.6 > H): the box is int(H * 1.666666) by H, centred across;
  // otherwise W by int(W * 0.6), centred down. The width then becomes
  // int(w * 0.98) with the offsets kept, so 2 % of the box stays empty at its
  // right. The layer is stretched to 0.997 w by 0.97 h.
  static ViewFit fitToWindow(int windowWidth, int windowHeight);

  // The light vector: (0, 0, 1) moved by -0.3 in x, normalised, negated and
  // scaled by 0.7, with 1 in the fourth component: (0.201144, 0, -0.670478, 1).
  static glm::dvec4 makeLight();

  // A picture drawn whole (with one sample) is drawn again in full once the
  // view rests, in this many bands, one a frame; a view that changes once
  // and then rests is drawn in full FramesToRest frames after the change.
  static constexpr int RestBands = 4;
  static constexpr int FramesToRest = 1 + RestBands;

  // The lit-texture program (GLSL ES 3.00; constants in vc[] and fc[]).
  static std::string_view vertexShaderSource();
  static std::string_view fragmentShaderSource();

  // `surface` is the window's GPU surface and `window` the window the view is
  // fitted into; both outlive the renderer.
  SceneRenderer(platform::GpuSurface& surface, const platform::Window& window,
                Content content = Content::LitObjects);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // The camera's target when the context arrives; (0, 2, 0) for the lessons.
  glm::dvec3 cameraTarget{0, 2, 0};

  // Called at every fitting with the new placement (the scene places its 2D
  // layer at (x, y) and stretches it to layerWidth x layerHeight).
  std::function<void(const ViewFit&)> onFit;
  // Called when the context is set up (last step of the context's arrival).
  std::function<void()> onContextReady;
  // Called when the request failed, after the error was logged.
  std::function<void(const platform::GpuError&)> onContextError;

  // The scene was added to the window: places the surface at (0, 0) and asks
  // for a context. Called again while shown, it asks for a new context and
  // leaves the surface where it is; the context held is replaced (and
  // disposed) when the new one arrives.
  void show();
  // Fits the view and the layer to the window's present size; nothing while
  // the scene is not shown. Configures the back buffer (4x antialiasing,
  // depth and stencil) only when a context exists and the content is
  // LitObjects.
  void onResizeEvent();
  // One frame. Nothing without a context, and nothing for ClearOnly.
  // Otherwise `beforeDraw` (when given) runs for each object in list order;
  // nothing more while the window is not drawable. Then, when everything the
  // frame reads is as the last drawn frame had it (the window's size, the
  // surface position, the back-buffer size, the program, the camera's
  // worldToClipMatrix, LightPos, the context's upload count and, object by
  // object, its four buffers, texture, material and ambient colours,
  // modelToWorld and backdrop flag), nothing is drawn: the context keeps
  // its picture (unless it still owes the picture's bands, below). When
  // only objects changed, and only in their colours, texture or modelToWorld, and the rectangle round where they lie now and lay before
  // (the corners of their vertex lists' box, projected) covers at most
  // three quarters of the view, the frame is drawn in that rectangle only,
  // over the kept picture, with the objects that reach into it: the same
  // picture as drawing it whole. (An object's vertex list describes its
  // positions buffer, as every mesh class makes it; an object without one,
  // or with a corner behind the camera, makes the frame be drawn whole.)
  // Else the frame is drawn whole: program, clear to black, each object's
  // texture, constants and streams and one draw, then present. A frame drawn
  // whole goes out with one sample a pixel (Single): about half the work of
  // full samples, its edges not smoothed. The frames that then find the view
  // at rest draw its picture again with full samples, a band of the view
  // each, RestBands from the top down (as partial frames, with the objects
  // that reach into the band), so that no frame costs more than the whole
  // frame with one sample; after them the picture is the very picture of a
  // whole frame drawn with full samples. A change in the meantime starts
  // over (a whole frame) or leaves the bands to go on (a partial frame,
  // drawn with full samples). The drawing order is the list's, except that
  // the backdrops at the head of the list (isBackGroundObject, opaque) are
  // drawn after the opaque objects that follow them, last to first, with the
  // depth test LessOrEqual. Opaque objects (ambient alpha at least 1,
  // material alpha not negative: the shader's alpha is then at least 1) are
  // drawn without blending, the others with source alpha / one minus source
  // alpha, which the context keeps afterwards, as every mesh class sets it.
  void onEnterFrame(const BeforeDraw& beforeDraw = {});
  // Puts the view's kept picture into the window's frame being drawn (the
  // stage's Render step). False, and nothing shown, without a context or a
  // picture kept (ClearOnly keeps none: the window shows black there).
  bool showInWindow();
  // Leaving the scene: a pending request reports nothing, the context is
  // disposed (freeing every buffer, texture and program made with it) and
  // becomes none. Fitting stops until the next show().
  void clearListeners();

  // The pieces of a frame, for scenes that draw in their own order; such a
  // frame is always drawn, and the next onEnterFrame draws too.
  // beginFrame selects the program and clears; false when there is no context.
  bool beginFrame();
  // Draws one object with the per-object constants (needs the program), with
  // the context's blending and depth test as they are.
  void drawObject(const Object3D& object, const glm::dmat4& worldToClip);
  // Presents the back buffer.
  void endFrame();

  // Makes a new standard camera (near 0.1, far 100, aspect 5/3, 10 degrees,
  // at (0, 0, 4) looking at cameraTarget, up (0, 1, 0)): a board built afresh
  // starts from the standard view.
  void makeCamera();
  // Where the last fitting put the 3D view and the 2D layer (all zero before
  // the first). Picking turns pointer positions into view coordinates with it.
  const ViewFit& lastFit() const { return fit_; }

  // The context; null before it arrives and after the scene is left.
  platform::GpuContext* context3D() const { return context_.get(); }
  bool isShown() const { return shown_; }
  bool hasPendingRequest() const { return requestPending_; }
  // Frames of onEnterFrame drawn, and left as the kept picture,
  // since the renderer was made (for tests and benchmarks).
  long drawnFrames() const { return drawnFrames_; }
  // How many times the view's picture changed: a frame drawn whole or in
  // part, or the view gone with its context. Unchanged by a kept frame.
  long pictureChanges() const { return pictureChanges_; }
  long keptFrames() const { return keptFrames_; }
  long partialFrames() const { return partialFrames_; }  // drawn in part (not in drawnFrames)
  long restFrames() const { return restFrames_; }  // bands drawn in full at rest (not in partialFrames)

  // True when `object` comes out opaque whatever lies behind it (see
  // onEnterFrame), so blending it changes nothing.
  static bool isOpaque(const Object3D& object);

  std::optional<Camera3D> camera;       // made when the context arrives
  glm::dvec4 LightPos{0, 0, 0, 1};
  platform::GpuHandle program = 0;
  // Drawn in this order (see onEnterFrame for the backdrops); the backdrop
  // first. The scene fills it in onContextReady.
  std::vector<std::shared_ptr<Object3D>> objects;
  int stageW = 0;   // back-buffer size from the last fitting
  int stageH = 0;

 private:
  // What a frame draws of one object, and of the whole frame: equal inputs
  // draw equal pictures. Buffers and textures are compared by handle (copies
  // may share them) and by the context's upload count.
  struct ObjectInputs {
    platform::GpuHandle positions = 0, texCoords = 0, tris = 0, normals = 0, texture = 0;
    glm::dvec4 material{0}, ambient{0};
    glm::dmat4 modelToWorld{1.0};
    bool backdrop = false;
    bool operator==(const ObjectInputs&) const = default;
  };
  struct ViewInputs {
    const platform::GpuContext* context = nullptr;
    std::uint64_t uploads = 0;
    int windowWidth = 0, windowHeight = 0;
    double surfaceX = 0, surfaceY = 0;
    int backWidth = 0, backHeight = 0;
    platform::GpuHandle program = 0;
    glm::dmat4 worldToClip{1.0};
    glm::dvec4 light{0};
    bool operator==(const ViewInputs&) const = default;
  };
  struct FrameInputs {
    ViewInputs view;
    std::vector<ObjectInputs> objects;
    bool operator==(const FrameInputs&) const = default;
  };
  // A rectangle of the view in pixels from its top-left corner, right and
  // bottom excluded; `known` false when it could not be worked out.
  struct PixelBox {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool known = true;
    bool empty() const { return right <= left || bottom <= top; }
  };

  void onContextCreated(std::shared_ptr<platform::GpuContext> context);
  void contextCreationError(const platform::GpuError& error);
  void readInputs(FrameInputs& inputs) const;
  // Draws the objects in the order described at onEnterFrame; with `area`,
  // only those that reach into it.
  void drawObjects(const glm::dmat4& worldToClip, const PixelBox* area = nullptr);
  // Where `object` shows in the view when drawn with `modelToClip`.
  PixelBox footprint(const Object3D& object, const glm::dmat4& modelToClip) const;
  // Draws the frame in the rectangle round the objects that changed since the
  // last frame, or shows the kept picture when they lie outside the view;
  // Whole when the frame has to be drawn whole instead.
  enum class Outcome { Kept, Partial, Rest, Whole };
  Outcome drawChangedArea();
  // Draws the next band of the resting view in full.
  Outcome drawRestBand();

  platform::GpuSurface& surface_;
  const platform::Window& window_;
  Content content_;
  std::shared_ptr<platform::GpuContext> context_;
  bool shown_ = false;
  bool requestPending_ = false;
  unsigned generation_ = 0;  // answers to older requests are dropped
  ViewFit fit_;
  // The inputs of the last frame drawn by onEnterFrame (valid: its picture is
  // the one the context keeps), and this frame's, swapped after drawing.
  FrameInputs lastFrame_, thisFrame_;
  bool lastFrameValid_ = false;
  // The next band of the view to draw in full at rest; RestBands: none owed.
  int restBand_ = RestBands;
  long drawnFrames_ = 0, keptFrames_ = 0, partialFrames_ = 0, restFrames_ = 0;
  long pictureChanges_ = 0;
};

}  // namespace lumeno::render
