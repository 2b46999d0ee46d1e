/*
 * Loads a player class from its asset, passing each rating through the same range check.
 */
#include "skills/player_class.h"

#include "platform/assets/reflect.h"
#include "skills/field_checks.h"

namespace football {

namespace {
// Builds a reader for the given member; 0 and 100 are accepted, and a refused value leaves the
// member unchanged.
auto Rating(int PlayerClass::*member) {
  return [member](PlayerClass& c, const engine::Json& j, engine::LoadContext& ctx) {
    skill_checks::ReadInRange(c.*member, j, ctx, 0, 100);
  };
}
}  // namespace

void PlayerClass::Reflect(engine::TypeBuilder<PlayerClass>& b) {
  b.Field("classType", &PlayerClass::classType)
      .Custom("speed", Rating(&PlayerClass::speed))
      .Custom("attack", Rating(&PlayerClass::attack))
      .Custom("defense", Rating(&PlayerClass::defense))
      .Custom("kickPower", Rating(&PlayerClass::kickPower));
}

}  // namespace football
