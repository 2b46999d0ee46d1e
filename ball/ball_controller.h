#pragma once
// The one ball of the match: who owns it, who owned it before, where it sits
// while carried, and the match-wide goal flag and score counters.
#include <cstdint>

#include "match/match_types.h"
#include "platform/core/component.h"
#include "platform/core/engine_local.h"
#include "platform/core/events.h"
#include "platform/core/gameobject.h"
#include "platform/core/math.h"

namespace engine {
template <class T>
class TypeBuilder;
class Collider;
class Rigidbody;
}  // namespace engine

namespace football {

class PlayerController;

// Where the carried ball sits relative to its owner.
struct OffsetConfiguration {
  float forward = 0.65f;
  float up = 0.25f;
  float right = 0.0f;

  float Forwad() const { return forward; }
  float Up() const { return up; }
  float Right() const { return right; }
  // The owner-relative point for `t`.
  engine::Vec3 GetMult(const engine::Transform& t) const;

  static constexpr const char* kTypeName = "OffsetConfiguration";
  static void Reflect(engine::TypeBuilder<OffsetConfiguration>& b);
};

// Told when a player takes the ball (the taker, and the owner until now).
using OnSetOwner = engine::Delegate<void(PlayerController* owner, PlayerController* lasOwner)>;
// Told when the owner loses the ball.
using OnRemoveOwner = engine::Delegate<void(PlayerController* lasOwner)>;

// How an owner sent the ball away: a long kick, a pass (also the ball a
// stumbling or tripping owner pushes away), or the flick of a change of direction.
enum class BallSend : std::int32_t { kick = 0, pass = 1, changeDirection = 2 };

class BallController : public engine::Component {
 public:
  // These four belong to the match: each engine has its own, and the names
  // stand for those of the engine running on the thread (engine_local.h).
  // The ball of the match; set at creation, replaced by a new match's ball.
  static const engine::EngineLocal<engine::Ref<BallController>> instance;
  // A goal has just been scored; lowered by the first player that notices it.
  static const engine::EngineLocal<bool> goal;
  // Goals counted at the volumes tagged "GoalA" and "GoalB", for the whole run.
  static const engine::EngineLocal<std::int32_t> ScoreA;
  static const engine::EngineLocal<std::int32_t> ScoreB;

  void Awake() override;
  void Start() override;
  // Carries the ball in front of its owner.
  void Update() override;
  // Lifts a ball that fell through the pitch.
  void FixedUpdate() override;
  // Counts goals.
  void OnTriggerEnter(engine::Collider* other) override;

  // ---- ownership -----------------------------------------------------------
  // Gives the ball to `player` unless it trips, stumbles, or the ball was
  // taken within the last half second.
  void SetmeOwner(PlayerController* player);
  void UnsetmeOwner();
  // Keeps players off the ball while `player`'s move runs.
  void SetBallProtectedTo(PlayerController* player);
  void SetBallDesprotectTo(PlayerController* player);
  void SetBallDesprotectTo();
  void SetKinematic();
  void UnsetKinematic();
  static void SetOwner(PlayerController* player);
  static void UnsetOwner();

  // ---- kicks, passes, goals --------------------------------------------------
  void SetmeKick();
  void SetmePass(float distance);
  void ChangemeDirection();
  void Reset_ball();
  static void SetKick();
  static void SetPass(float distance);
  static void ChangeDirection();

