/*
 * Registers one asset type, Material, and four component types with the shared type registry. The
 * string given with each is its registered name; registration happens only when
 * RegisterRenderTypes runs.
 */
#include "platform/assets/reflect.h"
#include "platform/register.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/rolling_sphere.h"

namespace engine {

void RegisterRenderTypes() {
  auto& r = TypeRegistry::Get();
  r.RegisterAsset<Material>("Material");
  r.RegisterComponent<Camera>("Camera");
  r.RegisterComponent<Light>("Light");
  r.RegisterComponent<MeshRenderer>("MeshRenderer");
  r.RegisterComponent<RollingSphere>("RollingSphere");
}

}  // namespace engine
