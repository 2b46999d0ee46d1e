#pragma once
// The font of the HUD, found through fontconfig (DejaVu Sans, package
// fonts-dejavu-core), wherever the system keeps it.
#include <string>

namespace engine::fonts {

inline constexpr const char* kFamily = "DejaVu Sans";
inline constexpr const char* kPackage = "fonts-dejavu-core";

// The file fontconfig picks for a pattern ("Family:style=Bold"), when it is a
// TrueType font (the only kind the HUD's rasterizer reads); else "".
std::string FindTrueType(const char* pattern);

// The TrueType file of the HUD's font, or "" when fontconfig knows none.
// Another TrueType sans family stands in when DejaVu Sans is not installed.
const std::string& HudFont();

}  // namespace engine::fonts
