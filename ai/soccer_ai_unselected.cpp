/*
 * Runs a small state machine for a player who has neither the ball nor the selection. The state
 * nothing is the hub: it tries helping a tug, then chasing the ball, then staying put, and failing
 * these sends him to his spot. The other three states test each frame whether their reason still
 * holds and otherwise fall back to nothing, so none of them leads straight to another.
 */
#include "ai/soccer_ai_unselected.h"

#include "ball/ball_controller.h"
#include "match/camp_position.h"
#include "match/game_manager_extensions.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "player/controller_locomotion.h"
#include "player/player_controller.h"
#include "player/player_controller_extensions.h"
#include "player/utility_extensions.h"
#include "skills/player_skills_extensions.h"
#include "skills/skill_var.h"

namespace football {
namespace {

using BCE = BallControllerExtensions;
using GME = GameManagerExtensions;

CampTeam TeamOf(const PlayerController* p) { return PlayerControllerExtensions::GetCampTeam(p); }

// The ball's position at the player's own height.
engine::Vec3 BallAtHeightOf(const PlayerController* p) {
  engine::Vec3 ball = BallController::GetPosition();
  // Levelled so that the chase aims along the ground, not up at a ball in flight.
  ball.y = p->transform().position().y;
  return ball;
}

bool ActionTwoReady(const PlayerController* p) {
  const SkillVar* s = PlayerSkillsExtensions::GetSkill_BasicActionTwo(p);
  return s && s->IsReady();
}

}  // namespace

SoccerAIUnSelected::SoccerAIUnSelected(AIController* owner, PlayerController* controller)
    : SoccerAIGeneric(owner, controller) {}

bool SoccerAIUnSelected::UpdateHandleStates() {
  if (!SoccerAIGeneric::UpdateHandleStates()) return false;
  switch (aiState) {
    case SoccerAIState::nothing: Handlle_NothingState(); break;
    case SoccerAIState::goToDefaultPosition: Handle_GoToDefaultState(); break;
    case SoccerAIState::followBall: Handle_FollowBallState(); break;
    case SoccerAIState::helpTug: Handle_HelpTugState(); break;
    default: break;
  }
  return true;
}

void SoccerAIUnSelected::Handlle_NothingState() {
  PlayerController* p = Player();
  engine::NavMeshAgent* agent = Agent();
  if (!p || !agent || !agent->isOnNavMesh()) return;

  PlayerController* selected = GME::GetSelectedPlayer(TeamOf(p));
  // Helping is tested before chasing, so a player who qualifies for both joins the tug.
  if (selected && selected->Locomotion()->isJoint() && BCE::IsBallMostNearUnselected(p)) {
    aiState = SoccerAIState::helpTug;
    return;
  }
  if (!BCE::IsBallfromMyTeam(p) && BCE::IsBallMostNear(p)) {
    aiState = SoccerAIState::followBall;
    return;
  }
  // The selection and owner tests mirror those that end goToDefaultPosition. Without them he would
  // leave for his spot and be sent back here a frame later, over and over.
  if (GME::InMarcation(p, 1.5f) || GME::IsSelected(p) || !BallController::HasOwner()) {
    Lookat(BallController::GetPosition());
    return;
  }
  Stop();
  aiState = SoccerAIState::goToDefaultPosition;
}

void SoccerAIUnSelected::Handle_GoToDefaultState() {
  PlayerController* p = Player();
  if (GME::IsSelected(p) || !BallController::HasOwner()) {
    Stop();
    aiState = SoccerAIState::nothing;
    return;
  }
  if (BCE::IsBallNear(p, 3.5f) && !BallController::IsFromTeam(p)) {
    // An opponent brings the ball close: stop at once and think again.
    SetSpeed(0.0f);
    aiState = SoccerAIState::nothing;
    return;
  }
  engine::Transform* defense = GME::GetMarcationPosition(p, CampPlaceType::defense);
  engine::Transform* attack = GME::GetMarcationPosition(p, CampPlaceType::attack);
  // Chosen anew each frame, so a change of possession can turn him round in mid-run.
  engine::Transform* target = BCE::IsBallfromMyTeam(p) ? attack : defense;
  if (!target) {
    // No spot to run to: stand and watch the ball.
    Stop();
    aiState = SoccerAIState::nothing;
    return;
  }
  SteerByAgent();
  SetDestination(target->position());
  if (Locomotion()->IsAgentDone()) {
    Stop();
    aiState = SoccerAIState::nothing;
  }
}

void SoccerAIUnSelected::Handle_FollowBallState() {
  PlayerController* p = Player();
  // The first two tests undo the condition that started the chase; the last two catch him winning
  // the ball or the selection on the way.
  if (BCE::IsBallfromMyTeam(p) || !BCE::IsBallMostNear(p) || BCE::IsMyBall(p) || GME::IsSelected(p)) {
    Stop();
    aiState = SoccerAIState::nothing;
    return;
  }
  const engine::Vec3 target = BallAtHeightOf(p);
  PlayerController* ahead = nullptr;
  CampTeam opponents = CampPositionExtensions::Enemy(TeamOf(p));
  if (p->IsHitForwad(0.5f, ahead, opponents) && ActionTwoReady(p))
    ArmActionTwoMove(&ControllerLocomotion::TriggerPass);
  SteerByAgent();
  SetDestination(target);
}

void SoccerAIUnSelected::Handle_HelpTugState() {
  PlayerController* p = Player();
  PlayerController* s = GME::GetSelectedPlayer(TeamOf(p));
  if (!s || !s->Locomotion()->isJoint() || !BCE::IsBallMostNearUnselectedWithSkillTwo(p)) {
    aiState = SoccerAIState::nothing;
    return;
  }
  SteerByAgent();
  PlayerController* held = s->Locomotion()->JoitedPlayer();
  // Aims at the ball while the held man has it, else at the man himself. The reach below is
  // measured to the man in both cases: at 1.2 a ready action two is armed, at 1.6 it is not.
  SetDestination(BCE::IsMyBall(held) ? BallController::GetPosition() : held->transform().position());
  if (UtilityExtensions::Distance(held, p) <= 1.5f && ActionTwoReady(p))
    ArmActionTwoMove(&ControllerLocomotion::TriggerActionTwo);
}

}  // namespace football
