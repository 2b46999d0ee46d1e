#pragma once
// The game's stored integer settings (kept between runs in the data folder)
// and the names of its scenes.
#include <string>

namespace engine {
class Settings;
}

namespace football {

namespace scenes {
inline constexpr const char* kStartMenu = "MainMenu";
inline constexpr const char* kSelectTeam = "SelectTeam";
inline constexpr const char* kSelectStadium = "selectStadium";
inline constexpr const char* kMatch = "MathController";
inline constexpr const char* kOptions = "Options";
inline constexpr const char* kPlayOnline = "PlayOnline";
}  // namespace scenes

namespace settings {
// The advertising request box: 0 none, 1 interstitial, 2 rewarded video.
inline constexpr const char* kMenu = "Menu";
// Who drives each team (a ControllerInputType value); absent: as the match scene says.
inline constexpr const char* kTeamA = "TeamA";
inline constexpr const char* kTeamB = "TeamB";
// Index of each team's kit in the kit list; absent: the scene's colours.
inline constexpr const char* kKitA = "KitA";
inline constexpr const char* kKitB = "KitB";
// Index of the venue.
inline constexpr const char* kStadium = "Stadium";
// 0 silences the game.
inline constexpr const char* kSound = "Sound";
inline constexpr const char* kFullScreen = "FullScreen";
inline constexpr const char* kWindowWidth = "WindowWidth";
inline constexpr const char* kWindowHeight = "WindowHeight";
// 0 keeps the advertising service from ever being ready.
inline constexpr const char* kAdsReady = "AdsReady";
// Real minutes a match lasts.
inline constexpr const char* kMatchMinutes = "MatchMinutes";
// The language of the menus and the HUD: 0 the system's, N the Nth of the
// languages shipped (assets/strings/languages.json).
inline constexpr const char* kLanguage = "Language";
// How well the computer plays: 0 easy, 1 normal (absent: normal), 2 hard.
inline constexpr const char* kLevel = "Level";
// The port a match hosted from the menu listens on.
inline constexpr const char* kOnlinePort = "OnlinePort";
// The key bound to a named input ("Key.P1_A"), as a keyboard scancode.
std::string KeyBinding(const std::string& inputName);
// A setting of this machine rather than of the match (the window, sound,
// the keys, the port it hosts on): a match played with another machine
// keeps these while it plays with the host's others.
bool IsMachineSetting(const std::string& key);

// The running engine's store, or null (plain tests without an engine).
engine::Settings* Store();
int Get(const char* key, int defaultValue);
void Set(const char* key, int value);
}  // namespace settings

}  // namespace football
