#pragma once
// Which language the menus and the HUD show: the one asked for on the
// command line, else the Options screen's choice, else the system's locale,
// else English. A language the game has no texts for shows English, and the
// note says so. On the Options screen, LanguageSwitch applies a new choice at
// once.
#include <string>
#include <string_view>

#include "platform/core/component.h"

namespace engine {
template <class T>
class TypeBuilder;
class StringTable;
class Engine;
}  // namespace engine

namespace football {

struct LanguageChoice {
  std::string code;  // a language the tables have
  std::string note;  // why it is not the one asked for ("" when it is)
};

// `asked` from the command line ("" none), `setting` the stored choice (0 the
// system's), `system` the locale's language ("" none, as for C/POSIX).
LanguageChoice ChooseLanguage(const engine::StringTable& tables, std::string_view asked, int setting,
                              std::string_view system);

// Chooses with the engine's tables, its stored choice and this process's
// locale, and shows it. `note` gets what ChooseLanguage said.
void ApplyLanguage(engine::Engine& engine, std::string_view asked, std::string* note = nullptr);

class LanguageSwitch : public engine::Component {
 public:
  void Awake() override;
  void Update() override;
  static void Reflect(engine::TypeBuilder<LanguageSwitch>& b);

 private:
  int seen_ = 0;
};

}  // namespace football
