/*
 * Creates a renderer's material on demand, describes the fields that renderers share to the type
 * builder, and builds model matrices.
 */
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

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

// The rightmost matrix applies first: a point is scaled, then rotated, then moved.
glm::mat4 TrsMatrix(const Vec3& position, const Quat& rotation, const Vec3& scale) {
  return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation) * glm::scale(glm::mat4(1.0f), scale);
}

}  // namespace engine
