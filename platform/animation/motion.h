#pragma once
// What a state plays: one clip, or a blend tree of clips weighted by
// parameters. A 1D blend spreads its weight between the two children whose
// thresholds bracket the parameter; a 2D blend weighs a grid of children
// bilinearly by two parameters. Thresholds are written, or computed from
// what the clips do to the body (their forward speed, turn rate...) over a
// scale, so that a blend by "Speed" of clips at 1.5 and 6 m/s with scale 6
// moves the body at Speed x 6 m/s. Every clip of a state plays in step (one
// shared normalized time; the state lasts the weighted mean of their lengths).
#include <memory>
#include <vector>

#include "platform/animation/animation_clip.h"

namespace engine {

struct MotionLeaf {
  std::shared_ptr<const AnimationClip> clip;
  bool mirror = false;
};

struct MotionNode {
  enum class Kind { Clip, Blend1D, Blend2D };
  Kind kind = Kind::Clip;
  int leaf = -1;  // clips: index into the motion's leaves
  // Blends: the parameters (y for 2D only) and the children (node indices).
  int parameterX = -1, parameterY = -1;
  std::vector<int> children;
  float damp = 0.0f;           // seconds over which the blend follows its parameters
  bool sampleOnEnter = false;  // parameters taken once, as the state is entered
  float maxRadius = 0.0f;      // 2D: the parameters' point kept within this length
  // 1D: the children's thresholds, increasing, in the children's order.
  // 2D: the grid's sorted coordinates and the child at each (x + y * width).
  std::vector<float> gridX, gridY;
  std::vector<int> gridChild;
};

class Motion {
 public:
  std::vector<MotionNode> nodes;  // the root first
  std::vector<MotionLeaf> leaves;

  bool empty() const { return leaves.empty(); }
  bool movesRoot() const;
  // Each blend node's parameter point as the state is entered.
  void InitialInputs(const std::vector<float>& parameters, std::vector<Vec2>& inputs) const;
  // Moves the inputs toward the parameters over `dt` (damped nodes ease,
  // nodes sampled on entering keep theirs); false when none changed.
  bool UpdateInputs(const std::vector<float>& parameters, float dt, std::vector<Vec2>& inputs) const;
  // Each leaf's weight (they sum to 1) for these inputs.
  void Weights(const std::vector<Vec2>& inputs, std::vector<float>& weights) const;
  // The leaf of greatest weight (the first among equals); -1 when empty.
  static int Dominant(const std::vector<float>& weights);

 private:
  void Spread(int node, float w, const std::vector<Vec2>& inputs, std::vector<float>& weights) const;
};

}  // namespace engine
