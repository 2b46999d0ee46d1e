#include "platform/core/settings.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "platform/core/log.h"

namespace fs = std::filesystem;

namespace engine {

Settings::Settings(std::string dir) : dir_(std::move(dir)) {
  if (!dir_.empty()) {
    file_ = (fs::path(dir_) / "settings.json").string();
    Load();
  }
}

std::string Settings::DefaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg) return (fs::path(xdg) / "football").string();
  const char* home = std::getenv("HOME");
  if (home && *home) return (fs::path(home) / ".local" / "share" / "football").string();
  return "football-data";
}

void Settings::Load() {
  std::error_code ec;
  if (!fs::exists(file_, ec)) return;
  std::ifstream in(file_, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  bool good = static_cast<bool>(in) || in.eof();
  std::map<std::string, int> values;
  if (good) {
    try {
      auto j = nlohmann::json::parse(ss.str());
      if (!j.is_object()) throw std::runtime_error("not an object");
      for (auto it = j.begin(); it != j.end(); ++it) {
        if (!it.value().is_number_integer()) throw std::runtime_error("not an integer");
        values[it.key()] = it.value().get<int>();
      }
    } catch (const std::exception&) {
      good = false;
    }
  }
  if (good) {
    values_ = std::move(values);
    return;
  }
  // Keep the unreadable file for the user instead of overwriting it.
  auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count();
  keptAside_ = file_ + ".unreadable-" + std::to_string(stamp);
  for (int n = 1; fs::exists(keptAside_, ec); ++n)
    keptAside_ = file_ + ".unreadable-" + std::to_string(stamp) + "-" + std::to_string(n);
  fs::rename(file_, keptAside_, ec);
  if (ec) keptAside_.clear();
  log::Warning("stored settings in " + file_ + " could not be read" +
               (keptAside_.empty() ? std::string() : "; kept as " + keptAside_) +
               "; starting from defaults");
}

void Settings::Save() {
  if (file_.empty()) return;
  std::error_code ec;
  fs::create_directories(dir_, ec);
  nlohmann::json j = nlohmann::json::object();
  for (const auto& [k, v] : values_) j[k] = v;
  std::string tmp = file_ + ".tmp";
  {
    std::string text = j.dump(2) + "\n";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    bool ok = f && std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fflush(f) == 0 &&
              ::fsync(::fileno(f)) == 0;
    if (f) std::fclose(f);
    if (!ok) {
      if (!warned_) log::Warning("cannot write stored settings to " + tmp);
      warned_ = true;
      fs::remove(tmp, ec);
      return;
    }
  }
  fs::rename(tmp, file_, ec);
  if (ec && !warned_) {
    log::Warning("cannot replace stored settings file " + file_ + ": " + ec.message());
    warned_ = true;
  }
}

int Settings::GetInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void Settings::SetInt(const std::string& key, int value) {
  auto it = values_.find(key);
  if (it != values_.end() && it->second == value) return;
  values_[key] = value;
  Save();
}

void Settings::DeleteKey(const std::string& key) {
  if (values_.erase(key)) Save();
}

}  // namespace engine
