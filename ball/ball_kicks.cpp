// What sends the ball away from its owner, and what happens at a goal.
#include "ball/ball_controller.h"
#include "platform/core/engine.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigidbody.h"
#include "player/player_controller.h"

namespace football {
namespace {
// Metres a second: a kick's lift (8 N s on 1.5 kg) and then some.
constexpr float kFastestRise = 12.0f;
void Impulse(engine::Rigidbody* body, const engine::Vec3& v) {
  if (body) body->AddForce(v, engine::ForceMode::Impulse);
}
}  // namespace

void BallController::SetmeKick() {
  PlayerController* o = owner.get();
  if (!o) return;
  onSendMyBall.Raise(o, BallSend::kick);
  NoteSent(o);
  UnsetmeOwner();
  Impulse(rigidbody.get(), o->transform().forward() * 20.0f);
  Impulse(rigidbody.get(), o->transform().up() * 8.0f);
}

void BallController::SetmePass(float distance) {
  PlayerController* o = owner.get();
  if (!o) return;
  onSendMyBall.Raise(o, BallSend::pass);
  NoteSent(o);
  SetBallDesprotectTo();
  UnsetmeOwner();
  Impulse(rigidbody.get(), o->transform().forward() * distance);
  Impulse(rigidbody.get(), o->transform().up() * (distance / 4.0f));
}

void BallController::ChangemeDirection() {
  PlayerController* o = owner.get();
  if (!o) return;
  onSendMyBall.Raise(o, BallSend::changeDirection);
  UnsetmeOwner();
  // Up and back past the turning player.
  Impulse(rigidbody.get(), o->transform().up() * 3.5f);
  Impulse(rigidbody.get(), -o->transform().forward() * 2.0f);
}

void BallController::NoteSent(PlayerController* by) {
  sender_ = by;
  sinceSent_ = 0.0f;
}

void BallController::Reset_ball() { transform().setPosition(engine::Vec3(0.0f)); }

void BallController::SetKick() { instance->SetmeKick(); }
void BallController::SetPass(float distance) { instance->SetmePass(distance); }
void BallController::ChangeDirection() { instance->ChangemeDirection(); }

void BallController::FixedUpdate() {
  engine::Vec3 p = transform().position();
  // No kick sends the ball up faster than this: a ball let go inside a
  // player's body was pushed out of it at up to 19 m/s and flew 17 m high,
  // over the net above the boards.
  if (rigidbody) {
    engine::Vec3 v = rigidbody->velocity();
    if (v.y > kFastestRise) {
      v.y = kFastestRise;
      rigidbody->setVelocity(v);
    }
  }
  if (p.y >= 0.0f) return;
  transform().setPosition(engine::Vec3(p.x, 0.2f, p.z));
  if (rigidbody) rigidbody->setVelocity(engine::Vec3(0.0f));
  SetBallDesprotectTo();
}

void BallController::OnTriggerEnter(engine::Collider* other) {
  // A frozen game scores nothing: another collider of the ball entering in
  // the step of a goal is not a second goal.
  if (!other || engine::Time::timeScale() <= 0.0f) return;
  const engine::GameObject* g = other->gameObject();
  if (g->CompareTag("GoalA"))
    ++ScoreA;
  else if (g->CompareTag("GoalB"))
    ++ScoreB;
  else
    return;
  if (Pasueimage2) Pasueimage2->SetActive(true);
  engine::Time::setTimeScale(0.0f);
  // The ball restarts free: an owner keeping it would carry it straight back
  // into the net after the continue.
  if (HasMyOwner()) UnsetmeOwner();
  Reset_ball();
  goal = true;
  // Ask the advertising component for an interstitial.
  if (engine::Engine* e = engine::Engine::Current()) e->settings().SetInt("Menu", 1);
}

}  // namespace football
