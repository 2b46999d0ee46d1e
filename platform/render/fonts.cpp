/*
 * Asks fontconfig for the closest match to a pattern and keeps its path only when that match is a
 * TrueType file. The HUD's lookup runs once, on first use, and its answer, even an empty one,
 * stays for the life of the process.
 */
#include "platform/render/fonts.h"

#include <fontconfig/fontconfig.h>

#include <cstring>

namespace engine::fonts {
std::string FindTrueType(const char* pattern) {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return {};
  std::string file;
  FcPattern* want = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
  if (want) {
    FcConfigSubstitute(config, want, FcMatchPattern);
    FcDefaultSubstitute(want);
    FcResult result = FcResultNoMatch;
    if (FcPattern* got = FcFontMatch(config, want, &result)) {
      FcChar8* path = nullptr;
      FcChar8* format = nullptr;
      if (FcPatternGetString(got, FC_FILE, 0, &path) == FcResultMatch &&
          FcPatternGetString(got, FC_FONTFORMAT, 0, &format) == FcResultMatch &&
          std::strcmp(reinterpret_cast<const char*>(format), "TrueType") == 0)
        file = reinterpret_cast<const char*>(path);
      // The path string belongs to the matched pattern, so it must be copied into file before this
      // call.
      FcPatternDestroy(got);
    }
    FcPatternDestroy(want);
  }
  FcConfigDestroy(config);
  return file;
}

const std::string& HudFont() {
  static const std::string file = FindTrueType("DejaVu Sans:style=Book:fontformat=TrueType");
  return file;
}

}  // namespace engine::fonts
