#pragma once
// Turning each kind of renderer into draw items.
#include <vector>

#include "platform/render/gl/digit_atlas.h"
#include "platform/render/gl/draw_list.h"
#include "platform/render/gl/texture_cache.h"
#include "platform/render/pitch_markings.h"

namespace engine {
class MeshRenderer;
class PitchRenderer;
class GoalRenderer;
class StandRenderer;
class FigureRenderer;
class Renderer;
}  // namespace engine

namespace engine::gl {

// Line masks of the pitches drawn so far, by their sizes.
class PitchMaskCache {
 public:
  struct Entry {
    PitchDims dims;
    GLuint texture = 0;
    Vec4 rect{0.0f};  // minX, minZ, sizeX, sizeZ
  };
  ~PitchMaskCache();
  const Entry& Get(const PitchDims& dims);

 private:
  std::vector<Entry> entries_;
};

struct CollectContext {
  TextureCache& textures;
  DigitAtlas& digits;
  PitchMaskCache& pitchMasks;
  float dt = 0.0f;
};

// The texture a renderer's material (or its own picture) shows, or 0.
GLuint MaterialTexture(Renderer& r, CollectContext& ctx);

void CollectMesh(MeshRenderer& r, DrawList& out, CollectContext& ctx);
void CollectPitch(PitchRenderer& r, DrawList& out, CollectContext& ctx);
void CollectGoal(GoalRenderer& r, DrawList& out, CollectContext& ctx);
void CollectStand(StandRenderer& r, DrawList& out, CollectContext& ctx);
void CollectFigure(FigureRenderer& r, DrawList& out, CollectContext& ctx);

}  // namespace engine::gl
