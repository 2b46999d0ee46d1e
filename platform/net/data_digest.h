#pragma once
// What two machines compare before they play one match: a digest of every
// data file that feeds it, so that a difference is found before the first
// frame, and named (which files), not just noticed.
#include <string>
#include <vector>

#include "platform/net/net_packet.h"

namespace engine::net {

// Every file ending in `extension` under the `folders` of `root`, by path
// relative to root (sorted), with a 64-bit FNV-1a digest of its bytes. A file
// that cannot be read gets the digest 0 (and differs from a readable one).
std::vector<FileDigest> DigestFolders(const std::string& root, const std::vector<std::string>& folders,
                                      const std::string& extension);

// A digest of a list of names (the inputs a side sends), as one more entry.
FileDigest DigestNames(const std::string& label, const std::vector<std::string>& names);

// "" when both lists are the same; else which entries differ, e.g.
// "animation/clips/run.clip.json and 2 more files differ" (at most `show` named).
std::string DescribeDigestDifference(const std::vector<FileDigest>& mine, const std::vector<FileDigest>& theirs,
                                     std::size_t show = 3);

}  // namespace engine::net
