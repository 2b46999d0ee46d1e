#pragma once
// Sources of the renderer's programs (GLSL ES 3.00) and the layout they and
// the renderer agree on.
namespace engine::gl::shaders {

// Vertex attributes: the mesh's, then the per-instance ones.
enum Attribute : unsigned {
  kPosition = 0,
  kNormal = 1,
  kUv = 2,
  kColor = 3,
  kBones = 4,
  kWeights = 5,
  kSlot = 6,
  kModel = 7,  // four columns: 7..10
  kInstanceColor = 11,
  kInstanceRow = 12,  // row of the instance data texture, or -1
};

// A row of the instance data texture (RGBA32F texels): the palette's
// colours, its texture shifts, then three texels (rows of a 3 x 4 matrix)
// per skin bone.
constexpr int kRowTexels = 128;
constexpr int kPaletteColors = 0;
constexpr int kPaletteShifts = 16;
constexpr int kSkinStart = 32;
constexpr int kMaxBones = (kRowTexels - kSkinStart) / 3;

// Surface kinds (uSurface), as the material's.
enum Surface : int { kOpaque = 0, kCutout = 1, kDithered = 2, kDecal = 3 };

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;

}  // namespace engine::gl::shaders
