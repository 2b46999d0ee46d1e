#pragma once
// A goal standing on its object's ground plane: the middle of the goal line
// between the posts at the origin, the mouth facing the object's forward,
// the net reaching back along -z. Posts and crossbar in `postColor`, thin
// supports at the back, and a net of holes `netMesh` wide that thins out
// evenly far away, and to `netFromBehind` of itself when the camera stands
// behind the goal.
#include <memory>

#include "platform/render/renderer.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace football {

class GoalRenderer : public engine::Renderer {
 public:
  float width = 7.32f;   // between the inner sides of the posts
  float height = 2.44f;  // up to the underside of the crossbar
  float depth = 2.0f;    // of the net at the ground
  float postRadius = 0.06f;
  engine::Vec4 postColor{0.97f, 0.97f, 0.97f, 1.0f};
  engine::Vec4 netColor{0.82f, 0.82f, 0.85f, 1.0f};
  float netMesh = 0.12f;  // size of a net hole
  // How much of the net is drawn when the camera stands behind it (0 to 1).
  float netFromBehind = 0.08f;

  // Whether a camera at `cameraPosition` looks through the back of the net.
  bool SeenFromBehind(const engine::Vec3& cameraPosition) const;

  void Collect(engine::DrawList& out, const engine::RenderView& view) override;
  static void Reflect(engine::TypeBuilder<GoalRenderer>& b);

 private:
  void Build();
  std::shared_ptr<engine::Mesh> frame_, net_;
  std::vector<float> builtFrom_;
};

}  // namespace football
