#pragma once
// The advertising component: serves the one-slot request box in the stored
// setting "Menu" (1 interstitial, 2 rewarded video) on its next frame, one
// attempt per request. It lives through every scene load; a copy brought by
// a later scene gives way to the one already kept.
#include <string>

#include "platform/core/component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace football {

class zunads : public engine::Component {
 public:
  zunads();

  void Awake() override;
  // Initialises the service and keeps the object across scene loads.
  void Start() override;
  void Update() override;

  void R_Video();
  void inter_Video();

  const std::string& GameId() const { return gameId; }
  bool duplicate() const { return duplicate_; }

  static void Reflect(engine::TypeBuilder<zunads>& b);

 private:
  std::string gameId;
  bool testMode;
  std::string intersitialId;
  std::string RvideoId;
  bool duplicate_ = false;
};

}  // namespace football
