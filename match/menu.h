#pragma once
// The menu buttons' operations: moving between the game's scenes and
// quitting. Playing, choosing the stadium and quitting also ask for an
// interstitial advertisement (the stored setting "Menu").
#include "platform/core/component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace football {

class Menu : public engine::Component {
 public:
  void StadiumSelect();
  void playGame();
  void ExitGame();
  void TeamSelect();
  // Back to the start menu, and to the options screen; no advertisement.
  void BackToMenu();
  void OpenOptions();
  // The screen that sets up a match with another machine.
  void PlayOnline();

  static void Reflect(engine::TypeBuilder<Menu>& b);

 private:
  // A new scene starts running: a pause or a goal of the scene left behind
  // must not freeze it.
  static void Load(const char* scene);
};

}  // namespace football
