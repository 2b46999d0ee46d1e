#pragma once
// Where an application keeps its stored settings, as the XDG base folder
// rules say: $XDG_CONFIG_HOME/<name>, else ~/.config/<name>. Earlier versions
// kept them in the data folder ($XDG_DATA_HOME/<name>, else
// ~/.local/share/<name>); a settings file found there is moved over once.
// The move never loses the file: it is a hard link then an unlink (or, across
// file systems, a whole copy then an unlink), so a crash at any moment leaves
// the old file, the new one, or both with the same bytes, which the next
// start finishes. Two different files are both kept and the new one is used.
#include <filesystem>
#include <string>

namespace engine {

// $variable when it holds an absolute path, else $HOME/<underHome> when HOME
// is absolute, else "" (a relative value is ignored, as the rules say).
std::string XdgBaseFolder(const char* variable, const char* underHome);

struct FileMove {
  enum Outcome {
    kNothing,   // no file at the old place (or both places are one)
    kMoved,     // the file now lives at the new place only
    kFinished,  // both held the same bytes (an earlier move was cut short): the old one went
    kBothKept,  // both exist and differ: the new one is used, the old one left alone
    kFailed,    // the file could not be moved and is where it was
  } outcome = kNothing;
  std::string message;  // what happened, naming the files, for all but kNothing
};

// Moves the file (or link) `from` to `to` unless `to` exists, as above. A
// relative link is made absolute so that it still points where it did.
FileMove MoveToNewPlace(const std::filesystem::path& from, const std::filesystem::path& to);

// The folder of `name`'s stored settings, with an old-place `fileName` moved
// into it first (said through the log); "" when there is no folder to keep
// them in (no absolute XDG_CONFIG_HOME and no absolute HOME).
std::string FindSettingsFolder(const std::string& name, const std::string& fileName);

}  // namespace engine
