#pragma once
// Writing a small file whole: the text goes to a temporary file beside the
// target (`<target>.tmp-XXXXXX`, a name of this writer alone), is synced and
// renamed over the target, so that a crash never leaves the target half
// written. The writer holds a lock on its temporary file until it is done,
// which tells a live writer's file from one left by a writer that was killed.
#include <chrono>
#include <filesystem>
#include <string>

namespace engine {

// Writes `text` over `target` as above. "" or the problem; no temporary
// file is left behind either way. The target's permissions are kept.
std::string ReplaceFile(const std::filesystem::path& target, const std::string& text);

// Removes the temporary files beside `target` left by writers that died
// mid-write: regular files named `<target>.tmp-XXXXXX` that nobody holds
// locked and that were last written longer than `quiet` ago (a writer takes
// its lock right after making the file). Returns how many went.
int RemoveStaleTemporaryFiles(const std::filesystem::path& target,
                              std::chrono::seconds quiet = std::chrono::seconds(10));

}  // namespace engine
