#pragma once
// The grass of the pitch with its white lines, lying on its object's ground
// plane: the length along the object's forward (z), the width along its
// right (x), the centre spot at the object's origin, `margin` of grass
// around the lines. Mowing stripes run across the length, light and dark in
// turn from the goal line; the lines are a coverage mask laid over the grass.
#include <memory>

#include "platform/render/renderer.h"
#include "ui/pitch_markings.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace football {

// The pitch's measures (length, width and the markings) are its PitchDims.
class PitchRenderer : public engine::Renderer, public PitchDims {
 public:
  float margin = 6.0f;
  engine::Vec4 grassColor{0.23f, 0.52f, 0.20f, 1.0f};
  engine::Vec4 grassColorAlt{0.27f, 0.58f, 0.23f, 1.0f};  // mowing stripes
  int stripes = 18;                                       // across the length, inside the lines
  engine::Vec4 lineColor{0.95f, 0.95f, 0.95f, 1.0f};

  PitchRenderer() { castShadows = false; }
  void Collect(engine::DrawList& out, const engine::RenderView& view) override;
  static void Reflect(engine::TypeBuilder<PitchRenderer>& b);

 private:
  void Build();
  std::shared_ptr<engine::Mesh> mesh_;
  std::shared_ptr<engine::Material> material_;
  std::vector<float> builtFrom_;  // the fields the grass was made from
};

}  // namespace football
