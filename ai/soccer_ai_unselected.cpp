#include "ai/soccer_ai_unselected.h"

#include "ai/ai_controller.h"

#include "ball/ball_controller.h"
#include "match/camp_position.h"
#include "match/formation_shift.h"
#include "match/game_manager.h"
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

// A ball his team does not have is his to chase: he is his team's nearest to
// it, or the nearest is a keeper who stays in goal and he is the nearest
// outfield player.
bool ChasesTheBall(const PlayerController* p) {
  if (BCE::IsBallMostNear(p)) return true;
  const CampTeam team = TeamOf(p);
  PlayerController* nearest = GameManager::instance->GetPlayerNearBall(team);
  return nearest && PlayerControllerExtensions::KeepsGoal(nearest) &&
         GameManager::instance->GetOutfielderNearBall(team) == p;
}

// He is one of the `mates` outfield players of his team nearest the carrier
// (the carrier aside).
bool AmongNearest(const PlayerController* p, const PlayerController* carrier, int mates) {
  if (mates <= 0 || carrier == p) return false;
  const float mine = UtilityExtensions::Distance(p, carrier);
  int nearer = 0;
  for (const auto& ref : GameManager::instance->GetTeamManager(TeamOf(p))->playersList()) {
    const PlayerController* m = ref.get();
    if (!m || m == p || m == carrier || PlayerControllerExtensions::KeepsGoal(m) || !m->isOk()) continue;
    if (UtilityExtensions::Distance(m, carrier) < mine && ++nearer >= mates) return false;
  }
  return true;
}

}  // namespace

bool SoccerAIUnSelected::KeepsPhase() const { return Owner() && Owner()->rules.keepPhaseWhenLoose; }

bool SoccerAIUnSelected::AttackPhase() const {
  const PlayerController* p = Player();
  if (BCE::IsBallfromMyTeam(p)) return true;
  if (BallController::HasOwner() || !KeepsPhase()) return false;
  const PlayerController* last = BallController::GetLastOwner();
  return last && TeamOf(last) == TeamOf(p);
}

bool SoccerAIUnSelected::Target(engine::Vec3& spot) const {
  const PlayerController* p = Player();
  const bool ours = AttackPhase();
  if (!spots_.Spot(p, ours ? CampPlaceType::attack : CampPlaceType::defense, spot)) return false;
  const FormationShift* shift = spots_.Shift(p);
  PlayerController* carrier = BallController::GetOwner();
  if (carrier && ours && shift && AmongNearest(p, carrier, shift->supportMates))
    spot = shift->Support(carrier->transform().position(), spot, spots_.Forward(p));
  return true;
}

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
  if (selected && selected->Locomotion()->isJoint() && BCE::IsBallMostNearUnselected(p)) {
    aiState = SoccerAIState::helpTug;
    return;
  }
  if (!BCE::IsBallfromMyTeam(p) && ChasesTheBall(p)) {
    aiState = SoccerAIState::followBall;
    return;
  }
  engine::Vec3 spot;
  const FormationShift* shift = spots_.Shift(p);
  const bool hasSpot = Target(spot);
  // Seen from above: a player in the air over his spot is on it.
  const engine::Vec3 off = spot - p->transform().position();
  const float arrive = shift ? shift->arrive : 1.5f;
  const bool atSpot = hasSpot && off.x * off.x + off.z * off.z <= arrive * arrive;
  // No spot to go to (no field markers) is standing on it too.
  if (atSpot || !hasSpot || GME::IsSelected(p) || (!BallController::HasOwner() && !KeepsPhase())) {
    Lookat(BallController::GetPosition());
    return;
  }
  Stop();
  aiState = SoccerAIState::goToDefaultPosition;
}

void SoccerAIUnSelected::Handle_GoToDefaultState() {
  PlayerController* p = Player();
  if (GME::IsSelected(p) || (!BallController::HasOwner() && !KeepsPhase())) {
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
  engine::Vec3 target;
  if (!Target(target)) {
    // No spot to run to: stand and watch the ball.
    Stop();
    aiState = SoccerAIState::nothing;
    return;
  }
  SteerByAgent();
  // A spot that moves with the ball is asked for again once it has moved a
  // metre: not a new path every frame.
  engine::NavMeshAgent* agent = Agent();
  const engine::Vec3 d = agent ? agent->destination() - target : engine::Vec3(0.0f);
  const FormationShift* shift = spots_.Shift(p);
  const float retarget = shift ? shift->retarget : 0.0f;
  if (!shift || !agent || !agent->hasPath() || d.x * d.x + d.z * d.z > retarget * retarget) SetDestination(target);
  if (Locomotion()->IsAgentDone()) {
    Stop();
    aiState = SoccerAIState::nothing;
  }
}

void SoccerAIUnSelected::Handle_FollowBallState() {
  PlayerController* p = Player();
  if (BCE::IsBallfromMyTeam(p) || !ChasesTheBall(p) || BCE::IsMyBall(p) || GME::IsSelected(p)) {
    Stop();
    aiState = SoccerAIState::nothing;
    return;
  }
  const engine::Vec3 target = BallAtHeightOf(p);
  PlayerController* ahead = nullptr;
  CampTeam opponents = CampPositionExtensions::Enemy(TeamOf(p));
  if (p->IsHitForwad(0.5f, ahead, opponents) && ActionTwoReady(p)) ArmActionTwoMove(&ControllerLocomotion::TriggerPass);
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
