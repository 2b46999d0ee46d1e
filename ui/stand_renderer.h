#pragma once
// A stand of seat rows: the front edge along the object's x axis at the
// origin, facing forward (z) toward the field, rising row by row backward,
// with a back wall and, when asked, a roof on columns.
//
// The seats show the material's main texture laid over `seatColor` (a
// picture of `pictureSeats` seats by `pictureRows` rows, premultiplied,
// repeated over the stand, whose clear parts show the seats), or coloured
// specks of spectators at `crowdDensity` when it has none. A material of the
// renderer's own is made a decal one; a shared material file should say
// "surface": "decal".
#include <memory>

#include "platform/render/renderer.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace football {

class StandRenderer : public engine::Renderer {
 public:
  float length = 100.0f;
  int rows = 14;
  float rowDepth = 0.85f;
  float rowHeight = 0.42f;
  float frontHeight = 1.1f;  // wall under the first row
  engine::Vec4 seatColor{0.16f, 0.30f, 0.62f, 1.0f};
  engine::Vec4 wallColor{0.55f, 0.56f, 0.58f, 1.0f};
  float crowdDensity = 0.75f;
  int pictureSeats = 32;
  int pictureRows = 8;
  bool roof = true;

  StandRenderer() { castShadows = false; }
  void Collect(engine::DrawList& out, const engine::RenderView& view) override;
  static void Reflect(engine::TypeBuilder<StandRenderer>& b);

 private:
  void Build(bool picture);
  std::shared_ptr<engine::Mesh> mesh_;
  std::shared_ptr<engine::Texture> specks_;  // the picture made when the material had none
  std::vector<float> builtFrom_;
};

}  // namespace football
