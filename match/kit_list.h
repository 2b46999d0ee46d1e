#pragma once
// The kits a team can wear: shirt, shorts and socks, and the goalkeeper's
// shirt. A data asset; the team choice stores an index into it.
#include <string>
#include <vector>

#include "platform/assets/asset_database.h"
#include "platform/core/math.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace football {

class FigureRenderer;

struct Kit {
  std::string name;
  engine::Vec4 shirt{1.0f};
  engine::Vec4 shorts{1.0f};
  engine::Vec4 socks{1.0f};
  engine::Vec4 keeper{1.0f};

  // Puts the kit on a figure (the goalkeeper's shirt when `goalkeeper`).
  void Dress(FigureRenderer& figure, bool goalkeeper) const;

  static constexpr const char* kTypeName = "Kit";
  static void Reflect(engine::TypeBuilder<Kit>& b);
};

class KitList : public engine::DataAsset {
 public:
  std::vector<Kit> kits;
  // The kit at `index`, or none.
  const Kit* At(int index) const;
  static void Reflect(engine::TypeBuilder<KitList>& b);
};

}  // namespace football
