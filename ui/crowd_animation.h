#pragma once
// Animates the crowd of a stand: cycles its renderer's shared material's main
// texture through a list of frames at a fixed rate of game time. Every object
// that shares the material shows the same frame.
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/render/material.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace football {

class CrowdAnimation : public engine::Component {
 public:
  // The frames, in order; at least one.
  std::vector<std::shared_ptr<engine::Texture>> textures;
  // Frames per second of game time; positive.
  float fps = 4.0f;
  // The renderer's shared material, taken before the first frame.
  std::shared_ptr<engine::Material> material;

  void Start() override;
  int Current() const { return current; }

  static void Reflect(engine::TypeBuilder<CrowdAnimation>& b);

 private:
  engine::Routine FrameLoop();
  int current = 0;
};

}  // namespace football
