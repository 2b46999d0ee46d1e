/*
 * Loads the program's texts by language and finds them by key. The list file gives the language
 * codes, reference language first; each code's file is parsed, compared with the first table, and
 * the whole set is swapped in once all have passed. A lookup tries the current language, then the
 * first table, and Get falls back to the key itself so there is always something to show. Around
 * this sit functions that fill numbered places in a text, take a language code from the system's
 * locale, and read or write a text key as a field.
 */
#include "platform/assets/string_table.h"

#include <cstdlib>
#include <set>

#include "platform/assets/asset_database.h"
#include "platform/core/engine.h"

namespace engine {

std::string LanguageFile(std::string_view code) { return "strings/" + std::string(code) + ".json"; }

namespace {

// A language code as the list and the file names write it: two or three
// lower-case letters (so a code never makes a path of its own).
bool IsLanguageCode(std::string_view code) {
  if (code.size() < 2 || code.size() > 3) return false;
  for (char c : code)
    if (c < 'a' || c > 'z') return false;
  return true;
}

std::string Quoted(std::string_view s) { return CutQuoted("\"" + std::string(s) + "\""); }

// The places ({0}, {12}) a text holds.
std::set<std::string> PlacesOf(std::string_view text) {
  // "{0} of {1}" gives the set "{0}", "{1}"; "{}" and "{a}" are ordinary text, as at least one
  // digit is needed. Being a set, it ignores order and repeats, which lets a translation move its
  // places around.
  std::set<std::string> out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '{') continue;
    std::size_t j = i + 1;
    while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
    if (j > i + 1 && j < text.size() && text[j] == '}') out.insert(std::string(text.substr(i, j - i + 1)));
  }
  return out;
}

}  // namespace

// Gathers problems and throws them together at the end. A root that is no object throws at once,
// since there is nothing further to look at.
LanguageTable ParseLanguageTable(const std::string& bytes, const std::string& file, const std::string& code) {
  const Json j = ParseJson(bytes, file);
  std::vector<std::string> problems;
  LanguageTable t;
  t.code = code;
  if (!j.is_object())
    throw LoadError(file + ": expected an object {\"language\": NAME, \"strings\": {KEY: TEXT, ...}}");
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "language" && it.key() != "strings")
      problems.push_back(file + ": unknown field " + Quoted(it.key()) + " (fields: language, strings)");
  if (!j.contains("language") || !j["language"].is_string() || j["language"].get<std::string>().empty())
    problems.push_back(file + ": \"language\" must be the language's own name, a string");
  else
    t.name = j["language"].get<std::string>();
  if (!j.contains("strings") || !j["strings"].is_object()) {
    problems.push_back(file + ": \"strings\" must be an object of KEY: TEXT");
  } else {
    for (auto it = j["strings"].begin(); it != j["strings"].end(); ++it) {
      // An empty key is a problem, an empty text is not.
      if (it.key().empty())
        problems.push_back(file + ": an empty key in \"strings\"");
      else if (!it.value().is_string())
        problems.push_back(file + ": /strings/" + CutQuoted(it.key()) + ": expected a string");
      else
        t.strings.emplace(it.key(), it.value().get<std::string>());
    }
  }
  if (!problems.empty()) {
    // Cut before joining, so the message and the list inside the LoadError hold the same problems.
    if (problems.size() > LoadContext::kMaxReported) problems.resize(LoadContext::kMaxReported);
    std::string what;
    for (const auto& p : problems) what += (what.empty() ? "" : "\n") + p;
    throw LoadError(what, problems);
  }
  return t;
}

// Stops at the first problem, unlike ParseLanguageTable. On success the list is not empty, has no
// code twice and starts with the reference language; Load depends on that when it treats the first
// table as the reference.
std::vector<std::string> ParseLanguageList(const std::string& bytes, const std::string& file) {
  const Json j = ParseJson(bytes, file);
  const char* shape = ": expected {\"languages\": [\"en\", CODE, ...]} with English first";
  // The size test refuses any key besides "languages".
  if (!j.is_object() || j.size() != 1 || !j.contains("languages") || !j["languages"].is_array())
    throw LoadError(file + shape);
  std::vector<std::string> codes;
  for (const Json& c : j["languages"]) {
    if (!c.is_string() || !IsLanguageCode(c.get<std::string>()))
      throw LoadError(file + ": " + (c.is_string() ? Quoted(c.get<std::string>()) : c.dump()) +
                      " is not a language code (two or three letters a-z, such as \"en\")");
    for (const auto& d : codes)
      if (d == c.get<std::string>()) throw LoadError(file + ": " + Quoted(d) + " is listed twice");
    codes.push_back(c.get<std::string>());
  }
  if (codes.empty() || codes.front() != kReferenceLanguage) throw LoadError(file + shape);
  return codes;
}

