/*
 * Sets up the match's ball and answers questions about who holds it. Awake publishes the component
 * as the shared instance, Start hands the ball to an owner named in the scene, and the static
 * queries forward to that instance. The rest deals with loading: the Reflect functions list what a
 * scene may set, the carry offsets are range-checked as they are read, and CheckBall reports a
 * ball whose object lacks the physics parts it needs.
 */
#include "ball/ball_controller.h"

#include <sstream>
#include <string>

#include "platform/assets/reflect.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigidbody.h"
#include "player/player_controller.h"
#include "player/player_controller_extensions.h"

namespace football {

const engine::EngineLocal<engine::Ref<BallController>> BallController::instance;
const engine::EngineLocal<bool> BallController::goal;
const engine::EngineLocal<std::int32_t> BallController::ScoreA;
const engine::EngineLocal<std::int32_t> BallController::ScoreB;

// The offsets run along the transform's own axes, so a tilted owner tilts the point with him. With
// the defaults it lies 0.65 along his forward axis and 0.25 along his up axis.
engine::Vec3 OffsetConfiguration::GetMult(const engine::Transform& t) const {
  return t.position() + t.forward() * forward + t.right() * right + t.up() * up;
}

namespace {
// The carried ball stays within two metres of its owner along each axis.
constexpr float kOffsetLimit = 2.0f;

template <float OffsetConfiguration::*Part>
void ReadOffsetPart(OffsetConfiguration& o, const engine::Json& j, engine::LoadContext& ctx) {
  float v = o.*Part;
  // A failed read shows only as a longer error list. Comparing the counts leaves the field at its
  // old value and avoids a second message about the range.
  const std::size_t before = ctx.errors().size();
  engine::ReadValue(v, j, ctx);
  if (ctx.errors().size() != before) return;
  // Written as a negated "inside" test so that NaN, which fails both comparisons, is refused too.
  // -2 passes, 2.5 does not.
  if (!(v >= -kOffsetLimit && v <= kOffsetLimit)) {
    std::ostringstream os;
    os << "expected a distance from -2 to 2 metres, got " << v;
    ctx.Error(os.str());
    return;
  }
  o.*Part = v;
}
}  // namespace

void OffsetConfiguration::Reflect(engine::TypeBuilder<OffsetConfiguration>& b) {
  b.Custom("forward", ReadOffsetPart<&OffsetConfiguration::forward>, engine::Writes(&OffsetConfiguration::forward))
      .Custom("up", ReadOffsetPart<&OffsetConfiguration::up>, engine::Writes(&OffsetConfiguration::up))
      .Custom("right", ReadOffsetPart<&OffsetConfiguration::right>, engine::Writes(&OffsetConfiguration::right));
}

void BallController::Awake() { instance = this; }

void BallController::Start() {
  if (Pasueimage2) Pasueimage2->SetActive(false);
  // Must come before the hand-over below, because SetmeOwner makes this body kinematic and skips
  // that step while the reference is empty.
  rigidbody = GetComponent<engine::Rigidbody>();
  // An owner given in the scene holds the ball from kick-off.
  if (PlayerController* given = owner.get()) {
    // SetmeOwner refuses a take until this timer exceeds half a second, and it starts at 0, so any
    // value above 0.5 opens the way.
    timeToSetOwner = 99.0f;
    // Clears the scene's owner first, so subscribers to the take hear of no previous owner. If
    // SetmeOwner then refuses a tripping or stumbling player, the ball stays free.
    UnsetmeOwner();
    SetmeOwner(given);
  }
}

// False for a loose ball, whichever player is asked about.
bool BallController::IsMyTeam(const PlayerController* player) const {
  return owner &&
         PlayerControllerExtensions::GetCampTeam(owner.get()) == PlayerControllerExtensions::GetCampTeam(player);
}

bool BallController::IsMyTeam(CampTeam team) const {
  return owner && PlayerControllerExtensions::GetCampTeam(owner.get()) == team;
}

// These forwarders dereference the instance, so a ball must have gone through Awake first;
// isReady() tells whether one has.
bool BallController::HasOwner() { return instance->HasMyOwner(); }
bool BallController::IsOwner(const PlayerController* p) { return instance->IsMyOwner(p); }
bool BallController::IsLastOwner(const PlayerController* p) { return instance->IsMyLastOwner(p); }
bool BallController::IsFromTeam(const PlayerController* p) { return instance->IsMyTeam(p); }
PlayerController* BallController::GetOwner() { return instance->GetMyOwner(); }
PlayerController* BallController::GetLastOwner() { return instance->GetMyLastOwner(); }
engine::Vec3 BallController::GetPosition() { return instance->transform().position(); }

namespace {
// Kicks and passes push the body, and the body needs a collider of its own
// besides the pick-up trigger, which protection switches off.
void CheckBall(const BallController& ball, engine::LoadContext& ctx) {
  const engine::GameObject* g = ball.gameObject();
  const std::string who = "the ball \"" + (g ? g->path() : std::string("?")) + "\"";
  if (g && !g->GetComponent<engine::Rigidbody>())
    ctx.Error(who + " has no Rigidbody on its object (kicks and passes push the ball's body)");
  // One collider other than the pick-up trigger is enough. If the trigger is the only collider
  // here, this stays false; with no trigger assigned, any collider counts.
  bool body = false;
  if (g)
    for (const engine::Collider* c : g->GetComponents<engine::Collider>()) body = body || c != ball.fovTriger.get();
  if (g && !body)
    ctx.Error(who + " has no collider for its body on its object" +
              std::string(ball.fovTriger
                              ? " besides its pick-up trigger \"fovTriger\" (give the trigger a child object)"
                              : ""));
}
}  // namespace

void BallController::Reflect(engine::TypeBuilder<BallController>& b) {
  // Run-time state such as lastOwner, protectedTo and the timers is left out, so a scene cannot
  // set it.
  b.Field("owner", &BallController::owner)
      .Field("speed_return", &BallController::speed_return)
      .Field("speed_forward", &BallController::speed_forward)
      .Field("iddleOffset", &BallController::iddleOffset)
      .Field("runOffset", &BallController::runOffset)
      .Field("Pasueimage2", &BallController::Pasueimage2)
      .Field("fovTriger", &BallController::fovTriger)
      .Field("senderRetakeDelay", &BallController::senderRetakeDelay)
      .Validate(CheckBall);
}

bool BallControllerExtensions::IsMyBall(const PlayerController* player) { return BallController::IsOwner(player); }
bool BallControllerExtensions::IsMyBall(CampTeam team) { return BallController::instance->IsMyTeam(team); }
bool BallControllerExtensions::IsBallfromMyTeam(const PlayerController* player) {
  return BallController::IsFromTeam(player);
}

}  // namespace football
