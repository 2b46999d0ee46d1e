/*
 * Turns animator parameters into one weight per leaf clip, in two stages. Each node has an input
 * point in a vector that the caller holds: InitialInputs sizes and fills it, and UpdateInputs then
 * moves it toward the parameters. Weights sends a weight of 1 down the tree from node 0, and
 * Spread splits it at each blend. InitialInputs has to run first, because the later steps index
 * the inputs by node without resizing them.
 */
#include "platform/animation/motion.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The cell of `v` in sorted `axis` and the share toward its upper end.
void Bracket(const std::vector<float>& axis, float v, std::size_t& i, float& f) {
  // Values beyond either end clamp to it. On the axis 0, 2, 6 a value of 3 gives i = 1 and f =
  // 0.25, and 9 gives i = 1 and f = 1, so i + 1 stays a valid index whenever the axis has two
  // entries or more.
  if (axis.size() < 2 || v <= axis.front()) {
    i = 0;
    f = 0.0f;
    return;
  }
  if (v >= axis.back()) {
    i = axis.size() - 2;
    f = 1.0f;
    return;
  }
  i = static_cast<std::size_t>(std::upper_bound(axis.begin(), axis.end(), v) - axis.begin()) - 1;
  f = (v - axis[i]) / (axis[i + 1] - axis[i]);
}

// An axis without a parameter (index -1) reads as 0.
Vec2 Point(const MotionNode& n, const std::vector<float>& p) {
  return {n.parameterX >= 0 ? p[static_cast<std::size_t>(n.parameterX)] : 0.0f,
          n.parameterY >= 0 ? p[static_cast<std::size_t>(n.parameterY)] : 0.0f};
}

}  // namespace

bool Motion::movesRoot() const {
  for (const auto& l : leaves)
    if (l.clip->movesRoot()) return true;
  return false;
}

void Motion::InitialInputs(const std::vector<float>& parameters, std::vector<Vec2>& inputs) const {
  inputs.resize(nodes.size());
  for (std::size_t i = 0; i < nodes.size(); ++i) inputs[i] = Point(nodes[i], parameters);
}

bool Motion::UpdateInputs(const std::vector<float>& parameters, float dt, std::vector<Vec2>& inputs) const {
  bool changed = false;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const MotionNode& n = nodes[i];
    if (n.kind == MotionNode::Kind::Clip || n.sampleOnEnter) continue;
    const Vec2 target = Point(n, parameters);
    // The snap below makes this exact comparison succeed in the end, so a settled blend reports no
    // change.
    if (target == inputs[i]) continue;
    if (n.damp > 0.0f && dt > 0.0f) {
      // Exponential easing toward a fixed target does not depend on how the time is cut into
      // steps. With damp 0.2, a step of 0.1 s covers 1 - e^-0.5 of the gap, about 39 %.
      inputs[i] += (target - inputs[i]) * (1.0f - std::exp(-dt / n.damp));
      // Arrived for all that shows: the far side of the blend stops playing.
      if (glm::length(target - inputs[i]) < 1e-3f) inputs[i] = target;
    } else {
      inputs[i] = target;
    }
    changed = true;
  }
  return changed;
}

void Motion::Weights(const std::vector<Vec2>& inputs, std::vector<float>& weights) const {
  weights.assign(leaves.size(), 0.0f);
  if (!nodes.empty()) Spread(0, 1.0f, inputs, weights);
}

void Motion::Spread(int node, float w, const std::vector<Vec2>& inputs, std::vector<float>& weights) const {
  const MotionNode& n = nodes[static_cast<std::size_t>(node)];
  // A share of 0 ends the descent, so the clips below keep the 0 that Weights assigned.
  if (w <= 0.0f) return;
  switch (n.kind) {
    case MotionNode::Kind::Clip: weights[static_cast<std::size_t>(n.leaf)] += w; return;
    case MotionNode::Kind::Blend1D: {
      // A lone child has no upper neighbour, so children[i + 1] below would be out of range.
      if (n.children.size() == 1) {
        Spread(n.children[0], w, inputs, weights);
        return;
      }
      std::size_t i;
      float f;
      Bracket(n.gridX, inputs[static_cast<std::size_t>(node)].x, i, f);
      Spread(n.children[i], w * (1.0f - f), inputs, weights);
      Spread(n.children[i + 1], w * f, inputs, weights);
      return;
    }
    case MotionNode::Kind::Blend2D: {
      Vec2 p = inputs[static_cast<std::size_t>(node)];
      float len = glm::length(p);
      // Scaling the whole vector keeps its direction: with maxRadius 1, (3, 4) becomes (0.6, 0.8).
      // A radius of 0 means no limit.
      if (n.maxRadius > 0.0f && len > n.maxRadius) p *= n.maxRadius / len;
      std::size_t ix, iy;
      float fx, fy;
      Bracket(n.gridX, p.x, ix, fx);
      Bracket(n.gridY, p.y, iy, fy);
      const std::size_t wx = n.gridX.size();
      auto at = [&](std::size_t x, std::size_t y) {
        return n.gridChild[std::min(x, wx - 1) + std::min(y, n.gridY.size() - 1) * wx];
      };
      // The four shares are products of the two axis shares and sum to w. For w = 1, fx = 0.25 and
      // fy = 0.5 they are 0.375, 0.125, 0.375 and 0.125. An axis with a single line has share 0,
      // so the corners skipped for it would carry nothing.
      Spread(at(ix, iy), w * (1.0f - fx) * (1.0f - fy), inputs, weights);
      if (wx > 1) Spread(at(ix + 1, iy), w * fx * (1.0f - fy), inputs, weights);
      if (n.gridY.size() > 1) {
        Spread(at(ix, iy + 1), w * (1.0f - fx) * fy, inputs, weights);
        if (wx > 1) Spread(at(ix + 1, iy + 1), w * fx * fy, inputs, weights);
      }
      return;
    }
  }
}

int Motion::Dominant(const std::vector<float>& weights) {
  int best = -1;
  for (std::size_t i = 0; i < weights.size(); ++i)
    if (best < 0 || weights[i] > weights[static_cast<std::size_t>(best)]) best = static_cast<int>(i);
  return best;
}

}  // namespace engine
