#include "ball/ball_controller.h"

#include "platform/assets/reflect.h"
#include "player/player_controller.h"
#include "player/player_controller_extensions.h"

namespace football {

engine::Ref<BallController> BallController::instance;
bool BallController::goal = false;
std::int32_t BallController::ScoreA = 0;
std::int32_t BallController::ScoreB = 0;

engine::Vec3 OffsetConfiguration::GetMult(const engine::Transform& t) const {
  return t.position() + t.forward() * forward + t.right() * right + t.up() * up;
}

void OffsetConfiguration::Reflect(engine::TypeBuilder<OffsetConfiguration>& b) {
  b.Field("forward", &OffsetConfiguration::forward)
      .Field("up", &OffsetConfiguration::up)
      .Field("right", &OffsetConfiguration::right);
}

void BallController::Awake() { instance = this; }

void BallController::Start() {
  if (Pasueimage2) Pasueimage2->SetActive(false);
}

bool BallController::IsMyTeam(const PlayerController* player) const {
  return owner && PlayerControllerExtensions::GetCampTeam(owner.get()) ==
                      PlayerControllerExtensions::GetCampTeam(player);
}

bool BallController::IsMyTeam(CampTeam team) const {
  return owner && PlayerControllerExtensions::GetCampTeam(owner.get()) == team;
}

bool BallController::HasOwner() { return instance->HasMyOwner(); }
bool BallController::IsOwner(const PlayerController* p) { return instance->IsMyOwner(p); }
bool BallController::IsLastOwner(const PlayerController* p) { return instance->IsMyLastOwner(p); }
bool BallController::IsFromTeam(const PlayerController* p) { return instance->IsMyTeam(p); }
PlayerController* BallController::GetOwner() { return instance->GetMyOwner(); }
PlayerController* BallController::GetLastOwner() { return instance->GetMyLastOwner(); }
engine::Vec3 BallController::GetPosition() { return instance->transform().position(); }

void BallController::Reflect(engine::TypeBuilder<BallController>& b) {
  b.Field("owner", &BallController::owner)
      .Field("speed_return", &BallController::speed_return)
      .Field("speed_forward", &BallController::speed_forward)
      .Field("iddleOffset", &BallController::iddleOffset)
      .Field("runOffset", &BallController::runOffset)
      .Field("Pasueimage2", &BallController::Pasueimage2);
}

bool BallControllerExtensions::IsMyBall(const PlayerController* player) { return BallController::IsOwner(player); }
bool BallControllerExtensions::IsMyBall(CampTeam team) { return BallController::instance->IsMyTeam(team); }
bool BallControllerExtensions::IsBallfromMyTeam(const PlayerController* player) {
  return BallController::IsFromTeam(player);
}

}  // namespace football
