/*
 * Reads a whole regular file into a string under a byte bound; an empty result means success and
 * other text names the problem. Type and size are checked on the open descriptor, then the loop
 * checks the bound again on the bytes that really arrive. On every failure `out` is left empty.
 */
#include "platform/core/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {
std::string SizeText(std::size_t bytes) {
  // 1048576 gives "1 MiB", 1500 gives "1500 bytes".
  if (bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
  return std::to_string(bytes) + " bytes";
}
}  // namespace

std::string ReadTextFile(const std::string& path, std::size_t maxBytes, std::string& out) {
  out.clear();
  // Non-blocking, so that opening a pipe nobody writes to does not wait forever.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::string("cannot open file: ") + std::strerror(errno);
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  // Asking the descriptor, not the path, makes the checks apply to the very file that is read.
  if (::fstat(fd, &st) != 0) return std::string("cannot read file: ") + std::strerror(errno);
  if (S_ISDIR(st.st_mode)) return "is a folder, not a file";
  if (!S_ISREG(st.st_mode)) return "not a regular file";
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) return "the file is larger than " + SizeText(maxBytes);
  out.reserve(static_cast<std::size_t>(st.st_size));
  // The file may grow while we read: never take more than the bound.
  char chunk[64 * 1024];
  for (;;) {
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0) {
      // A signal came before any data did; nothing is lost by reading again.
      if (errno == EINTR) continue;
      out.clear();
      return std::string("cannot read file: ") + std::strerror(errno);
    }
    if (n == 0) break;
    if (out.size() + static_cast<std::size_t>(n) > maxBytes) {
      out.clear();
      return "the file is larger than " + SizeText(maxBytes);
    }
    out.append(chunk, static_cast<std::size_t>(n));
  }
  return {};
}

}  // namespace engine
