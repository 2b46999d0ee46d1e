#include "match/camp_position.h"

#include "platform/assets/reflect.h"
#include "platform/core/log.h"

namespace football {

std::string CampPosition::GetKey(CampPlaceSide side, CampPlaceMarcation cpos, CampPlaceType ctype) {
  std::string key(engine::EnumName(side));
  key += engine::EnumName(cpos);
  key += engine::EnumName(ctype);
  return key;
}

void CampPosition::Start() {
  if (mananger) mananger->AddPosition(this);
}

void CampPosition::Reflect(engine::TypeBuilder<CampPosition>& b) {
  b.Field("side", &CampPosition::side)
      .Field("marcation", &CampPosition::marcation)
      .Field("camptype", &CampPosition::camptype)
      .Field("mananger", &CampPosition::mananger);
}

void CampPositionsManager::Awake() {
  positions_.clear();
  for (auto& side : byValue_)
    for (auto& slot : side)
      for (auto& type : slot) type = nullptr;
  if (LeftSide) LeftSide->SetActive(true);
  if (RightSide) RightSide->SetActive(true);
}

void CampPositionsManager::AddPosition(CampPosition* position) {
  if (!position) return;
  std::string key = CampPositionExtensions::ToKey(*position);
  auto it = positions_.find(key);
  if (it != positions_.end() && it->second) {
    engine::log::Error("field position \"" + key + "\" of " + position->gameObject()->path() +
                       " is already registered by " + it->second->gameObject()->path() +
                       "; the first one keeps it");
    return;
  }
  positions_[key] = position;
  const int side = static_cast<int>(position->Side()), slot = static_cast<int>(position->Marcation()),
            type = static_cast<int>(position->CampType());
  if (side >= 0 && side < kSides && slot >= 0 && slot < kSlots && type >= 0 && type < kTypes)
    byValue_[side][slot][type] = position;
}

CampPosition* CampPositionsManager::GetPosition(CampPlaceSide side, CampPlaceMarcation cpos,
                                                CampPlaceType ctype) const {
  const int si = static_cast<int>(side), slot = static_cast<int>(cpos), type = static_cast<int>(ctype);
  if (si >= 0 && si < kSides && slot >= 0 && slot < kSlots && type >= 0 && type < kTypes)
    return byValue_[si][slot][type].get();
  auto it = positions_.find(CampPosition::GetKey(side, cpos, ctype));
  return it == positions_.end() ? nullptr : it->second.get();
}

void CampPositionsManager::Reflect(engine::TypeBuilder<CampPositionsManager>& b) {
  b.Field("LeftSide", &CampPositionsManager::LeftSide).Field("RightSide", &CampPositionsManager::RightSide);
}

CampTeam CampPositionExtensions::Enemy(CampTeam team) {
  return team == CampTeam::Team_A ? CampTeam::Team_B : CampTeam::Team_A;
}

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