  // ---- record ------------------------------------------------------------
  // The pick-up trigger the players' pick-up volumes notice; a collider of
  // its own (the body keeps a solid one), switched off while protected.
  engine::Ref<engine::Collider> fovTriger;
  float speed_return = 5.5f;
  float speed_forward = 5.5f;
  OffsetConfiguration iddleOffset;
  OffsetConfiguration runOffset;
  engine::EventList<void(PlayerController*, PlayerController*)> onSetMyOwner;
  engine::EventList<void(PlayerController*)> onRemoveMyOwner;
  // Told when the owner sends the ball away, just before it leaves him.
  engine::EventList<void(PlayerController* by, BallSend how)> onSendMyBall;
  engine::Ref<engine::Rigidbody> rigidbody;
  engine::Ref<PlayerController> lastOwner;
  engine::Ref<PlayerController> protectedTo;
  float timeToSetOwner = 0.0f;
  engine::Ref<engine::GameObject> Pasueimage2;
  // The player who kicked or passed the ball cannot take it back for this
  // long (0: he can at once, as anybody can once the half second since the
  // last take is over). Without it a kicker took his own kick back in the
  // frame he kicked it: the ball still lay in his pick-up volume.
  float senderRetakeDelay = 0.0f;
  // Who last kicked or passed the ball, and the game seconds since.
  PlayerController* LastSender() const { return sender_.get(); }
  float SinceSent() const { return sinceSent_; }

  // ---- instance queries --------------------------------------------------
  bool HasMyOwner() const { return owner.get() != nullptr; }
  PlayerController* GetMyOwner() const { return owner.get(); }
  PlayerController* GetMyLastOwner() const { return lastOwner.get(); }
  // A none argument is true exactly when the ball has no owner.
  bool IsMyOwner(const PlayerController* player) const { return owner.get() == player; }
  bool IsMyLastOwner(const PlayerController* player) const { return lastOwner.get() == player; }
  // The ball has an owner of `player`'s team.
  bool IsMyTeam(const PlayerController* player) const;
  bool IsMyTeam(CampTeam team) const;

  // ---- static interface on the match's ball -------------------------------
  static bool isReady() { return instance.get() != nullptr; }
  static bool HasOwner();
  static bool IsOwner(const PlayerController* player);
  static bool IsLastOwner(const PlayerController* player);
  static bool IsFromTeam(const PlayerController* player);
  static PlayerController* GetOwner();
  static PlayerController* GetLastOwner();
  static engine::Vec3 GetPosition();

  static void Reflect(engine::TypeBuilder<BallController>& b);

 protected:
  // Given in the scene to hand a player the ball at kick-off.
  engine::Ref<PlayerController> owner;

 private:
  // Moves an owned ball by its owner's movement since the last frame.
  void CarryAlong(PlayerController* o);
  // Keeps the carried ball on its owner's side of the boards and goal frames.
  void KeepOutOfScenery(PlayerController* o);
  void KeepAboveGround();
  // A kick or a pass: its sender may not take the ball back for a while.
  void NoteSent(PlayerController* by);
  engine::Ref<PlayerController> sender_;
  float sinceSent_ = 0.0f;
  engine::Ref<PlayerController> carrier_;
  engine::Vec3 carrierAt_{0.0f};

  // The collider of the ball's body: the first on its own object that is
  // not the pick-up trigger (the load refuses a ball without one).
  engine::Collider* BodyCollider() const;
  // A ball without owner keeps no protection. A destroyed owner or protector
  // counts as none: the ball is released (as by UnsetmeOwner) and the
  // protection lifted, instead of staying kinematic and untouchable.
  void DropStaleHolds();

  // Set while an owner holds the ball (kinematic) and while a protection is
  // in force, so that a destroyed player's hold can still be undone.
  bool held_ = false;
  bool protected_ = false;
  // Game time the ball has been loose since its pick-up volume last started its touches anew.
  float looseSeconds_ = 0.0f;
};

// Ownership questions from a player's or a team's point of view.
struct BallControllerExtensions {
  static bool IsMyBall(const PlayerController* player);
  static bool IsMyBall(CampTeam team);
  static bool IsBallfromMyTeam(const PlayerController* player);

  // The player is its team's able player nearest the ball (true when the
  // team has no able player at all).
  static bool IsBallMostNear(const PlayerController* player);
  static bool IsBallMostNearUnselected(const PlayerController* player);
  static bool IsBallMostNearUnselectedWithSkillTwo(const PlayerController* player);
  // From the ball to the player (the ball given first) at most relativeDistance.
  static bool IsBallNear(const PlayerController* player, float relativeDistance);
};

}  // namespace football
