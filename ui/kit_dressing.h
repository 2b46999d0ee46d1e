#pragma once
// Putting kits on the figures: one figure (the team screen's models), and
// every player of a match with the teams' colour strips on the scoreboard,
// in the kits the stored team choices pick (match/kit_list.h decides which).
#include <memory>

#include "platform/core/component.h"

namespace engine {
template <class T>
class TypeBuilder;
class Image;
}  // namespace engine

namespace football {

class FigureRenderer;
class KitList;
struct Kit;

// The goalkeeper wears the kit's keeper shirt.
void DressInKit(FigureRenderer& figure, const Kit& kit, bool goalkeeper);

class MatchKits : public engine::Component {
 public:
  std::shared_ptr<KitList> kits;
  // Colour strips of the teams on the scoreboard, painted in their shirts.
  engine::Ref<engine::Image> kitSwatchA;
  engine::Ref<engine::Image> kitSwatchB;

  void Awake() override;

  static void Reflect(engine::TypeBuilder<MatchKits>& b);
};

}  // namespace football
