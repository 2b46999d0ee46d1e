// A language's text table and the list of languages: read as the game reads
// them, the table also held against the English one the game ships.
#include "platform/assets/string_table.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_target.h"
#include "platform/assets/load_context.h"

FOOTBALL_FUZZ_TARGET(string_table) {
  fuzz::Prepare();
  const std::string text = fuzz::Text(data, size);
  try {
    engine::ParseLanguageList(text, "strings/languages.json");
  } catch (const engine::LoadError&) {
  }
  try {
    const engine::LanguageTable table = engine::ParseLanguageTable(text, "strings/es.json", "es");
    engine::LanguageTable english;
    english.code = "en";
    english.strings = {{"menu.play", "Play"}, {"online.waiting", "Waiting at {0}"}};
    engine::CompareWithReference(table, english, "strings/es.json");
    for (const auto& [key, words] : table.strings) engine::FillPlaces(words, {"a", "b"});
  } catch (const engine::LoadError&) {
  }
}
