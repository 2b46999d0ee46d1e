#pragma once
// The kits a team can wear: shirt, shorts and socks, and the goalkeeper's
// shirt. A data asset; the team choice stores an index into it. Which kit
// each team wears is match data; putting it on the figures is the
// presentation's (ui/kit_dressing.h).
#include <string>
#include <vector>

#include "platform/assets/asset_database.h"
#include "platform/core/math.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace football {

struct Kit {
  std::string name;
  engine::Vec4 shirt{1.0f};
  engine::Vec4 shorts{1.0f};
  engine::Vec4 socks{1.0f};
  engine::Vec4 keeper{1.0f};

  static constexpr const char* kTypeName = "Kit";
  static void Reflect(engine::TypeBuilder<Kit>& b);
};

// The two teams' kits in a match; none leaves that team as the scene dresses it.
struct KitsWorn {
  const Kit* teamA = nullptr;
  const Kit* teamB = nullptr;
};

class KitList : public engine::DataAsset {
 public:
  std::vector<Kit> kits;
  // The kit at `index`, or none.
  const Kit* At(int index) const;
  // The kits for the stored choices `a` and `b`: the same kit on both sides
  // puts Team_B in the next one, so that the shirts never clash.
  KitsWorn ForMatch(int a, int b) const;
  static void Reflect(engine::TypeBuilder<KitList>& b);
};

// How far apart two colours look: the distance of their sRGB values in
// CIELAB (CIE76). About 2 is just noticeable; shirts a player must tell apart
// at a glance, on a small screen and across the pitch, want 45 or more.
float ColourDistance(const engine::Vec4& a, const engine::Vec4& b);

}  // namespace football
