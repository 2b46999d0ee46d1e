#pragma once
// One frame's drawing, as renderers hand it over: meshes with a material,
// a placement and what varies per drawing (a tint, a palette of slot
// colours and texture shifts, a skin of bone matrices). The renderer draws
// equal meshes with equal materials in one instanced call, and merges what
// is marked static (the venue) into one mesh per material.
#include <array>
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/core/math.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace engine {

// Per-drawing values a mesh's vertex slots pick (see mesh.h).
struct Palette {
  static constexpr int kSlots = 16;
  std::array<Vec4, kSlots> colors;  // multiplies the vertex colour; alpha 0 hides the slot
  std::array<Vec2, kSlots> uvShift{};

  Palette() { colors.fill(Vec4(1.0f)); }
};

struct DrawItem {
  std::shared_ptr<const Mesh> mesh;
  std::shared_ptr<const Material> material;  // null: plain white, lit
  glm::mat4 model{1.0f};
  Vec4 color{1.0f};  // multiplies the material's and the vertices' colours
  bool castShadows = true;
  // Never moves or changes while the scene plays: merged with the other
  // static items of its material.
  bool isStatic = false;
  // Optional, owned by the renderer that made the item and valid until the
  // frame is drawn: slot values, and for skinned meshes one matrix per
  // bone (mesh space at rest to mesh space posed).
  const Palette* palette = nullptr;
  const std::vector<glm::mat4>* skin = nullptr;
};

// Where the frame is seen from, for renderers that care.
struct RenderView {
  Vec3 cameraPosition{0.0f};
  float dt = 0.0f;  // seconds since the last frame drawn
};

using DrawList = std::vector<DrawItem>;

glm::mat4 TrsMatrix(const Vec3& position, const Quat& rotation, const Vec3& scale);

}  // namespace engine
