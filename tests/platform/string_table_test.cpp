// The text tables: lookup with its fallbacks, the files' errors, keyed labels
// in scene files, and the language a locale names.
#include <gtest/gtest.h>

#include "platform/assets/scene_writer.h"
#include "platform/assets/string_table.h"
#include "platform/core/engine.h"
#include "platform/register.h"
#include "platform/ui/ui_components.h"
#include "temp_assets.h"

namespace engine {
namespace {

using test::TempAssets;

// Follows the text tables from their files to the labels of a loaded scene. Tables writes a
// language list and the language files into a temporary asset folder, and an AssetDatabase on that
// folder gives the StringTable, or a problem text when the files are refused. English is the
// reference: other languages fall back to its words, and their keys and places are checked against
// it. The later tests switch the language under a live scene, and the last one derives a language
// code from locale settings.
const char* kList = R"({"languages": ["en", "es"]})";
const char* kEnglish = R"({"language": "English", "strings": {
  "menu.play": "Play", "menu.quit": "Quit", "online.waiting": "Waiting at {0}"}})";
// Spanish lacks "menu.quit": it shows the English words.
const char* kSpanish = R"({"language": "Español", "strings": {
  "menu.play": "Jugar", "online.waiting": "Esperando en {0}"}})";

// dir is built before the constructor body writes into it, and its destructor deletes the folder,
// so a Tables must outlive whatever still reads from there. An empty Spanish text writes no
// es.json although the list may name it, which gives the "listed, not there" case.
struct Tables {
  TempAssets dir{"strings", {"scenes", "strings"}};
  Tables(const std::string& list = kList, const std::string& en = kEnglish, const std::string& es = kSpanish) {
    dir.Write("strings/languages.json", list);
    dir.Write("strings/en.json", en);
    if (!es.empty()) dir.Write("strings/es.json", es);
  }
};

TEST(StringTable, ALanguageShowsItsWordsAndEnglishWhereItHasNone) {
  Tables t;
  AssetDatabase assets(t.dir.root().string());
  StringTable& table = assets.strings();
  ASSERT_EQ(assets.stringsProblem(), "");
  ASSERT_EQ(table.languages().size(), 2u);
  EXPECT_EQ(table.languages()[1].name, "Español");
  EXPECT_EQ(table.language(), "en");
  EXPECT_EQ(table.Get("menu.play"), "Play");

  EXPECT_TRUE(table.Use("es"));
  EXPECT_EQ(table.Get("menu.play"), "Jugar");
  EXPECT_EQ(table.Get("menu.quit"), "Quit");             // missing in Spanish: English
  EXPECT_EQ(table.Get("menu.nothing"), "menu.nothing");  // missing everywhere: the key shows
  EXPECT_EQ(table.Find("menu.nothing"), nullptr);        // unless asked for as optional
  ASSERT_NE(table.Find("menu.quit"), nullptr);
  EXPECT_EQ(*table.Find("menu.quit"), "Quit");
  EXPECT_EQ(FillPlaces(table.Get("online.waiting"), {"127.0.0.1:7777"}), "Esperando en 127.0.0.1:7777");
  // Missing lists the keys that English has and the given language lacks, which are the ones shown
  // in English.
  EXPECT_EQ(table.Missing("es"), std::vector<std::string>{"menu.quit"});

  // A language not shipped changes nothing.
  EXPECT_FALSE(table.Use("de"));
  EXPECT_EQ(table.language(), "es");
  // Has counts the English fallback too: es.json lacks "menu.quit" and the answer is still true.
  EXPECT_TRUE(table.Has("menu.quit"));
  EXPECT_FALSE(table.Has("menu.nothing"));
}

TEST(StringTable, PlacesAreFilledAndStrayBracesKept) {
  // A place is a number in braces, counted from 0, and may come in any order or more than once:
  // "{0}{0}" with "ab" gives "abab". With one word, {2} has nothing to show and stays as written.
  const struct {
    const char* text;
    std::vector<std::string> words;
    const char* want;
  } cases[] = {
      {"{0} is {1}", {"Q", "Jump"}, "Q is Jump"},
      {"{1} before {0}", {"a", "b"}, "b before a"},
      {"no word for {2}", {"a"}, "no word for {2}"},
      {"{} {x} {", {"a"}, "{} {x} {"},
      {"{0}{0}", {"ab"}, "abab"},
  };
  for (const auto& c : cases) EXPECT_EQ(FillPlaces(c.text, c.words), c.want) << c.text;
}

