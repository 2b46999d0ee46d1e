#pragma once
// Writing a test's file (its folders made) and reading one back, byte for byte.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace football::test {

inline void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

inline std::string BytesOf(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace football::test
