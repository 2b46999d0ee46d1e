#pragma once
// Base of everything the renderer draws from the scene. A renderer only
// describes what is shown, as draw items (draw_list.h); the drawing lives in
// the render system.
#include <memory>

#include "platform/core/component.h"
#include "platform/render/draw_list.h"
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

  // Adds what this renderer shows this frame (enabled renderers of active
  // objects only are asked).
  virtual void Collect(DrawList& out, const RenderView& view) = 0;

  static void Reflect(TypeBuilder<Renderer>& b);

 private:
  std::shared_ptr<Material> material_;
};

}  // namespace engine