TEST(StringTable, ABrokenFileIsRefusedNamingItAndNothingOfItIsUsed) {
  const struct {
    const char* list;
    const char* english;
    const char* spanish;
    // Fragments rather than whole messages, each of which must occur; they pin down the file named
    // and the reason.
    std::vector<const char*> said;  // all in the message
  } cases[] = {
      {kList,
       kEnglish,
       R"({"language": "Español", "strings": {"menu.play": "Jugar",})",
       {"strings/es.json:1:", "invalid JSON"}},
      {kList,
       kEnglish,
       R"({"language": "Español", "strings": {"menu.jugar": "Jugar"}})",
       {"strings/es.json", "\"menu.jugar\" is not a key of strings/en.json"}},
      {kList,
       kEnglish,
       R"({"language": "Español", "strings": {"menu.play": 3}})",
       {"strings/es.json", "/strings/menu.play: expected a string"}},
      {kList,
       kEnglish,
       R"({"language": "Español", "strings": {"online.waiting": "Esperando en {1}"}})",
       {"strings/es.json", "has the place {1} its English text does not have"}},
      {kList, kEnglish, R"({"strings": {}})", {"strings/es.json", "\"language\""}},
      {kList, kEnglish, R"({"language": "Español", "strings": {}, "extra": 1})", {"strings/es.json", "\"extra\""}},
      {kList, kEnglish, "", {"strings/es.json"}},  // listed, not there
      {R"({"languages": ["es", "en"]})", kEnglish, kSpanish, {"strings/languages.json", "English first"}},
      {R"({"languages": ["en", "../../etc"]})", kEnglish, kSpanish, {"strings/languages.json", "not a language code"}},
      {R"({"languages": ["en", "es", "es"]})", kEnglish, kSpanish, {"strings/languages.json", "listed twice"}},
  };
  for (const auto& c : cases) {
    Tables t(c.list, c.english, c.spanish);
    AssetDatabase assets(t.dir.root().string());
    // Reading through the AssetDatabase does not throw here; the error is kept as a text, which is
    // "" when all went well.
    const std::string problem = assets.stringsProblem();
    for (const char* s : c.said) EXPECT_NE(problem.find(s), std::string::npos) << "wanted " << s << " in: " << problem;
    // Most cases have a sound English file, yet even its words must not be used when another file
    // is refused.
    EXPECT_TRUE(assets.strings().empty()) << problem;  // not half read
  }
  // Read straight, a broken table leaves the tables it had.
  Tables good;
  StringTable table;
  // The AssetDatabase is a temporary that ends with this statement, so the table must hold the
  // words itself for the lookups below.
  table.Load(AssetDatabase(good.dir.root().string()));
  ASSERT_TRUE(table.Use("es"));
  good.dir.Write("strings/es.json", "{");
  // Load called directly throws, unlike the stored problem text above. The table must still be in
  // Spanish with its old words afterwards, so neither the words nor the chosen language may change
  // before the new files have proved good.
  EXPECT_THROW(table.Load(AssetDatabase(good.dir.root().string())), LoadError);
  EXPECT_EQ(table.Get("menu.play"), "Jugar");
}

// A scene with a keyed label, read in both languages.
const char* kMenuScene = R"({"objects": [{"name": "Play", "components": [
  {"type": "RectTransform"}, {"type": "Text", "key": "menu.play", "fontSize": 20}]}]})";

struct KeyedScene : ::testing::Test {
  void SetUp() override { RegisterPlatformTypes(); }
  // Looked up anew on every call, because LoadScene replaces the scene and a kept pointer would no
  // longer be valid. Needs a loaded scene with an object "Play" that has a Text.
  Text* PlayLabel(Engine& e) { return e.scene()->Find("Play")->GetComponent<Text>(); }
};

