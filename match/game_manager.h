#pragma once
// The match-wide component: the two team records, the field-position
// registry, the pass indicator and the centre marker, and the team and
// controller questions everybody asks.
#include <cstdint>
#include <vector>

#include "ball/ball_controller.h"
#include "control/player_input.h"
#include "match/match_types.h"
#include "match/proximity_cache.h"
#include "platform/core/component.h"
#include "platform/core/engine_local.h"
#include "platform/core/gameobject.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace football {

class CampPositionsManager;
class MultiSelection;
class PlayerController;
class PlayerIndicator;

class GameManager : public engine::Component {
 public:
  // One team's record, stored with the scene.
  class TeamManager {
   public:
    CampTeam team = CampTeam::None;
    CampPlaceSide side = CampPlaceSide::left;
    ControllerInputType inputType = ControllerInputType::ControllerCPU;
    GameOptionMode selectionMode = GameOptionMode::automatric;
    engine::TransformRef goalPosition;
    PlayerInput playerInput;
    bool autoFoundPlayers = false;

    // A fresh copy of the team's players; callers may filter it freely.
    std::vector<PlayerController*> Players() const;
    // Human-driven (Controller1 or Controller2).
    bool isControllerType() const { return static_cast<int>(inputType) < 2; }
    MultiSelection* MultSelection() const { return multSelection.get(); }

    // Gathers the team's players from the scene and hands the selector its team.
    void Start(engine::Scene& scene);
    // Appends every entry, order kept.
    void SetPlayers(const std::vector<PlayerController*>& list);
    // The first player of the list (able or not) holding the slot, or none.
    PlayerController* GetPlayerInMarcation(CampPlaceMarcation marcation) const;

    // The raw list, in gathering order.
    const std::vector<engine::Ref<PlayerController>>& playersList() const { return players; }
    // Grows whenever this team's list is filled.
    std::uint64_t listChanges() const { return listChanges_; }

    static constexpr const char* kTypeName = "TeamManager";
    static void Reflect(engine::TypeBuilder<TeamManager>& b);

   private:
    friend class GameManager;
    std::uint64_t listChanges_ = 0;
    std::vector<engine::Ref<PlayerController>> players;
    engine::Ref<MultiSelection> multSelection;
  };

  // The game manager created last (of the engine running on the thread).
  static const engine::EngineLocal<engine::Ref<GameManager>> instance;
  // The game manager and the ball both exist (asked by every player many
  // times a frame: inline, one look at the engine's values for both).
  static bool isReady() { return instance.get() != nullptr && BallController::isReady(); }

  void Awake() override;
  void Start() override;

  // ---- team records --------------------------------------------------------
  // teamMananger1 when its team is `team`, otherwise teamMananger2.
  TeamManager* GetTeamManager(CampTeam team);
  const TeamManager* GetTeamManager(CampTeam team) const;
  // The record driven by `inputType` (teamMananger1 first), or none.
  TeamManager* GetTeamManager(ControllerInputType inputType);
  // teamMananger2 when `team` is teamMananger1's team, else teamMananger1.
  TeamManager* GetEnemyTeamManager(CampTeam team);
  const TeamManager* GetEnemyTeamManager(CampTeam team) const;
  TeamManager& teamRecord1() { return teamMananger1; }
  TeamManager& teamRecord2() { return teamMananger2; }
  const TeamManager& teamRecord1() const { return teamMananger1; }
  const TeamManager& teamRecord2() const { return teamMananger2; }

  // ---- team and controller queries -------------------------------------------
  std::vector<PlayerController*> GetPlayers(CampTeam team) const;
  // Team 1's players, then team 2's.
  std::vector<PlayerController*> GetPlayers() const;
  ControllerInputType GetControllerType(CampTeam team) const;
  CampPlaceSide GetTeamPlaceSide(CampTeam team) const;
  GameOptionMode GetSelectionMode(CampTeam team) const;
  const PlayerInput* GetPlayerinput(CampTeam team) const;
  CampTeam GetTeam(ControllerInputType inputType);
  bool IsIA(CampTeam team) const;
  bool IsControllerCPU(CampTeam team) const { return IsIA(team); }
  bool IsController1(CampTeam team) const;
  bool IsController2(CampTeam team) const;
  bool HasTwoPlayers() const;
  bool HasOnlyAI() const;
  PlayerController* GetSelectedPlayer(CampTeam team) const;
  bool IsSelectedPlayer(const PlayerController* player) const;
  void SelectPlayer(PlayerController* player);
  void IndicatePlayer(PlayerController* player);
  void ResetIndicator();

  // ---- proximity, marking and goal queries -----------------------------------
  // Able players only; ties go to the player listed first.
  PlayerController* GetPlayerNearBall(CampTeam team) const;
  PlayerController* GetPlayerNearBallUnselected(CampTeam team) const;
  PlayerController* GetPlayerNearBallUnselectedWithSkillTwo(CampTeam team) const;
  PlayerController* GetPlayerNearBall(CampTeam team, CampActionAttribute campAcation) const;
  // The able player of `team` nearest the ball who does not keep goal for
  // the computer (the keeper stays in his box: he neither presses nor chases
  // a ball outside it).
  PlayerController* GetOutfielderNearBall(CampTeam team) const;
  // Able players at most `near` from the ball, order kept.
  std::vector<PlayerController*> GetPlayersNearBall(CampTeam team, float near) const;
  // The same into `out` (cleared first), for callers that ask every frame.
  void GetPlayersNearBall(CampTeam team, float near, std::vector<PlayerController*>& out) const;
  PlayerController* GetTeamPlayerNear(const PlayerController* controller) const;
  PlayerController* GetEnemyPlayerNear(const PlayerController* controller) const;
  PlayerController* GetPlayerNear(const PlayerController* controller, CampTeam team) const;
  PlayerController* GetPlayerNear(const PlayerController* controller) const;
  // The player of the team opposed to `campteam` holding the slot (able or not).
  PlayerController* GetPlayerInMarcation(CampTeam campteam, CampPlaceMarcation marcation) const;
  PlayerController* GetEnemyPlayerInMarcation(const PlayerController* player) const;
  // The field marker of the player's slot on its team's side, or none.
  engine::Transform* GetMarcationPosition(const PlayerController* player, CampPlaceType placeType) const;
  engine::Transform* GetMyTeamGoalPosition(const PlayerController* player) const;
  engine::Transform* GetEnemyGoalPosition(const PlayerController* player) const;

  CampPositionsManager* PlacesManager() const { return placesManager.get(); }
  PlayerIndicator* Indicator() const { return indicator.get(); }

  engine::TransformRef midCampTransform;

  static void Reflect(engine::TypeBuilder<GameManager>& b);

 private:
  engine::Ref<CampPositionsManager> placesManager;
  TeamManager teamMananger1;
  TeamManager teamMananger2;
  engine::Ref<PlayerIndicator> indicator;
  mutable ProximityCache proximity_;
};

using TeamManager = GameManager::TeamManager;

}  // namespace football
