#pragma once
// The fonts of the HUD and of the figures' shirt numbers, found through
// fontconfig (DejaVu Sans, package fonts-dejavu-core), wherever the system
// keeps them.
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
// The bold face for the shirt numbers, or "".
const std::string& BoldFont();

}  // namespace engine::fonts