// Looks in one direction: keys and places the table has but the reference lacks. Keys not yet
// translated are no problem here; Missing lists them.
std::vector<std::string> CompareWithReference(const LanguageTable& table, const LanguageTable& reference,
                                              const std::string& file) {
  std::vector<std::string> problems;
  for (const auto& [key, text] : table.strings) {
    auto ref = reference.strings.find(key);
    if (ref == reference.strings.end()) {
      problems.push_back(file + ": " + Quoted(key) + " is not a key of " + LanguageFile(reference.code));
      continue;
    }
    const std::set<std::string> allowed = PlacesOf(ref->second);
    // With the reference "{0} of {1}", both "{1}: {0}" and "{0}" pass, but "{2}" is reported
    // because callers supply words for the English places.
    for (const auto& p : PlacesOf(text))
      if (!allowed.count(p))
        problems.push_back(file + ": " + Quoted(key) + " has the place " + p + " its English text does not have");
  }
  return problems;
}

void StringTable::Load(const AssetDatabase& assets) {
  // Set before anything is read, so it stays true when a read below throws.
  loaded_ = true;
  // Having no list file is allowed: the tables are emptied, and lookups then give the keys.
  if (!assets.Exists(kLanguageListFile)) {
    tables_.clear();
    return;
  }
  std::vector<LanguageTable> read;
  for (const auto& code : ParseLanguageList(assets.ReadBytes(kLanguageListFile), kLanguageListFile)) {
    const std::string file = LanguageFile(code);
    read.push_back(ParseLanguageTable(assets.ReadBytes(file), file, code));
    // The first table is the reference and has nothing to be compared with. Later ones are checked
    // as they arrive, so the first faulty file ends the load.
    if (read.size() > 1) {
      std::vector<std::string> problems = CompareWithReference(read.back(), read.front(), file);
      if (!problems.empty()) {
        if (problems.size() > LoadContext::kMaxReported) problems.resize(LoadContext::kMaxReported);
        std::string what;
        for (const auto& p : problems) what += (what.empty() ? "" : "\n") + p;
        throw LoadError(what, problems);
      }
    }
  }
  // Reached when all files have passed; a throw above leaves the old tables in place.
  Set(std::move(read));
}

void StringTable::Set(std::vector<LanguageTable> tables) {
  tables_ = std::move(tables);
  loaded_ = true;
  // Keeps the chosen language if the new tables still have it. Otherwise the first table's
  // language is taken, or the reference language when there are no tables.
  if (!Table(language_)) language_ = tables_.empty() ? kReferenceLanguage : tables_.front().code;
}

// The pointer leads into tables_ and is good until Load or Set replaces them.
const LanguageTable* StringTable::Table(std::string_view code) const {
  for (const auto& t : tables_)
    if (t.code == code) return &t;
  return nullptr;
}

int StringTable::IndexOf(std::string_view code) const {
  for (std::size_t i = 0; i < tables_.size(); ++i)
    if (tables_[i].code == code) return static_cast<int>(i);
  return -1;
}

// An unknown code changes nothing. With no tables loaded, even the reference language is refused.
bool StringTable::Use(std::string_view code) {
  if (!Table(code)) return false;
  language_ = std::string(code);
  return true;
}

// A translation that is an empty string counts as found and does not fall back to the first table.
// Null means neither table has the key.
const std::string* StringTable::Find(std::string_view key) const {
  if (const LanguageTable* t = Table(language_))
    if (auto it = t->strings.find(key); it != t->strings.end()) return &it->second;
  if (!tables_.empty())
    if (auto it = tables_.front().strings.find(key); it != tables_.front().strings.end()) return &it->second;
  return nullptr;
}

const std::string& StringTable::Get(std::string_view key) const {
  if (const std::string* found = Find(key)) return *found;
  // Not in any table: the key shows as it is. Keep it so a reference can be
  // returned (the set of such keys is as small as the program's mistakes).
  static thread_local std::set<std::string, std::less<>> unknown;
  // Elements of a std::set do not move when it grows, so references returned earlier hold until
  // the thread ends. A repeated key gives the same element again.
  return *unknown.emplace(key).first;
}

// With no tables any key passes, so a program without language files can still load its text
// fields.
bool StringTable::Has(std::string_view key) const { return tables_.empty() || tables_.front().strings.count(key) > 0; }

