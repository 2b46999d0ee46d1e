#pragma once
// The words a player reads, one table per language, looked up by key. The
// tables are data in the asset folder:
//
//   strings/languages.json  {"languages": ["en", "es", ...]}  the languages shipped,
//                           English first; new ones go at the end (a stored
//                           choice counts in this order)
//   strings/<code>.json     {"language": "Español", "strings": {"menu.play": "Jugar", ...}}
//
// English is the reference: every key the program or a data file asks for is
// in it, and a key another table lacks shows the English text. A text may
// hold places the program fills in: {0}, {1}, ...
//
// Every table is read at once; a broken one (bad JSON, a text that is not a
// string, a key English does not have, a place English's text does not have)
// is a LoadError naming the file, and nothing of the read is kept.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/load_context.h"

namespace engine {

class AssetDatabase;

// One language's table as its file holds it.
struct LanguageTable {
  std::string code;  // "en"
  std::string name;  // the language's own name for itself: "English", "Español"
  std::map<std::string, std::string, std::less<>> strings;
};

inline constexpr const char* kLanguageListFile = "strings/languages.json";
inline constexpr const char* kReferenceLanguage = "en";
// "strings/<code>.json".
std::string LanguageFile(std::string_view code);

// Readers of the two kinds of file from their bytes: LoadError naming `file`.
LanguageTable ParseLanguageTable(const std::string& bytes, const std::string& file, const std::string& code);
std::vector<std::string> ParseLanguageList(const std::string& bytes, const std::string& file);
// What is wrong with `table` held against English: keys English does not
// have, places ({1}) its English text does not have. One line each, naming `file`.
std::vector<std::string> CompareWithReference(const LanguageTable& table, const LanguageTable& reference,
                                              const std::string& file);

class StringTable {
 public:
  // Reads the language list and every table in it. A folder without
  // strings/ gives no tables (keys then show as they are). On a LoadError
  // the tables stay as they were.
  void Load(const AssetDatabase& assets);
  bool loaded() const { return loaded_; }
  bool empty() const { return tables_.empty(); }
  // Tables given directly (tests, tools): the first is the reference.
  void Set(std::vector<LanguageTable> tables);

  // The languages shipped, in their list's order (English first).
  const std::vector<LanguageTable>& languages() const { return tables_; }
  // The place of `code` in that order, or -1.
  int IndexOf(std::string_view code) const;
  // Shows `code`'s texts from now on; false (nothing changes) when it is not shipped.
  bool Use(std::string_view code);
  // The language shown ("en" until another is used).
  const std::string& language() const { return language_; }

  // The text of `key`: the language's, else English's, else the key itself
  // (so that a forgotten key shows rather than nothing).
  const std::string& Get(std::string_view key) const;
  // The language's or English's text, or null when neither has `key` (for
  // texts a table may name but need not, such as a key's name on the keyboard).
  const std::string* Find(std::string_view key) const;
  // Whether English has `key` (always true with no tables loaded).
  bool Has(std::string_view key) const;
  // The keys English has that `code`'s table lacks (what a translator must add).
  std::vector<std::string> Missing(std::string_view code) const;

 private:
  const LanguageTable* Table(std::string_view code) const;
  std::vector<LanguageTable> tables_;
  std::string language_ = kReferenceLanguage;
  bool loaded_ = false;
};

// `text` with its places {0}, {1}, ... filled from `words` (a place with no
// word stays as it is).
std::string FillPlaces(std::string_view text, const std::vector<std::string>& words);

// The language a locale names: "es_ES.UTF-8@euro" gives "es"; "", "C" and
// "POSIX" give "". The locale is the first set of LC_ALL, LC_MESSAGES and
// LANG, as the C library chooses it.
std::string LanguageOfLocale(std::string_view locale);
std::string LocaleFromEnvironment(const char* lcAll, const char* lcMessages, const char* lang);
// The same from this process's environment.
std::string SystemLanguage();

// The text of `key` in the language the current engine shows (the key
// itself with no engine), with its places filled from `words`.
const std::string& Tr(std::string_view key);
std::string Tr(std::string_view key, const std::vector<std::string>& words);
// The current engine's StringTable::Find.
const std::string* FindText(std::string_view key);

// A field that names a text of the tables rather than holding the words:
// a data file writes the key; loading refuses a key English lacks and keeps
// the words in the language shown then. Made in code, the key is the text.
struct TextKey {
  std::string key;
  std::string text;
  TextKey() = default;
  TextKey(std::string k) : key(k), text(std::move(k)) {}  // NOLINT: written as its string
  TextKey(const char* k) : TextKey(std::string(k)) {}     // NOLINT
  bool empty() const { return key.empty(); }
  // The words in the language the current engine shows now.
  const std::string& Words() const { return Tr(key); }
  bool operator==(const TextKey& o) const { return key == o.key; }
};
void ReadValue(TextKey& out, const Json& j, LoadContext& ctx);
struct WriteContext;
Json WriteValue(const TextKey& v, const WriteContext& ctx);

}  // namespace engine
