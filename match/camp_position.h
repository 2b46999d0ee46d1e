#pragma once
// Field positions: a marker per (side, slot, defense/attack) placed on the
// pitch, and the registry that finds them by a text key.
#include <map>
#include <string>

#include "match/match_types.h"
#include "platform/core/component.h"
#include "platform/core/gameobject.h"

namespace engine {
template <class T>
class TypeBuilder;
class LoadContext;
}  // namespace engine

namespace football {

class CampPositionsManager;

class CampPosition : public engine::Component {
 public:
  // Joins the registry before the first frame.
  void Start() override;

  CampPlaceSide Side() const { return side; }
  CampPlaceMarcation Marcation() const { return marcation; }
  CampPlaceType CampType() const { return camptype; }

  // "left" + "marcation_3" + "defense" -> "leftmarcation_3defense".
  static std::string GetKey(CampPlaceSide side, CampPlaceMarcation cpos, CampPlaceType ctype);

  // The registry to join.
  engine::Ref<CampPositionsManager> mananger;

  static void Reflect(engine::TypeBuilder<CampPosition>& b);

 private:
  CampPlaceSide side = CampPlaceSide::left;
  CampPlaceMarcation marcation = CampPlaceMarcation::marcation_0;
  CampPlaceType camptype = CampPlaceType::defense;
};

class CampPositionsManager : public engine::Component {
 public:
  // Creates the registry, then activates the two side parents so that their
  // markers register.
  void Awake() override;

  // Stores the marker under its key; a second marker with a taken key is
  // rejected with an error and the first keeps it (a loaded scene has none:
  // CheckMarkers refuses it).
  void AddPosition(CampPosition* position);
  // The marker registered under the key of the three values, or none.
  CampPosition* GetPosition(CampPlaceSide side, CampPlaceMarcation cpos, CampPlaceType ctype) const;

  const std::map<std::string, engine::Ref<CampPosition>>& positions() const { return positions_; }

  static void Reflect(engine::TypeBuilder<CampPositionsManager>& b);

 private:
  engine::Ref<engine::GameObject> LeftSide;
  engine::Ref<engine::GameObject> RightSide;
  std::map<std::string, engine::Ref<CampPosition>> positions_;
  // The same markers by their three values, for the players' lookups every
  // frame (the text key stays the registry's).
  static constexpr int kSides = 2, kSlots = 22, kTypes = 2;  // every slot value
  engine::Ref<CampPosition> byValue_[kSides][kSlots][kTypes];
  static bool InRange(CampPlaceSide side, CampPlaceMarcation cpos, CampPlaceType ctype);
  // At load: each key of this registry's markers is given once, and, when it
  // has any, every slot a player of the scene plays has its four spots.
  void CheckMarkers(engine::LoadContext& ctx) const;
};

struct CampPositionExtensions {
  // Team_B for Team_A; Team_A for every other value.
  static CampTeam Enemy(CampTeam team);
  // The next role line forward, saturating at attack.
  static CampActionAttribute Next(CampActionAttribute campAction);
  // The previous role line, saturating at deffender.
  static CampActionAttribute Prev(CampActionAttribute campAction);
  static std::string ToKey(const CampPosition& scgp);
};

}  // namespace football
