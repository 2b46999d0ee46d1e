#pragma once
// The fonts of the HUD and of the figures' shirt numbers (package fonts-dejavu-core).
namespace engine::fonts {

inline constexpr const char* kHudFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
inline constexpr const char* kPackage = "fonts-dejavu-core";

}  // namespace engine::fonts
