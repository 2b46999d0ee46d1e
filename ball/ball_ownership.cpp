// Taking and losing the ball, protecting it during a move, and carrying it.
#include "ball/ball_controller.h"
#include "platform/core/layers.h"
#include "platform/core/time.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "player/player_controller.h"

namespace football {
namespace {
// For this long after a take nobody else can take the ball.
constexpr float kRetakeDelay = 0.5f;

// While the ball is protected, no player's body touches it.
void IgnorePlayersAndBall(bool ignore) {
  int players = engine::Layers::NameToLayer("SoccerPlayer");
  int ball = engine::Layers::NameToLayer("SoccerBall");
  if (players >= 0 && ball >= 0) engine::Physics::IgnoreLayerCollision(players, ball, ignore);
}
}  // namespace

void BallController::SetmeOwner(PlayerController* player) {
  if (!player) return;
  const ControllerLocomotion* loco = player->Locomotion();
  if (loco->inTrip() || loco->inStumble()) return;
  if (timeToSetOwner <= kRetakeDelay) return;
  if (player == sender_.get() && sinceSent_ < senderRetakeDelay) return;
  // Subscribers hear of the change before it happens.
  onSetMyOwner.Raise(player, owner.get());
  lastOwner = owner;
  owner = player;
  held_ = true;
  SetKinematic();
  timeToSetOwner = 0.0f;
}

void BallController::UnsetmeOwner() {
  lastOwner = owner;
  owner = nullptr;
  held_ = false;
  onRemoveMyOwner.Raise(lastOwner.get());
  UnsetKinematic();
}

void BallController::SetBallProtectedTo(PlayerController* player) {
  if (protected_ || !player || !player->isOk()) return;
  protectedTo = player;
  protected_ = true;
  IgnorePlayersAndBall(true);
  if (fovTriger) fovTriger->setEnabled(false);
}

void BallController::SetBallDesprotectTo(PlayerController* player) {
  if (protectedTo.get() != player || !player) return;
  SetBallDesprotectTo();
}

void BallController::SetBallDesprotectTo() {
  IgnorePlayersAndBall(false);
  protectedTo = nullptr;
  protected_ = false;
  if (fovTriger) fovTriger->setEnabled(true);
}

engine::Collider* BallController::BodyCollider() const {
  for (engine::Collider* c : gameObject()->GetComponents<engine::Collider>())
    if (c != fovTriger.get()) return c;
  return nullptr;
}

void BallController::SetKinematic() {
  if (rigidbody) rigidbody->setKinematic(true);
  if (auto* c = BodyCollider()) c->setTrigger(true);
}

void BallController::UnsetKinematic() {
  if (auto* c = BodyCollider()) c->setTrigger(false);
  if (rigidbody) rigidbody->setKinematic(false);
}

void BallController::CarryAlong(PlayerController* o) {
  // The ball first moves as far as its owner did since the last frame, then
  // eases to its place in front of him; easing alone left it trailing behind
  // a running owner (about 0.4 m behind him at 6 m/s). A teleport of the
  // owner (back to his start after a goal) is not followed.
  constexpr float kLongestCarryStep = 2.0f;
  if (!o) {
    carrier_ = nullptr;
    return;
  }
  const engine::Vec3 at = o->transform().position();
  if (carrier_.get() == o && engine::math::Distance(at, carrierAt_) < kLongestCarryStep)
    transform().setPosition(transform().position() + (at - carrierAt_));
  carrier_ = o;
  carrierAt_ = at;
}

void BallController::KeepOutOfScenery(PlayerController* o) {
  // The carried ball is a trigger and would follow its owner's front into the
  // boards or a goal's frame, and be let go in or behind them: it stops short
  // of what stands between him and it (players and the ball itself aside).
  engine::Collider* body = BodyCollider();
  const auto* sphere = dynamic_cast<const engine::SphereCollider*>(body);
  const float radius = sphere ? sphere->ScaledSize(transform().lossyScale()).x : 0.0f;
  engine::Vec3 to = transform().position();
  engine::Vec3 from = o->transform().position();
  from.y = to.y;
  const engine::Vec3 along = to - from;
  const float reach = engine::math::Length(along);
  if (reach < 1e-4f) return;
  const std::uint32_t scenery = ~engine::Layers::GetMask({"SoccerPlayer", "SoccerBall"});
  engine::RaycastHit hit;
  if (engine::Physics::Raycast(from, along / reach, hit, reach + radius, scenery))
    transform().setPosition(from + along / reach * std::max(0.0f, hit.distance - radius));
}

void BallController::KeepAboveGround() {
  // A carried ball follows its owner's frame, which a slide or a fall tips
  // over: taken low by a sliding player it was carried 0.5 m under the pitch.
  engine::Collider* body = BodyCollider();
  const auto* sphere = dynamic_cast<const engine::SphereCollider*>(body);
  const float radius = sphere ? sphere->ScaledSize(transform().lossyScale()).x : 0.0f;
  const engine::Vec3 p = transform().position();
  if (p.y < radius) transform().setPosition(engine::Vec3(p.x, radius, p.z));
}

void BallController::DropStaleHolds() {
  if (held_ && !owner) UnsetmeOwner();
  if (protected_ && (!owner || !protectedTo)) SetBallDesprotectTo();
}

void BallController::SetOwner(PlayerController* player) {
  if (player) instance->SetmeOwner(player);
}

void BallController::UnsetOwner() { instance->UnsetmeOwner(); }

void BallController::Update() {
  DropStaleHolds();
  const float dt = engine::Time::deltaTime();
  engine::Transform& t = transform();
  PlayerController* o = owner.get();
  CarryAlong(o);
  if (o && o->isMovie()) {
    const engine::Transform& ot = o->transform();
    t.setPosition(engine::math::Lerp(t.position(), runOffset.GetMult(ot), speed_forward * dt));
    // Rolls forward: 1.8 x 360 degrees a second about the owner's right.
    float degrees = 1.8f * engine::math::Length(ot.forward() * 360.0f * dt);
    t.Rotate(ot.right(), degrees, true);
  } else if (o) {
    const engine::Transform& ot = o->transform();
    t.setPosition(engine::math::Lerp(t.position(), iddleOffset.GetMult(ot), speed_return * dt));
    t.setRotation(engine::math::Nlerp(t.rotation(), ot.rotation(), dt * 3.2f));
  }
  if (o) {
    KeepOutOfScenery(o);
    KeepAboveGround();
  }
  timeToSetOwner += dt;
  sinceSent_ += dt;
  // A touch is told once: a player the ball touched while he could not take
  // it (takes refused just after another, a team mate carrying it past him,
  // a stumble) would hear nothing more while it lies at his feet. So a loose
  // ball's pick-up volume starts its touches anew every so often.
  looseSeconds_ = o ? 0.0f : looseSeconds_ + dt;
  if (looseSeconds_ >= kRetakeDelay && timeToSetOwner > kRetakeDelay && fovTriger && fovTriger->enabled()) {
    looseSeconds_ = 0.0f;
    fovTriger->setEnabled(false);
    fovTriger->setEnabled(true);
  }
}

}  // namespace football