// For a code without a table, all keys of the first table are missing.
std::vector<std::string> StringTable::Missing(std::string_view code) const {
  std::vector<std::string> out;
  const LanguageTable* t = Table(code);
  if (tables_.empty()) return out;
  for (const auto& [key, text] : tables_.front().strings)
    if (!t || !t->strings.count(key)) out.push_back(key);
  return out;
}

// With the words "3" and "10", "{0} of {1}" becomes "3 of 10", while "{2}" is copied as it stands.
std::string FillPlaces(std::string_view text, const std::vector<std::string>& words) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '{') {
      // At most five digits: a place beyond any list of words stays as it is.
      std::size_t j = i + 1;
      std::size_t n = 0;
      // The bound on j - i stops after five digits, so n is at most 99999 and cannot overflow. In
      // "{000001}" the next character is then a digit, not '}', and the text stays as it is.
      while (j < text.size() && text[j] >= '0' && text[j] <= '9' && j - i < 6)
        n = n * 10 + static_cast<std::size_t>(text[j++] - '0');
      if (j > i + 1 && j < text.size() && text[j] == '}' && n < words.size()) {
        // Scanning goes on after the place, so braces inside an inserted word are not filled in
        // turn.
        out += words[n];
        i = j + 1;
        continue;
      }
    }
    // Copies a single character, even after a failed match, so "{{0}" gives "{" followed by word
    // 0.
    out += text[i++];
  }
  return out;
}

std::string LanguageOfLocale(std::string_view locale) {
  // language[_territory][.codeset][@modifier]
  const std::size_t end = locale.find_first_of("_.@");
  // "de_AT.UTF-8" gives "de"; with no separator the whole string is taken. "en-US" gives "", as
  // '-' does not end the language part.
  std::string lang(locale.substr(0, end));
  if (lang == "C" || lang == "POSIX") return "";
  for (char& c : lang)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return IsLanguageCode(lang) ? lang : "";
}

// The first value that is set and not empty decides. LC_ALL=C therefore hides LANG=de_DE, and
// SystemLanguage then returns "".
std::string LocaleFromEnvironment(const char* lcAll, const char* lcMessages, const char* lang) {
  for (const char* v : {lcAll, lcMessages, lang})
    if (v && *v) return v;
  return "";
}

std::string SystemLanguage() {
  return LanguageOfLocale(
      LocaleFromEnvironment(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG")));
}

// Without a current engine the key is its own text, kept per thread so that a reference can be
// returned. With one, the reference may lead into the tables and must not be held across a reload.
const std::string& Tr(std::string_view key) {
  if (Engine* e = Engine::Current()) return e->assets().strings().Get(key);
  static thread_local std::set<std::string, std::less<>> bare;
  return *bare.emplace(key).first;
}

// Unlike Tr, this lets the caller tell a missing text from a real one: null for an unknown key or
// when no engine is current.
const std::string* FindText(std::string_view key) {
  Engine* e = Engine::Current();
  return e ? e->assets().strings().Find(key) : nullptr;
}

std::string Tr(std::string_view key, const std::vector<std::string>& words) { return FillPlaces(Tr(key), words); }

void ReadValue(TextKey& out, const Json& j, LoadContext& ctx) {
  if (!j.is_string()) {
    ctx.Error("expected the key of a text in " + LanguageFile(kReferenceLanguage) + ", a string");
    return;
  }
  // Clears the old value once the type is right; a value that is no string leaves out untouched.
  out = TextKey();
  if (j.get<std::string>().empty()) return;  // no text
  out.key = j.get<std::string>();
  // The key stands in as the text until the lookup succeeds, and remains so when the context has
  // no asset database.
  out.text = out.key;
  if (AssetDatabase* assets = ctx.assets()) {
    // Asked before the key is checked, so that unreadable tables are reported as such and the key
    // is not judged by them.
    if (!assets->stringsProblem().empty()) {
      ctx.Error("the texts cannot be read: " + assets->stringsProblem());
      return;
    }
    const StringTable& table = assets->strings();
    if (!table.Has(out.key)) {
      ctx.Error(Quoted(out.key) + " is not a key of " + LanguageFile(kReferenceLanguage));
      return;
    }
    out.text = table.Get(out.key);
  }
}

// Writes the key alone, since ReadValue finds the text again from it. An empty key reads back as
// no text.
Json WriteValue(const TextKey& v, const WriteContext&) { return v.key; }

}  // namespace engine
