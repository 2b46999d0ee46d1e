#pragma once
// Where the game finds its data and keeps the player's settings.
#include <string>
#include <vector>

namespace app {

// The game's name among the user's folders (settings) and the installed tree.
inline constexpr const char* kFolderName = "football";

struct DataFolder {
  std::string path;                // empty: none found
  std::vector<std::string> tried;  // the folders looked at, in order
};

// The data folder of the program at `program` (its own file, links followed):
// <prefix>/share/football beside <prefix>/bin where it is installed, so that
// an installed tree works wherever it is moved; else assets/ beside it; else,
// for the program in its build tree only, the source tree's assets/. A folder
// counts when it holds scenes/.
DataFolder FindDataFolder(const std::string& program);

// The program's own file: /proc/self/exe, else `argv0` when it names a path.
std::string ProgramFile(const char* argv0);

// The folder of the stored settings (an old-place file moved into it), or ""
// when there is none; then the game says so and stores nothing.
std::string SettingsFolder();

}  // namespace app
