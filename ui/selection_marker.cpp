/*
 * Restyles a team's selection marker in every LateUpdate by who drives the team. TeamOf finds the
 * team that uses this object as its selector, and the team's input type then decides the ring's
 * colour and width and whether the label shows. Nothing is remembered between frames, so a change
 * of driver shows at the next update.
 */
#include "ui/selection_marker.h"

#include "control/multi_selection.h"
#include "match/game_manager.h"
#include "platform/assets/reflect.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/ui_components.h"

namespace football {
namespace {
// The team whose selector placed this marker, if any.
const GameManager::TeamManager* TeamOf(const engine::GameObject* marker) {
  GameManager* gm = GameManager::instance.get();
  if (!gm) return nullptr;
  for (CampTeam t : {CampTeam::Team_A, CampTeam::Team_B}) {
    const GameManager::TeamManager* record = gm->GetTeamManager(t);
    // Compares the objects themselves, not names, and passes over a team that has no record or no
    // selection yet.
    if (record && record->MultSelection() && record->MultSelection()->Selector() == marker) return record;
  }
  return nullptr;
}
}  // namespace

void SelectionMarker::LateUpdate() {
  const GameManager::TeamManager* team = TeamOf(gameObject());
  // A marker that belongs to no team looks like the computer's.
  const ControllerInputType driver = team ? team->inputType : ControllerInputType::ControllerCPU;
  const bool person = driver != ControllerInputType::ControllerCPU;
  if (ring) {
    ring->color = driver == ControllerInputType::Controller1   ? player1Color
                  : driver == ControllerInputType::Controller2 ? player2Color
                                                               : computerColor;
    // A larger inner radius leaves a thinner band: 0.68 leaves 0.32 of the radius, 0.88 only 0.12.
    ring->innerRadius = person ? personRing : computerRing;
  }
  // Switches the label only when its state differs, not on every frame.
  if (label && label->activeSelf() != person) label->SetActive(person);
  if (labelText && person) {
    labelText->text = driver == ControllerInputType::Controller1 ? player1Label : player2Label;
    // Takes the colour set on the ring above, so the ring has to come first; without a ring the
    // text keeps its own.
    labelText->color = ring ? ring->color : labelText->color;
  }
}

void SelectionMarker::Reflect(engine::TypeBuilder<SelectionMarker>& b) {
  b.Field("ring", &SelectionMarker::ring)
      .Field("label", &SelectionMarker::label)
      .Field("labelText", &SelectionMarker::labelText)
      .Field("player1Color", &SelectionMarker::player1Color)
      .Field("player2Color", &SelectionMarker::player2Color)
      .Field("computerColor", &SelectionMarker::computerColor)
      .Field("player1Label", &SelectionMarker::player1Label)
      .Field("player2Label", &SelectionMarker::player2Label)
      .Field("personRing", &SelectionMarker::personRing)
      .Field("computerRing", &SelectionMarker::computerRing);
}

}  // namespace football
