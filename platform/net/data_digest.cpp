/*
 * Turns data files and name lists into path-and-hash entries, and puts the difference between two
 * such lists into words. One running hash serves both kinds of entry, so they can stand in one
 * list. A hash of 0 means the file could not be read, and the comparison never counts it as a
 * match.
 */
#include "platform/net/data_digest.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

namespace engine::net {
namespace {

constexpr std::uint64_t kFnvOffset = 1469598103934665603ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

std::uint64_t Fnv(std::uint64_t h, const char* data, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    // Without the cast, bytes from 0x80 up would sign-extend where char is signed and hash
    // differently there.
    h ^= static_cast<unsigned char>(data[i]);
    h *= kFnvPrime;
  }
  return h;
}

std::uint64_t DigestFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return 0;
  std::uint64_t h = kFnvOffset;
  char buf[64 * 1024];
  while (in) {
    in.read(buf, sizeof buf);
    // The last read usually comes up short and fails the stream, yet its gcount bytes still count;
    // an empty file keeps the starting value, not 0.
    h = Fnv(h, buf, static_cast<std::size_t>(in.gcount()));
  }
  return in.bad() ? 0 : h;
}

}  // namespace

std::vector<FileDigest> DigestFolders(const std::string& root, const std::vector<std::string>& folders,
                                      const std::string& extension) {
  namespace fs = std::filesystem;
  std::vector<FileDigest> out;
  for (const std::string& folder : folders) {
    std::error_code ec;
    const fs::path base = fs::path(root) / folder;
    // A missing folder sets ec and adds no entries; an error while advancing ends that folder
    // early.
    for (fs::recursive_directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
      if (!it->is_regular_file(ec)) continue;
      const std::string name = it->path().filename().string();
      if (name.size() < extension.size() ||
          name.compare(name.size() - extension.size(), extension.size(), extension) != 0)
        continue;
      // Forward slashes and no root, so machines with different install paths get equal names.
      const std::string rel = it->path().lexically_relative(root).generic_string();
      if (IsPacketText(rel)) out.push_back({rel, DigestFile(it->path())});
    }
  }
  std::sort(out.begin(), out.end(), [](const FileDigest& a, const FileDigest& b) { return a.path < b.path; });
  return out;
}

FileDigest DigestNames(const std::string& label, const std::vector<std::string>& names) {
  std::uint64_t h = kFnvOffset;
  for (const std::string& n : names) h = Fnv(h, n.c_str(), n.size() + 1);  // the terminator separates them
  return {label, h};
}

std::string DescribeDigestDifference(const std::vector<FileDigest>& mine, const std::vector<FileDigest>& theirs,
                                     std::size_t show) {
  std::map<std::string, std::uint64_t> a, b;
  for (const FileDigest& d : mine) a[d.path] = d.hash;
  for (const FileDigest& d : theirs) b[d.path] = d.hash;
  std::vector<std::string> differ;
  for (const auto& [path, hash] : a) {
    auto it = b.find(path);
    if (it == b.end())
      differ.push_back(path + " (only here)");
    else if (it->second != hash || hash == 0)
      differ.push_back(path);
  }
  for (const auto& [path, hash] : b)
    if (!a.count(path)) differ.push_back(path + " (only there)");
  if (differ.empty()) return "";
  std::string out;
  for (std::size_t i = 0; i < differ.size() && i < show; ++i) out += (i ? ", " : "") + differ[i];
  // With five differences and show 3, three are named, then " and 2 more".
  if (differ.size() > show) out += " and " + std::to_string(differ.size() - show) + " more";
  return out;
}

}  // namespace engine::net
