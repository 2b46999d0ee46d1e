/*
 * Shifts and turns every PlayerController found in the scene once, in Start, using the engine's
 * shared random source.
 */
#include "match/kick_off_spread.h"

#include "platform/assets/reflect.h"
#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "player/player_controller.h"

namespace football {

void KickOffSpread::Start() {
  engine::Engine* e = engine::Engine::Current();
  if (!e) return;
  engine::Random& random = e->random();
  // Scene order, so that a seed always moves the same player the same way.
  for (PlayerController* p : scene().FindObjectsOfType<PlayerController>()) {
    engine::Transform& t = p->transform();
    // The draw order matters: circle first, then turn, player by player; another order would give
    // other places for the same seed.
    engine::Vec2 d = random.InsideUnitCircle() * radius;
    // Maps a Value of 0.75 to 0.5, so a turnDegrees of 10 gives a turn of 5 degrees.
    float turn = (random.Value() * 2.0f - 1.0f) * turnDegrees;
    t.setPosition(t.position() + engine::Vec3(d.x, 0.0f, d.y));
    t.Rotate(engine::math::kUp, turn, false);
  }
}

void KickOffSpread::Reflect(engine::TypeBuilder<KickOffSpread>& b) {
  b.Field("radius", &KickOffSpread::radius)
      .Field("turnDegrees", &KickOffSpread::turnDegrees)
      .Validate([](const KickOffSpread& c, engine::LoadContext& ctx) {
        // Written as a negated range so that NaN, which fails both comparisons, is rejected too.
        if (!(c.radius >= 0.0f && c.radius <= 5.0f)) ctx.Error("radius must be from 0 to 5 metres");
        if (!(c.turnDegrees >= 0.0f && c.turnDegrees <= 180.0f)) ctx.Error("turnDegrees must be from 0 to 180");
      });
}

}  // namespace football
