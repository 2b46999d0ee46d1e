#pragma once
// An articulated human figure standing at its object (feet at the origin,
// facing forward): head, torso, arms and legs in shirt, shorts, socks and
// boots, with a number on the back. It is posed each drawn frame from the
// installed pose reader, else from the animator and biped IK of its object
// (animation states, look and reach targets), else it runs from its object's
// own motion.
#include "platform/render/figure_pose.h"
#include "platform/render/figure_skeleton.h"
#include "platform/render/renderer.h"

namespace engine {

template <class T>
class TypeBuilder;

class FigureRenderer : public Renderer {
 public:
  float height = 1.8f;
  Vec4 shirtColor{0.85f, 0.12f, 0.12f, 1.0f};
  Vec4 shortsColor{0.95f, 0.95f, 0.95f, 1.0f};
  Vec4 socksColor{0.85f, 0.12f, 0.12f, 1.0f};
  Vec4 skinColor{0.87f, 0.68f, 0.54f, 1.0f};
  Vec4 hairColor{0.20f, 0.13f, 0.08f, 1.0f};
  Vec4 bootsColor{0.08f, 0.08f, 0.08f, 1.0f};
  Vec4 numberColor{1.0f, 1.0f, 1.0f, 1.0f};
  int number = 0;  // 0: no number

  // Poses the figure for a frame `dt` seconds after the last one and places
  // its joints in the world.
  const FigureJoints& UpdatePose(float dt);
  const FigureJoints& joints() const { return joints_; }
  const FigurePoseInput& poseInput() const { return input_; }

  static void Reflect(TypeBuilder<FigureRenderer>& b);

 private:
  void PoseFromMotion(float dt);

  FigurePoseInput input_;
  FigureJoints joints_;
  // Own motion, for figures without a pose reader.
  bool tracked_ = false;
  Vec3 lastPosition_{0.0f};
  float speed_ = 0.0f;
  float phase_ = 0.0f;
  // Cross-fade between poses of different states.
  int kind_ = -1;
  float fade_ = 1.0f;
  FigurePose from_;
  FigurePose shown_;
};

}  // namespace engine
