/*
 * Draws the pitch as one flat mesh, with a grass picture and a line mask laid over it. Collect
 * lists the current fields, calls Build when they differ from those of the last build, then adds a
 * draw item that shares the mesh and material and sits at the object's place. Build makes the
 * plane, the two-stripe grass from the noise functions and the mask from BuildPitchLineMask, and
 * works out how both pictures map onto the plane.
 */
#include "ui/pitch_renderer.h"

#include <cmath>

#include "platform/assets/reflect.h"
#include "platform/core/gameobject.h"
#include "platform/render/mesh_builder.h"
#include "ui/pitch_markings.h"

namespace football {

namespace {

using engine::Vec4;

// A small fixed scatter, so the grass looks the same on every run.
float Noise(int x, int y) {
  // The hash relies on unsigned arithmetic, which wraps on overflow by definition; a signed
  // product here would be undefined. The low 16 bits of the result give a value from 0 to 1, both
  // included.
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Value noise that tiles every `period` texels, smooth between its lattice points.
float Smooth(int x, int y, int period, int seed) {
  // Lattice indices wrap after 256 / period cells, so the last column blends into the first: with
  // period 8 and x = 255, i is 31 and i + 1 wraps to 0. The period has to divide 256 for the edges
  // to meet. The seed moves to another part of the noise, so that layers differ.
  const int cells = std::max(1, 256 / period);
  auto at = [&](int i, int j) { return Noise((i % cells + cells) % cells + seed * 131, (j % cells + cells) % cells); };
  const float fx = static_cast<float>(x) / static_cast<float>(period),
              fy = static_cast<float>(y) / static_cast<float>(period);
  const int i = static_cast<int>(std::floor(fx)), j = static_cast<int>(std::floor(fy));
  float u = fx - static_cast<float>(i), v = fy - static_cast<float>(j);
  // Flattens the slope at the lattice points, so that cell borders don't show as creases: 0.875
  // becomes about 0.957.
  u = u * u * (3.0f - 2.0f * u);
  v = v * v * (3.0f - 2.0f * v);
  return (at(i, j) * (1.0f - u) + at(i + 1, j) * u) * (1.0f - v) +
         (at(i, j + 1) * (1.0f - u) + at(i + 1, j + 1) * u) * v;
}

// Two stripes (light, then dark) of grass with a little unevenness: blades,
// tufts and larger patches, tiling seamlessly.
engine::Pixels Grass(const Vec4& light, const Vec4& dark) {
  constexpr int kSide = 256;
  engine::Pixels p{kSide, kSide, 4, {}};
  p.pixels.resize(kSide * kSide * 4);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      // Rows top first: the upper half is the second stripe along the length.
      const Vec4& c = y < kSide / 2 ? dark : light;
      // The factor runs from 0.94 to 1.065, about 1 on average, so the grass keeps its given
      // colour; Byte cuts off what passes full brightness.
      float grain = 0.94f + Noise(x, y) * 0.035f + Smooth(x, y, 8, 1) * 0.04f + Smooth(x, y, 64, 2) * 0.05f;
      std::uint8_t* px = &p.pixels[static_cast<std::size_t>(y * kSide + x) * 4];
      for (int k = 0; k < 3; ++k) px[k] = Byte(c[k] * grain);
      px[3] = 255;
    }
  return p;
}

}  // namespace

void PitchRenderer::Build() {
  // The whole plane, margin on both sides: 80 by 117 with the default measures. The mappings below
  // are fractions of these two lengths.
  const float total[2] = {width + 2.0f * margin, length + 2.0f * margin};
  mesh_ = std::make_shared<engine::Mesh>();
  engine::MeshBuilder(*mesh_).Plane(engine::Vec2(total[0], total[1]));
  mesh_->Changed();

  material_ = std::make_shared<engine::Material>();
  material_->SetTexture(engine::Material::kMainTexture,
                        std::make_shared<engine::Texture>("pitch grass", Grass(grassColor, grassColorAlt)));
  // Two stripes a picture, the first starting at the goal line.
  const float stripe = length / static_cast<float>(std::max(1, stripes));
  // A picture spans two stripes, 11.67 m by default, so it repeats 80 / 11.67 = 6.86 times across
  // and 117 / 11.67 = 10.03 times along. The last tiling term takes back the repeats that fall in
  // the margin, 10.03 * 6 / 117 = 0.51.
  const float across = total[0] / (2.0f * stripe), along = total[1] / (2.0f * stripe);
  material_->tiling = Vec4(across, along, 0.0f, -along * margin / total[1]);

  PitchLineMask mask = BuildPitchLineMask(*this);
  engine::Pixels lines{mask.width, mask.height, 1, {}};
  lines.pixels.resize(mask.coverage.size());
  // The mask's rows run along +z; a picture's rows top first, so flipped.
  for (int j = 0; j < mask.height; ++j)
    std::copy_n(&mask.coverage[static_cast<std::size_t>(j) * mask.width], mask.width,
                &lines.pixels[static_cast<std::size_t>(mask.height - 1 - j) * mask.width]);
  material_->SetTexture(
      engine::Material::kMaskTexture,
      std::make_shared<engine::Texture>("pitch lines", std::move(lines), engine::Sampling{false, true}));
  // The alpha is 1 whatever lineColor holds in its own.
  material_->maskColor = Vec4(engine::Vec3(lineColor) * 0.95f, 1.0f);
  // The mask's corner and size as fractions of the plane: by default the corner is at 0.072 and
  // 0.049, the size 0.856 by 0.902.
  material_->maskRect = Vec4((mask.minX + total[0] * 0.5f) / total[0], (mask.minZ + total[1] * 0.5f) / total[1],
                             mask.sizeX / total[0], mask.sizeZ / total[1]);
}

void PitchRenderer::Collect(engine::DrawList& out, const engine::RenderView&) {
  std::vector<float> fields = {length,
                               width,
                               margin,
                               lineWidth,
                               centreCircleRadius,
                               penaltyAreaDepth,
                               penaltyAreaWidth,
                               goalAreaDepth,
                               goalAreaWidth,
                               penaltySpotDistance,
                               cornerArcRadius,
                               static_cast<float>(stripes)};
  for (const Vec4* c : {&grassColor, &grassColorAlt, &lineColor}) fields.insert(fields.end(), &(*c)[0], &(*c)[0] + 4);
  // Building fills two large pictures, so it is done on the first call and then only when a listed
  // value has changed. The values are recorded after Build returns, so a build that throws is not
  // taken for a finished one.
  if (!mesh_ || fields != builtFrom_) {
    Build();
    builtFrom_ = fields;
  }
  const engine::Transform& t = transform();
  engine::DrawItem it;
  it.mesh = mesh_;
  it.material = material_;
  // The object's scale is left out on purpose of size: the plane is already built in the pitch's
  // own measures.
  it.model = engine::TrsMatrix(t.position(), t.rotation(), engine::Vec3(1.0f));
  it.castShadows = false;
  it.isStatic = true;
  out.push_back(std::move(it));
}

void PitchRenderer::Reflect(engine::TypeBuilder<PitchRenderer>& b) {
  b.Base<engine::Renderer>()
      .Field("length", &PitchDims::length)
      .Field("width", &PitchDims::width)
      .Field("margin", &PitchRenderer::margin)
      .Field("grassColor", &PitchRenderer::grassColor)
      .Field("grassColorAlt", &PitchRenderer::grassColorAlt)
      .Field("stripes", &PitchRenderer::stripes)
      .Field("lineColor", &PitchRenderer::lineColor)
      .Field("lineWidth", &PitchDims::lineWidth)
      .Field("centreCircleRadius", &PitchDims::centreCircleRadius)
      .Field("penaltyAreaDepth", &PitchDims::penaltyAreaDepth)
      .Field("penaltyAreaWidth", &PitchDims::penaltyAreaWidth)
      .Field("goalAreaDepth", &PitchDims::goalAreaDepth)
      .Field("goalAreaWidth", &PitchDims::goalAreaWidth)
      .Field("penaltySpotDistance", &PitchDims::penaltySpotDistance)
      .Field("cornerArcRadius", &PitchDims::cornerArcRadius);
}

}  // namespace football