TEST_F(KeyedScene, ALabelShowsItsKeysWordsAndChangesWithTheLanguageAndIsWrittenBackAsTheKey) {
  Tables t;
  t.dir.Write("scenes/Menu.json", kMenuScene);
  // Declared after t, so the engine is destroyed before the asset folder is deleted.
  Engine e(EngineConfig(t.dir.root().string()));
  e.LoadScene("Menu");
  EXPECT_EQ(PlayLabel(e)->text, "Play");
  ASSERT_TRUE(UseLanguage(e, "es"));
  EXPECT_EQ(PlayLabel(e)->text, "Jugar");
  // Tr takes no engine, so this checks that the language set through e also reaches lookups made
  // without one.
  EXPECT_EQ(Tr("menu.play"), "Jugar");
  EXPECT_FALSE(UseLanguage(e, "xx"));
  EXPECT_EQ(PlayLabel(e)->text, "Jugar");

  // Loaded while Spanish shows, then saved: the file keeps the key, not the words.
  e.LoadScene("Menu");
  EXPECT_EQ(PlayLabel(e)->text, "Jugar");
  const Json written = WriteScene(*e.scene(), e.keptScene());
  const std::string dump = written.dump();
  // dump() without an indent writes no space after the colon, and the searched text has to match
  // that.
  EXPECT_NE(dump.find("\"key\":\"menu.play\""), std::string::npos) << dump;
  t.dir.Write("scenes/Saved.json", dump);
  // Back to English before loading: had the file stored the Spanish word instead of the key, the
  // label would still show "Jugar".
  UseLanguage(e, "en");
  e.LoadScene("Saved");
  EXPECT_EQ(PlayLabel(e)->text, "Play");
}

TEST_F(KeyedScene, AnUnknownKeyOrBrokenTablesStopTheSceneNamingTheProblem) {
  Tables t;
  // The key has two letters swapped on purpose; the scene must fail to load instead of showing the
  // raw key as Get does.
  t.dir.Write("scenes/Menu.json", R"({"objects": [{"name": "Play", "components": [
    {"type": "RectTransform"}, {"type": "Text", "key": "menu.plya"}]}]})");
  {
    Engine e(EngineConfig(t.dir.root().string()));
    // LoadErrorOf returns "" for a scene that loads, so an unexpected success fails the searches
    // below.
    const std::string error = TempAssets::LoadErrorOf(e, "Menu");
    EXPECT_NE(error.find("scenes/Menu.json"), std::string::npos) << error;
    EXPECT_NE(error.find("\"menu.plya\" is not a key of strings/en.json"), std::string::npos) << error;
  }
  t.dir.Write("scenes/Menu.json", kMenuScene);
  t.dir.Write("strings/en.json", "{\"language\": \"English\"");
  // A new engine, since the one above had already read the good tables.
  Engine e(EngineConfig(t.dir.root().string()));
  const std::string error = TempAssets::LoadErrorOf(e, "Menu");
  EXPECT_NE(error.find("the texts cannot be read"), std::string::npos) << error;
  EXPECT_NE(error.find("strings/en.json"), std::string::npos) << error;
  // The failed load must leave no scene behind, not even a partial one.
  EXPECT_EQ(e.scene(), nullptr);
}

TEST(Locale, TheFirstSetOfLcAllLcMessagesAndLangNamesTheLanguage) {
  // nullptr stands for an unset variable. The values are passed as arguments, so the real
  // environment is neither read nor changed.
  const struct {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* want;
  } cases[] = {
      {nullptr, nullptr, "es_ES.UTF-8", "es"},
      {"", "", "es_ES.UTF-8", "es"},                  // set but empty counts as not set
      {nullptr, "fr_FR.UTF-8", "es_ES.UTF-8", "fr"},  // LC_MESSAGES before LANG
      {"de_DE@euro", "fr_FR", "es_ES", "de"},         // LC_ALL before both
      {"C", nullptr, "es_ES.UTF-8", ""},              // C wins, and means no language
      {nullptr, nullptr, "C.UTF-8", ""},
      {nullptr, nullptr, "POSIX", ""},
      {nullptr, nullptr, nullptr, ""},
      {nullptr, nullptr, "pt_BR", "pt"},
      {nullptr, nullptr, "EN_gb", "en"},
      {nullptr, nullptr, "es", "es"},
      {nullptr, nullptr, "x", ""},            // not a language code
      {nullptr, nullptr, "../../tmp/x", ""},  // nor this
  };
  // LocaleFromEnvironment chooses one of the three values and LanguageOfLocale reduces it to a
  // code: "de_DE@euro" wins over the other two and becomes "de", and "EN_gb" becomes "en" in small
  // letters.
  for (const auto& c : cases)
    EXPECT_EQ(LanguageOfLocale(LocaleFromEnvironment(c.lcAll, c.lcMessages, c.lang)), c.want)
        << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " " << (c.lang ? c.lang : "-");
}

}  // namespace
}  // namespace engine
