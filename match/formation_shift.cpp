/*
 * Computes where a team's players should stand as the ball moves. Shifted offsets a spot, then
 * pulls it toward the ball; Support places a mate around the carrier. Both finish in Inside, so
 * their results keep within the pitch limits.
 */
#include "match/formation_shift.h"

#include <algorithm>

#include "platform/assets/reflect.h"

namespace football {
engine::Vec3 FormationShift::Inside(engine::Vec3 at) const {
  // The limits are half sizes around the origin; inside.y bounds z, since the pitch lies in the
  // x-z plane.
  at.x = std::clamp(at.x, -inside.x, inside.x);
  at.z = std::clamp(at.z, -inside.y, inside.y);
  return at;
}

engine::Vec3 FormationShift::Shifted(const engine::Vec3& spot, float forward, const engine::Vec3& ball,
                                     bool attacking) const {
  // Multiplying by forward turns pitch x into the team's own view. With along 0.5, forward -1 and
  // ball.x -20, up is 10; an alongForward of 8 cuts it to 8, and the spot moves by -8 in x.
  const float up = std::clamp(along * forward * ball.x, -alongBack, alongForward);
  const float side = std::clamp(across * ball.z, -acrossLimit, acrossLimit);
  engine::Vec3 at = Inside(spot + engine::Vec3(forward * up, 0.0f, side));
  engine::Vec3 toBall = ball - at;
  toBall.y = 0.0f;
  return Inside(at + toBall * std::clamp(attacking ? pullAttacking : pullDefending, 0.0f, 1.0f));
}

engine::Vec3 FormationShift::Support(const engine::Vec3& carrier, const engine::Vec3& spot, float forward) const {
  engine::Vec3 away = spot - carrier;
  away.y = 0.0f;
  engine::Vec3 dir =
      engine::math::Normalized(engine::math::Normalized(away) + engine::Vec3(forward * supportAhead, 0, 0));
  // A normalized direction has length 1, so a shorter one means the parts cancelled, as with a
  // spot straight behind the carrier and supportAhead 1. Straight ahead is used then.
  if (engine::math::Length(dir) < 0.5f) dir = engine::Vec3(forward, 0.0f, 0.0f);
  engine::Vec3 at = carrier + dir * supportDistance;
  at.y = spot.y;
  return Inside(at);
}

void FormationShift::Reflect(engine::TypeBuilder<FormationShift>& b) {
  b.Field("along", &FormationShift::along)
      .Field("alongBack", &FormationShift::alongBack)
      .Field("alongForward", &FormationShift::alongForward)
      .Field("across", &FormationShift::across)
      .Field("acrossLimit", &FormationShift::acrossLimit)
      .Field("pullDefending", &FormationShift::pullDefending)
      .Field("pullAttacking", &FormationShift::pullAttacking)
      .Field("inside", &FormationShift::inside)
      .Field("arrive", &FormationShift::arrive)
      .Field("retarget", &FormationShift::retarget)
      .Field("supportMates", &FormationShift::supportMates)
      .Field("supportDistance", &FormationShift::supportDistance)
      .Field("supportAhead", &FormationShift::supportAhead);
}

}  // namespace football
