#pragma once
// Stored integer settings kept across runs: one small JSON file in a folder
// the application names, written through a temporary file of this process and
// a rename so that a crash never leaves it half written (a link is written
// through to the file it points at); temporary files of writes that were
// killed are removed at the next start. A file that is not valid settings is kept aside,
// not lost; one the game may not read (permissions) is left alone and nothing
// is stored over it in that run.
#include <functional>
#include <map>
#include <string>

namespace engine {

class Settings {
 public:
  // The file's name in its folder.
  static constexpr const char* kFileName = "settings.json";

  // `dir` is the folder of the settings file; empty keeps values in memory only.
  explicit Settings(std::string dir);

  int GetInt(const std::string& key, int defaultValue = 0) const;
  void SetInt(const std::string& key, int value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  // Every value the run sees, by key: the stored ones, or while borrowing
  // the borrowed ones beside this machine's own.
  std::map<std::string, int> values() const;

  // A match played with another machine's settings: until EndBorrow every key
  // reads and writes `values` (in memory only, never stored), except the
  // keys `own` names, which stay this machine's stored settings.
  void Borrow(std::map<std::string, int> values, std::function<bool(const std::string&)> own);
  void EndBorrow();
  bool borrowing() const { return static_cast<bool>(own_); }

  const std::string& filePath() const { return file_; }
  // Where a file that could not be read was moved to, if that happened.
  const std::string& keptAside() const { return keptAside_; }
  // The file could not be read and is left alone: changes stay in memory.
  bool readOnly() const { return readOnly_; }

 private:
  void Load();
  void Save();
  // Where `key` lives now.
  bool Borrowed(const std::string& key) const { return own_ && !own_(key); }

  std::string dir_;
  std::string file_;
  std::string keptAside_;
  std::map<std::string, int> values_;
  std::map<std::string, int> borrowed_;
  std::function<bool(const std::string&)> own_;
  bool warned_ = false;
  bool readOnly_ = false;
};

}  // namespace engine
