#include "platform/render/renderer.h"

#include "platform/assets/reflect.h"

namespace engine {

const std::shared_ptr<Material>& Renderer::sharedMaterial() {
  if (!material_) material_ = std::make_shared<Material>();
  return material_;
}

void Renderer::Reflect(TypeBuilder<Renderer>& b) {
  b.Field("castShadows", &Renderer::castShadows).Field("material", &Renderer::material_);
}

}  // namespace engine
