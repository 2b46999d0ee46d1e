/*
 * Keeps the pitch's markers in a registry and checks them when a scene loads. Each marker hands
 * itself over in Start, and the registry files it twice: in a map by text key, which detects
 * duplicates, and in an array by enum value, which answers lookups. Awake empties both stores, so
 * it has to run before the first marker is added. CheckMarkers works on the scene's objects rather
 * than on these stores, which are filled only later.
 */
#include "match/camp_position.h"

#include "match/player_team.h"
#include "platform/assets/reflect.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace football {

std::string CampPosition::GetKey(CampPlaceSide side, CampPlaceMarcation cpos, CampPlaceType ctype) {
  std::string key(engine::EnumName(side));
  key += engine::EnumName(cpos);
  key += engine::EnumName(ctype);
  return key;
}

void CampPosition::Start() {
  // A marker without a registry simply stays unregistered.
  if (mananger) mananger->AddPosition(this);
}

void CampPosition::Reflect(engine::TypeBuilder<CampPosition>& b) {
  b.Field("side", &CampPosition::side)
      .Field("marcation", &CampPosition::marcation)
      .Field("camptype", &CampPosition::camptype)
      .Field("mananger", &CampPosition::mananger);
}

void CampPositionsManager::Awake() {
  // Both stores are emptied together, since AddPosition tests the map while GetPosition reads the
  // array; a leftover in one would contradict the other.
  positions_.clear();
  for (auto& side : byValue_)
    for (auto& slot : side)
      for (auto& ref : slot) ref = nullptr;
  if (LeftSide) LeftSide->SetActive(true);
  if (RightSide) RightSide->SetActive(true);
}

void CampPositionsManager::AddPosition(CampPosition* position) {
  if (!position) return;
  std::string key = CampPositionExtensions::ToKey(*position);
  auto it = positions_.find(key);
  // An entry whose reference is empty counts as free, so a new marker may take over its key.
  if (it != positions_.end() && it->second) {
    engine::log::Error("field position \"" + key + "\" of " + position->gameObject()->path() +
                       " is already registered by " + it->second->gameObject()->path() + "; the first one keeps it");
    return;
  }
  positions_[key] = position;
  // A marker with values outside the array lives in the map alone, where GetPosition looks for it
  // after the same range test.
  if (InRange(position->Side(), position->Marcation(), position->CampType()))
    byValue_[static_cast<int>(position->Side())][static_cast<int>(position->Marcation())]
            [static_cast<int>(position->CampType())] = position;
}

// Guards the array index against enum values cast from any integer: with kSlots at 22, slot 21
// passes and slot 22 does not.
bool CampPositionsManager::InRange(CampPlaceSide side, CampPlaceMarcation cpos, CampPlaceType ctype) {
  const int s = static_cast<int>(side), m = static_cast<int>(cpos), t = static_cast<int>(ctype);
  return s >= 0 && s < kSides && m >= 0 && m < kSlots && t >= 0 && t < kTypes;
}

CampPosition* CampPositionsManager::GetPosition(CampPlaceSide side, CampPlaceMarcation cpos,
                                                CampPlaceType ctype) const {
  // For values in range the array's answer is final: an empty slot gives null without a search of
  // the map.
  if (InRange(side, cpos, ctype))
    return byValue_[static_cast<int>(side)][static_cast<int>(cpos)][static_cast<int>(ctype)].get();
  auto it = positions_.find(CampPosition::GetKey(side, cpos, ctype));
  return it == positions_.end() ? nullptr : it->second.get();
}

// The deferred check holds this component by reference, so the component must still exist when the
// deferred calls run.
void CampPositionsManager::Reflect(engine::TypeBuilder<CampPositionsManager>& b) {
  b.Field("LeftSide", &CampPositionsManager::LeftSide)
      .Field("RightSide", &CampPositionsManager::RightSide)
      .Validate([](const CampPositionsManager& m, engine::LoadContext& ctx) {
        // Once the markers after the registry in the file have their references too.
        ctx.Defer([&m](engine::LoadContext& c) { m.CheckMarkers(c); });
      });
}

void CampPositionsManager::CheckMarkers(engine::LoadContext& ctx) const {
  const engine::Scene* scene = gameObject() ? gameObject()->scene() : nullptr;
  if (!scene) return;
  // Every key once: a second marker would leave its player without a spot.
  std::map<std::string, const CampPosition*> given;
  for (const CampPosition* p : scene->FindObjectsOfType<CampPosition>(true)) {
    // Markers of another registry are skipped, so two registries in one scene may use the same
    // keys.
    if (p->mananger.get() != this) continue;
    const std::string key = CampPositionExtensions::ToKey(*p);
    // When the key is taken, emplace changes nothing and returns the earlier entry, which lets the
    // error name both markers.
    auto [it, fresh] = given.emplace(key, p);
    if (!fresh)
      ctx.Error("field position \"" + key + "\" is given twice, by " + it->second->gameObject()->path() + " and " +
                p->gameObject()->path());
  }
  // Every slot a player plays has its spots on both sides, in defense and in
  // attack. A registry without any marker is a pitch without field positions
  // (a test's small pitch, where the players are placed by hand).
  if (given.empty()) return;
  // A player on marcation_3 asks for four keys, from "leftmarcation_3defense" to
  // "rightmarcation_3attack". Players sharing a slot share its keys, and the first one found is
  // named in the error.
  std::map<std::string, const PlayerTeam*> needed;
  for (const PlayerTeam* t : scene->FindObjectsOfType<PlayerTeam>(true))
    for (CampPlaceSide side : {CampPlaceSide::left, CampPlaceSide::right})
      for (CampPlaceType type : {CampPlaceType::defense, CampPlaceType::attack})
        needed.emplace(CampPosition::GetKey(side, t->PlaceMarcation(), type), t);
  for (const auto& [key, player] : needed)
    if (!given.count(key))
      ctx.Error("field position \"" + key + "\" is missing (" + player->gameObject()->path() + " plays " +
                std::string(engine::EnumName(player->PlaceMarcation())) + ")");
}

CampTeam CampPositionExtensions::Enemy(CampTeam team) {
  return team == CampTeam::Team_A ? CampTeam::Team_B : CampTeam::Team_A;
}

// Only deffender leads to middle; middle and attack both give attack, so repeated calls settle
// there.
CampActionAttribute CampPositionExtensions::Next(CampActionAttribute a) {
  return a == CampActionAttribute::deffender ? CampActionAttribute::middle : CampActionAttribute::attack;
}

CampActionAttribute CampPositionExtensions::Prev(CampActionAttribute a) {
  return a == CampActionAttribute::attack ? CampActionAttribute::middle : CampActionAttribute::deffender;
}

std::string CampPositionExtensions::ToKey(const CampPosition& p) {
  return CampPosition::GetKey(p.Side(), p.Marcation(), p.CampType());
}

}  // namespace football
