#pragma once
// Sources of the renderer's programs (GLSL ES 3.00).
namespace engine::gl::shaders {

// Surface patterns the lit program draws (uPattern).
enum Pattern : int {
  kPatternNone = 0,
  kPatternPanels = 1,   // football panels from the object-space normal
  kPatternChecker = 2,  // squares of uParams.x metres in object space
  kPatternGrass = 3,    // mowing stripes and the line mask
  kPatternNet = 4,      // strands every uParams.z metres over a uv of uParams.xy metres
  kPatternCrowd = 5,    // spectators in cells of uParams.xy metres, density uParams.z
  kPatternGlyph = 6,    // a glyph of the R8 atlas in uTexture, uv rect uParams
};

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;

}  // namespace engine::gl::shaders
