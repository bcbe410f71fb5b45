#pragma once
// BlockFactory: how the lessons make what their boards show, and the GPU
// resources behind it, kept once per context.
//
// - Blocks: a ChamferBox with the registry picture of its name, the three
//   block colours (ambient #010202, selection #FF7171, diffuse #68EAD2),
//   unselected, with its corner box, turned 180 degrees about X so that its
//   picture faces the camera.
// - The lesson backdrop: the plane "bg" behind every lesson board.
// - Textures: one per picture and letter style per context, shared by every
//   block that shows that picture (and by their copies); a style switch only
//   rebinds. Mesh buffers: one set per mesh and size per context.
//
// The factory serves the scene's current context: attach() it when a context
// arrives; a different context forgets everything made in the old one (the
// old context's dispose freed it). Building a board again, or switching the
// style back and forth, therefore makes no new GPU resources.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "content/TextureAssets.h"
#include "platform/GpuContext.h"
#include "platform/ImageDecoder.h"
#include "platform/Picture.h"
#include "render/MeshCache.h"
#include "render/Object3D.h"

namespace lumeno::board {

// The two letter styles of the blocks' pictures: block letters ("Alef") and
// script letters ("Alef2").
enum class LetterStyle { Block, Script };

// The registry name of a block picture in a style: `name` or `name` + "2".
std::string styledName(const std::string& name, LetterStyle style);

class BlockFactory {
 public:
  // The block colours, 0xRRGGBB.
  static constexpr std::uint32_t AmbientColour = 0x010202;    // 66050
  static constexpr std::uint32_t SelectionColour = 0xFF7171;  // 16740721
  static constexpr std::uint32_t DiffuseColour = 0x68EAD2;    // 6875858

  // Pictures come from the built-in texture registry, decoded through
  // `decoder` (which outlives the factory).
  explicit BlockFactory(platform::ImageDecoder& decoder);
  // A factory over a registry of the caller's (tests).
  explicit BlockFactory(TextureAssets registry);

  // Serve `context` from now on (nullptr: none). Another context than before
  // forgets the textures and buffers of the old one.
  void attach(platform::GpuContext* context);
  platform::GpuContext* context() const { return context_; }

  // The texture of the registry picture `name` in `style`, made on first use
  // in this context; 0 (and one log line) when the registry has no such
  // picture or there is no context.
  platform::GpuHandle texture(const std::string& name, LetterStyle style = LetterStyle::Block);
  // The texture of `picture` under the caller's `key` (word pictures), made
  // on first use in this context; 0 without a context or an empty picture.
  platform::GpuHandle texture(const std::string& key, const platform::Picture& picture);

  // A lesson block named `name` showing the registry picture of that name in
  // `style`, at `position`, with the base scales `scales` and mesh size `size`.
  std::shared_ptr<render::Object3D> block(const std::string& name, const glm::dvec3& position, double size,
                                          const glm::dvec3& scales = glm::dvec3(1),
                                          LetterStyle style = LetterStyle::Block);
  // The same block showing the texture `texture` (a copy shows its source's;
  // a word block its word picture).
  std::shared_ptr<render::Object3D> blockWithTexture(const std::string& name, platform::GpuHandle texture,
                                                     const glm::dvec3& position, double size,
                                                     const glm::dvec3& scales = glm::dvec3(1));
  // A plain ChamferBox showing the registry picture `picture`, with the
  // default colours, not turned (the table of the alphabet lesson).
  std::shared_ptr<render::Object3D> box(const std::string& picture, const glm::dvec3& position, double size,
                                        const glm::dvec3& scales);

  // The lesson backdrop: a Plane showing "bg" at (0, 16.8, -30), scales
  // (1.7, 1, 1), size 6.1, its matrix the placement times a turn of 25
  // degrees about X (+Y towards +Z) times a half turn about Y; named
  // "BackGround", the backdrop of the board, never picked.
  std::shared_ptr<render::Object3D> backdrop();

  // Gives every object from index `first` on the texture of its Name in
  // `style`; an object whose Name has no picture keeps its texture.
  void restyle(const std::vector<std::shared_ptr<render::Object3D>>& objects, std::size_t first, LetterStyle style);

  // The block colours on `block`, then unselected.
  static void colourAsBlock(render::Object3D& block);

  // Textures made in the current context so far.
  int textureCount() const { return static_cast<int>(textures_.size()); }
  render::MeshCache& meshes() { return meshes_; }
  TextureAssets& registry() { return registry_; }
  // Lets go of the decoded pictures (the scene is left); the GPU side goes
  // with the context.
  void releasePictures() { registry_.release(); }

 private:
  TextureAssets registry_;
  platform::GpuContext* context_ = nullptr;
  render::MeshCache meshes_;
  std::map<std::string, platform::GpuHandle, std::less<>> textures_;
};

}  // namespace lumeno::board
