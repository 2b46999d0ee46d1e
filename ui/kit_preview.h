#pragma once
// Dresses a figure in the kit a stored setting picks (the team screen's
// models), following the setting as it changes.
#include <memory>
#include <string>

#include "platform/core/component.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace football {

class FigureRenderer;

class KitList;

class KitPreview : public engine::Component {
 public:
  std::string setting;
  int defaultKit = 0;
  std::shared_ptr<KitList> kits;
  engine::Ref<FigureRenderer> figure;
  bool goalkeeper = false;

  void Awake() override { Update(); }
  void Update() override;

  static void Reflect(engine::TypeBuilder<KitPreview>& b);
};

}  // namespace football
