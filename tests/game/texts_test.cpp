// The game's texts: every language shipped says everything English says,
// every key the game asks for is in English, the language is chosen as the
// player expects, and the Options screen's choice shows at once.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "match/game_settings.h"
#include "platform/assets/string_table.h"
#include "platform/ui/ui_components.h"
#include "screens_fixture.h"
#include "ui/language_choice.h"

namespace football::test {
namespace {

namespace fs = std::filesystem;

TEST(GameTexts, EveryLanguageShippedHasExactlyTheEnglishKeys) {
  engine::AssetDatabase assets(FOOTBALL_ASSET_DIR);
  const engine::StringTable& table = assets.strings();
  ASSERT_EQ(assets.stringsProblem(), "");  // a key English lacks, or a stray place, is refused here
  ASSERT_GE(table.languages().size(), 2u);
  EXPECT_EQ(table.languages().front().code, "en");
  for (const auto& language : table.languages()) {
    const std::vector<std::string> missing = table.Missing(language.code);
    std::string list;
    for (const auto& k : missing) list += " " + k;
    EXPECT_TRUE(missing.empty()) << engine::LanguageFile(language.code) << " lacks:" << list;
    // The language choice on the Options screen names every language shipped.
    EXPECT_TRUE(table.Has("options.language." + language.code)) << language.code;
  }
}

// The keys a source file asks for: Tr("group.name"), Words("group.name", ...)
// and keys given to keyed fields (x = "group.name"). A scan by hand: the
// standard library's regular expressions trip the compiler's warnings in the
// sanitizer build.
std::vector<std::string> KeysAskedFor(const std::string& s) {
  auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  // A key: a first part of `first` characters, a dot, then [a-z0-9_.]; the
  // closing quote right after it.
  auto keyAt = [&](size_t at, bool digitsFirst) -> std::string {
    size_t i = at;
    while (i < s.size() && (std::islower(static_cast<unsigned char>(s[i])) || s[i] == '_' ||
                            (digitsFirst && std::isdigit(static_cast<unsigned char>(s[i])))))
      ++i;
    if (i == at || i >= s.size() || s[i] != '.') return "";
    const size_t dot = ++i;
    while (i < s.size() && (std::islower(static_cast<unsigned char>(s[i])) ||
                            std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == '_' || s[i] == '.'))
      ++i;
    if (i == dot || i >= s.size() || s[i] != '"') return "";
    return s.substr(at, i - at);
  };
  std::vector<std::string> keys;
  for (size_t i = 0; i < s.size(); ++i) {
    std::string key;
    for (const std::string call : {"Tr(\"", "Words(\""})
      if (s.compare(i, call.size(), call) == 0 && (i == 0 || !word(s[i - 1]))) key = keyAt(i + call.size(), true);
    if (key.empty() && s.compare(i, 3, "= \"") == 0) key = keyAt(i + 3, false);
    if (!key.empty()) keys.push_back(key);
  }
  return keys;
}

TEST(GameTexts, EveryKeyTheGameAsksForIsInEnglish) {
  auto e = MakeGameEngine();
  const engine::StringTable& table = e->assets().strings();
  // The scenes: loading refuses a keyed field whose key English lacks.
  for (const auto& f : fs::directory_iterator(fs::path(FOOTBALL_ASSET_DIR) / "scenes")) {
    const std::string name = f.path().stem().string();
    EXPECT_NO_THROW(e->LoadScene(name)) << name;
  }
  // The code: Tr("key"), Words("key", ...) and keys given to keyed fields (x = "group.name").
  const fs::path source = fs::path(FOOTBALL_ASSET_DIR).parent_path();
  std::set<std::string> keys;
  for (const char* dir : {"app", "ai", "ball", "control", "duels", "game", "match", "player", "skills", "ui"})
    for (const auto& f : fs::recursive_directory_iterator(source / dir)) {
      if (f.path().extension() != ".cpp" && f.path().extension() != ".h") continue;
      std::ifstream in(f.path());
      std::stringstream text;
      text << in.rdbuf();
      const std::string s = text.str();
      for (const std::string& key : KeysAskedFor(s)) {
        keys.insert(key);
        EXPECT_TRUE(table.Has(key)) << f.path() << " asks for \"" << key << "\", which strings/en.json lacks";
      }
    }
  // The scan sees the code's texts (the status lines of network play among them).
  EXPECT_TRUE(keys.count("online.waiting"));
  EXPECT_TRUE(keys.count("options.no_sound_device"));
  EXPECT_TRUE(keys.count("ads.headline"));
}

TEST(GameTexts, TheLanguageIsTheCommandLinesThenTheStoredChoiceThenTheSystems) {
  engine::StringTable table;
  table.Set({{"en", "English", {}}, {"es", "Español", {}}});
  const struct {
    const char* asked;
    int setting;
    const char* system;
    const char* want;
    bool noted;
  } cases[] = {
      {"", 0, "", "en", false},                                  // nothing says: English
      {"", 0, "es", "es", false},                                // the system's
      {"", 0, "de", "en", true},                                 // a system language without texts: English, said
      {"", 1, "es", "en", false},                                // the stored choice over the system's
      {"", 2, "", "es", false},     {"", 7, "es", "es", false},  // a stored choice beyond the list counts as none
      {"es", 1, "en", "es", false},                              // the command line over everything
      {"xx", 2, "es", "en", true},                               // an unknown one: English, said
  };
  for (const auto& c : cases) {
    const LanguageChoice got = ChooseLanguage(table, c.asked, c.setting, c.system);
    EXPECT_EQ(got.code, c.want) << c.asked << " " << c.setting << " " << c.system;
    EXPECT_EQ(!got.note.empty(), c.noted) << got.note;
  }
  EXPECT_NE(ChooseLanguage(table, "xx", 0, "").note.find("\"xx\""), std::string::npos);
}

TEST(GameTexts, ChoosingALanguageOnTheOptionsScreenShowsItAtOnce) {
  ScreensFixture s;
  s.Load(scenes::kOptions);
  s.Step();
  auto title = [&] { return s.Get<engine::Text>("Screen/Title")->text; };
  auto sound = [&] { return s.Get<engine::Text>("Screen/Sound/Label")->text; };
  auto upKey = [&] { return s.Get<engine::Text>("Screen/KeyP2_0/Label")->text; };
  EXPECT_EQ(title(), "Options");
  EXPECT_EQ(s.Get<engine::Text>("Screen/Language/Label")->text, "Language: From the system");
  EXPECT_EQ(upKey(), "Up: Up Arrow");

  s.settings().SetInt(settings::kLanguage, 2);  // the second language shipped: Spanish
  s.Step(2);
  EXPECT_EQ(title(), "Opciones");
  EXPECT_EQ(sound().rfind("Sonido: ", 0), 0u) << sound();
  EXPECT_EQ(s.Get<engine::Text>("Screen/Language/Label")->text, "Idioma: Español");
  EXPECT_EQ(upKey(), "Arriba: Flecha arriba");  // the keyboard's names too
  // The next screen comes in the same language.
  s.Load(scenes::kStartMenu);
  s.Step();
  EXPECT_EQ(s.Get<engine::Text>("Screen/Play/Label")->text, "Jugar");

  s.Load(scenes::kOptions);
  s.Step();
  s.settings().SetInt(settings::kLanguage, 1);
  s.Step(2);
  EXPECT_EQ(title(), "Options");
}

}  // namespace
}  // namespace football::test
