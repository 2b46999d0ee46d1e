#include <cmath>
#include <string>

#include "platform/render/figure_renderer.h"
#include "platform/render/gl/collectors.h"

namespace engine::gl {
namespace {

// Two-tone limb: `split` of the way from a to b in the first colour.
void TwoTone(DrawList& out, const Vec3& a, const Vec3& b, float split, float r1, const Vec4& c1, float r2,
             const Vec4& c2) {
  Vec3 m = a + (b - a) * split;
  out.push_back(Limb(a, m, r1, c1));
  out.push_back(Limb(m, b, r2, c2));
}

void ShirtNumber(const FigureRenderer& f, const FigureJoints& j, DrawList& out, CollectContext& ctx) {
  if (f.number <= 0 || !ctx.digits.ready()) return;
  const std::string text = std::to_string(f.number % 100);
  const float s = j.scale;
  const float digitHeight = 0.2f * s;
  float total = 0.0f;
  for (char c : text) total += ctx.digits.digit(c - '0').advance;
  // Centred on the back, a little above the middle of the torso; the quad
  // faces backward, so seen from behind the figure's right is screen right.
  const Quat back = j.torsoRot * math::AngleAxis(180.0f, math::kUp);
  const Vec3 centre = j.pelvis + j.torsoRot * Vec3(0.0f, FigureDims::kSpine * 0.62f * s, -0.118f * s);
  float pen = -total * 0.5f;
  for (char c : text) {
    const Glyph& g = ctx.digits.digit(c - '0');
    // Pen runs along the figure's +x, which is the quad's -x.
    float cx = pen + g.xOffset + g.width * 0.5f;
    float cy = g.yOffset + g.height * 0.5f - 0.5f;
    DrawItem it;
    it.mesh = MeshId::Quad;
    it.model = Trs(centre + j.torsoRot * Vec3(cx * digitHeight, cy * digitHeight, 0.0f), back,
                   Vec3(g.width * digitHeight, g.height * digitHeight, 1.0f));
    it.pattern = shaders::kPatternGlyph;
    it.texture = ctx.digits.texture();
    // Mirrored in u (the quad is turned round), bottom of the quad at the glyph's bottom row.
    it.params = Vec4(g.u1, g.v1, g.u0, g.v0);
    it.color = f.numberColor;
    it.castShadow = false;
    out.push_back(it);
    pen += g.advance;
  }
}

}  // namespace

void CollectFigure(FigureRenderer& f, DrawList& out, CollectContext& ctx) {
  const FigureJoints& j = f.UpdatePose(ctx.dt);
  const float s = j.scale;
  const std::size_t first = out.size();

  // Torso and hips.
  Vec3 waist = j.pelvis + j.torsoRot * Vec3(0.0f, 0.12f * s, 0.0f);
  Vec3 chest = j.chest - j.torsoRot * Vec3(0.0f, 0.07f * s, 0.0f);
  out.push_back(Ellipsoid(waist, chest, j.torsoRot, Vec3(0.175f, 0.12f, 0.11f) * s, f.shirtColor));
  out.push_back(Ellipsoid(j.pelvis, j.pelvis, j.pelvisRot, Vec3(0.165f, 0.13f, 0.11f) * s, f.shortsColor));
  // Neck, head, hair.
  out.push_back(Limb(j.chest, j.neck + j.torsoRot * Vec3(0.0f, 0.03f * s, 0.0f), 0.05f * s, f.skinColor));
  out.push_back(Limb(j.head, j.head, FigureDims::kHeadRadius * s, f.skinColor));
  Vec3 hair = j.head + j.headRot * Vec3(0.0f, 0.025f * s, -0.016f * s);
  out.push_back(Ellipsoid(hair, hair, j.headRot, Vec3(0.119f, 0.102f, 0.119f) * s, f.hairColor));
  // Arms: sleeves, bare forearms, hands.
  for (int i = 0; i < 2; ++i) {
    TwoTone(out, j.shoulder[i], j.elbow[i], 0.5f, 0.056f * s, f.shirtColor, 0.045f * s, f.skinColor);
    out.push_back(Limb(j.elbow[i], j.hand[i], 0.039f * s, f.skinColor));
    out.push_back(Limb(j.hand[i], j.hand[i], 0.046f * s, f.skinColor));
  }
  // Legs: shorts over the thighs, bare knees, socks, boots.
  for (int i = 0; i < 2; ++i) {
    TwoTone(out, j.hip[i], j.knee[i], 0.55f, 0.082f * s, f.shortsColor, 0.064f * s, f.skinColor);
    TwoTone(out, j.knee[i], j.ankle[i], 0.22f, 0.058f * s, f.skinColor, 0.056f * s, f.socksColor);
    DrawItem boot;
    boot.mesh = MeshId::Box;
    boot.model = Trs(j.ankle[i] + j.footRot[i] * Vec3(0.0f, -0.025f * s, 0.055f * s), j.footRot[i],
                     Vec3(0.095f, 0.075f, 0.25f) * s);
    boot.color = f.bootsColor;
    out.push_back(boot);
  }
  for (std::size_t k = first; k < out.size(); ++k) out[k].castShadow = f.castShadows;
  ShirtNumber(f, j, out, ctx);
}

}  // namespace engine::gl
