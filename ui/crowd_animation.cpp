/*
 * Cycles a material's main texture through a list: Start takes the renderer's shared material and
 * launches FrameLoop, which steps, shows and waits in turn, relying on the limits that Reflect's
 * check sets.
 */
#include "ui/crowd_animation.h"

#include "platform/assets/load_context.h"
#include "platform/assets/reflect.h"
#include "platform/render/renderer.h"

namespace football {

void CrowdAnimation::Start() {
  material = GetComponent<engine::Renderer>()->sharedMaterial();
  current = 0;
  StartRoutine(FrameLoop());
}

// The first frame shown is therefore the second texture (the only one when
// there is a single texture).
engine::Routine CrowdAnimation::FrameLoop() {
  for (;;) {
    current += 1;
    if (current >= static_cast<int>(textures.size())) current = 0;
    material->SetTexture(engine::Material::kMainTexture, textures[static_cast<std::size_t>(current)]);
    // fps is read afresh each round, so a new rate takes hold after the wait in progress; 4 gives
    // 0.25 s.
    co_await engine::WaitSeconds{1.0f / fps};
  }
}

void CrowdAnimation::Reflect(engine::TypeBuilder<CrowdAnimation>& b) {
  b.Field("textures", &CrowdAnimation::textures)
      .Field("fps", &CrowdAnimation::fps)
      .Validate([](const CrowdAnimation& c, engine::LoadContext& ctx) {
        if (c.textures.empty()) ctx.Error("CrowdAnimation needs at least one picture in \"textures\"");
        for (const auto& t : c.textures)
          if (!t) ctx.Error("CrowdAnimation's \"textures\" hold an empty entry");
        // Negated rather than fps <= 0, so that NaN is refused too.
        if (!(c.fps > 0.0f)) ctx.Error("CrowdAnimation's \"fps\" must be above 0");
        if (!c.GetComponent<engine::Renderer>()) ctx.Error("CrowdAnimation needs a renderer on its object");
      });
}

}  // namespace football
