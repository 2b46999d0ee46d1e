#include "platform/render/mesh_renderer.h"

#include "platform/assets/reflect.h"

namespace engine {

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& b) {
  b.Base<Renderer>()
      .Field("shape", &MeshRenderer::shape)
      .Field("size", &MeshRenderer::size)
      .Field("center", &MeshRenderer::center)
      .Field("color", &MeshRenderer::color)
      .Field("texture", &MeshRenderer::texture)
      .Field("pattern", &MeshRenderer::pattern)
      .Field("patternColor", &MeshRenderer::patternColor)
      .Field("innerRadius", &MeshRenderer::innerRadius)
      .Field("unlit", &MeshRenderer::unlit);
}

}  // namespace engine
