#pragma once
// Base of everything the renderer draws from the scene. A renderer only
// describes what is shown; the drawing lives in the render system.
#include <memory>

#include "platform/core/component.h"
#include "platform/render/material.h"

namespace engine {

template <class T>
class TypeBuilder;

class Renderer : public Component {
 public:
  bool castShadows = true;

  // The material shared with every renderer that names the same material
  // file; a renderer without one gets its own on first use.
  const std::shared_ptr<Material>& sharedMaterial();
  const std::shared_ptr<Material>& material() const { return material_; }
  void setSharedMaterial(std::shared_ptr<Material> m) { material_ = std::move(m); }

  static void Reflect(TypeBuilder<Renderer>& b);

 private:
  std::shared_ptr<Material> material_;
};

}  // namespace engine
