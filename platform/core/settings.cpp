#include "platform/core/settings.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/core/json_text.h"
#include "platform/core/log.h"
#include "platform/core/replace_file.h"
#include "platform/core/text_file.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// A settings file holds a handful of integers; anything bigger is not ours.
constexpr std::size_t kMaxSettingsBytes = kMiB;

// The file a path names after following its links, so that a settings file
// kept as a link elsewhere is written where the link points.
fs::path FollowLinks(fs::path p) {
  std::error_code ec;
  for (int hops = 0; hops < 40 && fs::is_symlink(p, ec); ++hops) {
    fs::path target = fs::read_symlink(p, ec);
    if (ec) break;
    p = target.is_absolute() ? target : p.parent_path() / target;
  }
  return p;
}

}  // namespace

Settings::Settings(std::string dir) : dir_(std::move(dir)) {
  if (!dir_.empty()) {
    file_ = (fs::path(dir_) / kFileName).string();
    // Writes are whole or not at all; a write killed midway leaves only its
    // temporary file, which nobody else would ever remove. Writes go beside
    // the file a link points at (and went beside the link before it was one).
    RemoveStaleTemporaryFiles(file_);
    if (fs::path target = FollowLinks(file_); target != fs::path(file_)) RemoveStaleTemporaryFiles(target);
    Load();
  }
}

void Settings::Load() {
  std::error_code ec;
  if (!fs::exists(file_, ec)) return;
  std::string text;
  std::string problem = ReadTextFile(file_, kMaxSettingsBytes, text);
  if (!problem.empty()) {
    // Not ours to judge (permissions, a folder, a device): leave it as it is
    // and store nothing over it in this run.
    readOnly_ = true;
    log::Warning("stored settings in " + file_ + " cannot be read (" + problem +
                 "); the file is left as it is, and settings changed in this run are not stored");
    return;
  }
  std::map<std::string, int> values;
  nlohmann::json j;
  JsonProblem jp;
  bool good = ParseJsonText(text, j, jp) && j.is_object();
  for (auto it = j.begin(); good && it != j.end(); ++it) {
    // Whole numbers that fit: a value beyond an int is not truncated and stored back.
    const auto& v = it.value();
    good = v.is_number_integer() &&
           (v.is_number_unsigned() ? v.get<std::uint64_t>() <= std::numeric_limits<int>::max()
                                   : v.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                         v.get<std::int64_t>() <= std::numeric_limits<int>::max());
    if (good) values[it.key()] = v.get<int>();
  }
  if (good) {
    values_ = std::move(values);
    return;
  }
  // Keep the unreadable file for the user instead of overwriting it.
  auto stamp =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  keptAside_ = file_ + ".unreadable-" + std::to_string(stamp);
  for (int n = 1; fs::exists(keptAside_, ec); ++n)
    keptAside_ = file_ + ".unreadable-" + std::to_string(stamp) + "-" + std::to_string(n);
  fs::rename(file_, keptAside_, ec);
  if (ec) keptAside_.clear();
  log::Warning("stored settings in " + file_ + " could not be read" +
               (keptAside_.empty() ? std::string() : "; kept as " + keptAside_) + "; starting from defaults");
}

void Settings::Save() {
  if (file_.empty()) return;
  if (readOnly_) return;  // said once, when the file could not be read
  std::error_code ec;
  fs::create_directories(dir_, ec);
  nlohmann::json j = nlohmann::json::object();
  for (const auto& [k, v] : values_) j[k] = v;
  std::string problem = ReplaceFile(FollowLinks(file_), j.dump(2) + "\n");
  if (!problem.empty() && !warned_) {
    log::Warning("cannot store settings in " + file_ + ": " + problem);
    warned_ = true;
  }
}

std::map<std::string, int> Settings::values() const {
  if (!own_) return values_;
  std::map<std::string, int> all = borrowed_;
  for (const auto& [k, v] : values_)
    if (own_(k)) all[k] = v;
  return all;
}

void Settings::Borrow(std::map<std::string, int> values, std::function<bool(const std::string&)> own) {
  own_ = own ? std::move(own) : [](const std::string&) { return false; };
  borrowed_.clear();
  for (auto& [k, v] : values)
    if (!own_(k)) borrowed_[k] = v;
}

void Settings::EndBorrow() {
  own_ = nullptr;
  borrowed_.clear();
}

bool Settings::HasKey(const std::string& key) const {
  return Borrowed(key) ? borrowed_.count(key) != 0 : values_.count(key) != 0;
}

int Settings::GetInt(const std::string& key, int defaultValue) const {
  const auto& from = Borrowed(key) ? borrowed_ : values_;
  auto it = from.find(key);
  return it == from.end() ? defaultValue : it->second;
}

void Settings::SetInt(const std::string& key, int value) {
  if (Borrowed(key)) {
    borrowed_[key] = value;
    return;
  }
  auto it = values_.find(key);
  if (it != values_.end() && it->second == value) return;
  values_[key] = value;
  Save();
}

void Settings::DeleteKey(const std::string& key) {
  if (Borrowed(key)) {
    borrowed_.erase(key);
    return;
  }
  if (values_.erase(key)) Save();
}

}  // namespace engine
