/*
 * Works out which folder holds the stored settings and carries a file from the old folder to the
 * new one. FindSettingsFolder resolves both base folders from the environment, hands the old and
 * new path to MoveToNewPlace and logs what it reports; the outcome of the move does not change the
 * folder returned. Nothing is remembered between calls: each run judges afresh from what is on
 * disk. The new name has to exist before the old one is removed, and that order must be kept.
 */
#include "platform/core/settings_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/core/log.h"
#include "platform/core/replace_file.h"
#include "platform/core/text_file.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// A settings file is small; a bigger one is not copied across file systems
// (it stays where it is, said).
constexpr std::size_t kMaxCopiedBytes = kMiB;

bool SameBytes(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  // Two names of one file need no reading. When this fails or says no, the bytes decide, and a
  // file that cannot be read or exceeds the bound counts as different.
  if (fs::equivalent(a, b, ec)) return true;
  std::string ta, tb;
  return ReadTextFile(a.string(), kMaxCopiedBytes, ta).empty() &&
         ReadTextFile(b.string(), kMaxCopiedBytes, tb).empty() && ta == tb;
}

// The same entry of the same folder, whatever the spelling of the paths.
bool SamePlace(const fs::path& a, const fs::path& b) {
  // Only the parent folders are resolved, not the last name, so a link and the file it points at
  // stay two places.
  if (a.filename() != b.filename()) return false;
  std::error_code ea, eb;
  const fs::path pa = fs::weakly_canonical(a.parent_path(), ea), pb = fs::weakly_canonical(b.parent_path(), eb);
  return ea || eb ? a.lexically_normal() == b.lexically_normal() : pa == pb;
}

// A whole copy written beside `to` and renamed into place, the mode kept.
std::string CopyOver(const fs::path& from, const fs::path& to) {
  std::string bytes;
  std::string problem = ReadTextFile(from.string(), kMaxCopiedBytes, bytes);
  if (!problem.empty()) return "cannot read it (" + problem + ")";
  problem = ReplaceFile(to, bytes);
  if (!problem.empty()) return problem;
  struct stat st {};
  // The mask keeps the permission bits with setuid, setgid and sticky, and drops the file type
  // that st_mode also carries. A mode that cannot be set does not fail the copy.
  if (::stat(from.c_str(), &st) == 0) ::chmod(to.c_str(), st.st_mode & 07777);
  return "";
}

}  // namespace

std::string XdgBaseFolder(const char* variable, const char* underHome) {
  const char* value = std::getenv(variable);
  if (value && *value) {
    // An unset, empty or relative variable falls through to HOME; only the relative one is logged.
    if (fs::path(value).is_absolute()) return value;
    log::Info(std::string(variable) + " is the relative path \"" + value + "\", which does not count");
  }
  const char* home = std::getenv("HOME");
  if (home && *home && fs::path(home).is_absolute()) return (fs::path(home) / underHome).string();
  return "";
}

FileMove MoveToNewPlace(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  // The status is that of the link itself, so a link whose target is gone still counts as
  // something to move.
  const fs::file_status old = fs::symlink_status(from, ec);
  if (!fs::exists(old) || SamePlace(from, to)) return {};
  const std::string names = from.string() + " to " + to.string();
  if (fs::exists(fs::symlink_status(to, ec))) {
    if (SameBytes(from, to) && fs::remove(from, ec))
      return {FileMove::kFinished, "removed " + from.string() + ", the same as " + to.string() +
                                       ", where the settings now live (an earlier move was cut short)"};
    return {FileMove::kBothKept, from.string() + " (where settings were kept before) is not used: " + to.string() +
                                     " is; both are left as they are"};
  }
  auto failed = [&](const std::string& why) {
    return FileMove{FileMove::kFailed, "cannot move " + names + " (" + why + "); it is left where it was"};
  };
  if (!fs::is_regular_file(old) && !fs::is_symlink(old)) return failed("not a file");
  fs::create_directories(to.parent_path(), ec);
  if (ec) return failed("cannot make the folder " + to.parent_path().string() + ": " + ec.message());

  std::string note;
  if (fs::is_symlink(old)) {
    fs::path target = fs::read_symlink(from, ec);
    if (ec) return failed(ec.message());
    // A relative target counts from the folder the link sits in: "../shared/s.json" in
    // /a/data/game becomes /a/data/shared/s.json.
    if (target.is_relative()) target = (from.parent_path() / target).lexically_normal();
    fs::create_symlink(target, to, ec);
    if (ec) return failed(ec.message());
  } else if (::link(from.c_str(), to.c_str()) != 0) {
    // link() refuses an existing name instead of replacing it, so a file created since the check
    // above survives, and the second call takes the branch for two existing files.
    if (errno == EEXIST) return MoveToNewPlace(from, to);  // made meanwhile: judged as above
    // No hard link here (another file system, or none at all): a whole copy.
    std::string problem = CopyOver(from, to);
    // Returning here, before the removal below, is what keeps the old file when the copy fails.
    if (!problem.empty()) return failed(problem);
  }
  // Both names now hold the file; the old one goes, then its folder if empty.
  fs::remove(from, ec);
  // The new name already holds the file, so a failed removal still reports kMoved and only adds a
  // note.
  if (ec) note = "; the old one could not be removed (" + ec.message() + ") and is no longer used";
  ::rmdir(from.parent_path().c_str());
  return {FileMove::kMoved, "stored settings moved from " + names + ", where they now live" + note};
}

std::string FindSettingsFolder(const std::string& name, const std::string& fileName) {
  const std::string config = XdgBaseFolder("XDG_CONFIG_HOME", ".config");
  if (config.empty()) return "";
  const fs::path folder = fs::path(config) / name;
  const std::string data = XdgBaseFolder("XDG_DATA_HOME", ".local/share");
  if (!data.empty()) {
    // With HOME=/home/u, neither XDG variable set and the name "game", this moves from
    // /home/u/.local/share/game to /home/u/.config/game.
    FileMove move = MoveToNewPlace(fs::path(data) / name / fileName, folder / fileName);
    if (move.outcome != FileMove::kNothing) log::Warning(move.message);
  }
  return folder.string();
}

}  // namespace engine
