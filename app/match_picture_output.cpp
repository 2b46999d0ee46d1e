/*
 * Saves the match picture at the end of a run if a path was given; a failed save turns exit code 0
 * into 1 but keeps an earlier non-zero code.
 */
#include "app/match_picture_output.h"

#include <cstdio>
#include <string>

#include "ui/match_picture.h"

namespace app {

int SaveMatchPictureIfAsked(engine::Engine& eng, const Options& o, int rc) {
  if (o.matchPicture.empty()) return rc;
  std::string why;
  if (!football::SaveMatchPicture(eng, o.matchPicture, &why)) {
    std::fprintf(stderr, "football: no match picture: %s\n", why.c_str());
    return rc == 0 ? 1 : rc;
  }
  std::fprintf(stderr, "football: saved the match picture %s\n", o.matchPicture.c_str());
  return rc;
}

}  // namespace app
