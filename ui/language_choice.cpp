/*
 * Settles on one language code and hands it to the engine. ChooseLanguage only decides, from the
 * values it is given; ApplyLanguage collects those values, switches the engine over and passes the
 * note on. LanguageSwitch polls the stored choice and goes through ApplyLanguage again when it
 * changes.
 */
#include "ui/language_choice.h"

#include "match/game_settings.h"
#include "platform/assets/reflect.h"
#include "platform/assets/string_table.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/ui_components.h"

namespace football {
namespace {

std::string Shipped(const engine::StringTable& tables) {
  std::string out;
  for (const auto& t : tables.languages()) out += (out.empty() ? "" : ", ") + t.code;
  return out.empty() ? std::string(engine::kReferenceLanguage) : out;
}

}  // namespace

LanguageChoice ChooseLanguage(const engine::StringTable& tables, std::string_view asked, int setting,
                              std::string_view system) {
  // The first table stands in for a missing language; the reference code is used only when there
  // are no tables at all.
  const std::string fallback = tables.empty() ? engine::kReferenceLanguage : tables.languages().front().code;
  auto shipped = [&](std::string_view code) { return tables.IndexOf(code) >= 0; };
  if (!asked.empty()) {
    if (shipped(asked)) return {std::string(asked), ""};
    return {fallback, "there are no texts in the language \"" + std::string(asked) + "\" (--language); showing " +
                          fallback + " (languages: " + Shipped(tables) + ")"};
  }
  const auto& list = tables.languages();
  // The stored choice counts from 1, so 1 is list[0] and 0 means no choice. A number past the end
  // of the list is passed over and the system's language decides.
  if (setting > 0 && static_cast<std::size_t>(setting) <= list.size())
    return {list[static_cast<std::size_t>(setting) - 1].code, ""};
  if (system.empty()) return {fallback, ""};
  if (shipped(system)) return {std::string(system), ""};
  return {fallback, "there are no texts in the system's language \"" + std::string(system) +
                        "\" (LC_ALL, LC_MESSAGES, LANG); showing " + fallback +
                        " (--language or Options choose another)"};
}

void ApplyLanguage(engine::Engine& engine, std::string_view asked, std::string* note) {
  const LanguageChoice c = ChooseLanguage(engine.assets().strings(), asked,
                                          engine.settings().GetInt(settings::kLanguage, 0), engine::SystemLanguage());
  engine::UseLanguage(engine, c.code);
  if (note) *note = c.note;
}

// Remembering the choice already in force keeps the first Update from applying it again, which
// would override --language.
void LanguageSwitch::Awake() { seen_ = settings::Get(settings::kLanguage, 0); }

void LanguageSwitch::Update() {
  const int now = settings::Get(settings::kLanguage, 0);
  if (now == seen_) return;
  seen_ = now;
  // A choice made here wins over --language from now on.
  if (engine::Engine* e = engine::Engine::Current()) ApplyLanguage(*e, "");
}

void LanguageSwitch::Reflect(engine::TypeBuilder<LanguageSwitch>&) {}

}  // namespace football
