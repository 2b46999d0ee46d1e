#include "platform/core/replace_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace fs = std::filesystem;

namespace engine {
namespace {

constexpr const char kTemporaryMark[] = ".tmp-";
constexpr std::size_t kUniqueLength = 6;  // the XXXXXX that mkstemp fills

bool IsTemporaryNameOf(const std::string& name, const std::string& target) {
  const std::string prefix = target + kTemporaryMark;
  if (name.size() != prefix.size() + kUniqueLength || name.compare(0, prefix.size(), prefix) != 0) return false;
  for (std::size_t i = prefix.size(); i < name.size(); ++i) {
    const char c = name[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

}  // namespace

std::string ReplaceFile(const fs::path& target, const std::string& text) {
  std::string tmp = target.string() + kTemporaryMark + "XXXXXX";
  int fd = ::mkstemp(tmp.data());
  if (fd < 0) return "cannot make a temporary file beside " + target.string() + ": " + std::strerror(errno);
  // Held while the file is written and synced: a start that finds it then
  // cannot take it for a dead writer's.
  while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
  // Keep the permissions the user gave the file.
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) ::fchmod(fd, st.st_mode & 07777);
  std::string problem;
  std::size_t done = 0;
  while (problem.empty() && done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      problem = std::string("cannot write ") + tmp + ": " + std::strerror(n < 0 ? errno : EIO);
    else
      done += static_cast<std::size_t>(n);
  }
  if (problem.empty() && ::fsync(fd) != 0) problem = std::string("cannot sync ") + tmp + ": " + std::strerror(errno);
  // Closing lets the lock go a moment before the rename: the file was just
  // written, so nobody takes it for a dead writer's meanwhile.
  if (::close(fd) != 0 && problem.empty()) problem = std::string("cannot write ") + tmp + ": " + std::strerror(errno);
  if (problem.empty() && std::rename(tmp.c_str(), target.c_str()) != 0)
    problem = "cannot replace " + target.string() + ": " + std::strerror(errno);
  if (!problem.empty()) ::unlink(tmp.c_str());
  return problem;
}

int RemoveStaleTemporaryFiles(const fs::path& target, std::chrono::seconds quiet) {
  std::error_code ec;
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  const std::string name = target.filename().string();
  int removed = 0;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path path = it->path();
    if (!IsTemporaryNameOf(path.filename().string(), name)) continue;
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    const bool stale = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                       std::time(nullptr) - st.st_mtime > quiet.count() && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    // Removed while held, so that no writer can take it up meanwhile.
    if (stale && ::unlink(path.c_str()) == 0) ++removed;
    ::close(fd);
  }
  return removed;
}

}  // namespace engine
