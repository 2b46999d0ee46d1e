#pragma once
// Reading a whole file the program was pointed at: only regular files, and
// only up to a size bound, so that a device (/dev/zero), a pipe or a huge
// file is refused instead of hanging the program or eating its memory.
#include <cstddef>
#include <string>

namespace engine {

inline constexpr std::size_t kMiB = 1024 * 1024;

// Reads `path` into `out`. Returns "" on success, else the problem in a few
// words ("cannot open file: Permission denied", "not a regular file", ...).
std::string ReadTextFile(const std::string& path, std::size_t maxBytes, std::string& out);

}  // namespace engine
