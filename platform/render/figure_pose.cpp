/*
 * Matches state names on an animation layer, and keeps the process-wide pose reader in a
 * function-local static. An inactive layer matches nothing.
 */
#include "platform/render/figure_pose.h"

namespace engine {
namespace {
FigurePoseReader& Reader() {
  static FigurePoseReader reader;
  return reader;
}
}  // namespace

bool FigureLayerState::Is(std::string_view n) const {
  if (!active || n.empty()) return false;
  if (fullPath == n || name == n) return true;
  std::string_view p = fullPath;
  // The dot before the match keeps it to whole parts: "Base.Trip.Lay" is "Trip.Lay" but not
  // "rip.Lay". The strict size test guarantees that this character exists.
  return p.size() > n.size() && p.substr(p.size() - n.size()) == n && p[p.size() - n.size() - 1] == '.';
}

bool FigureLayerState::StartsWith(std::string_view prefix) const {
  if (!active) return false;
  std::string_view p = fullPath.empty() ? std::string_view(name) : std::string_view(fullPath);
  if (p.substr(0, prefix.size()) == prefix) return true;
  // Tolerate a leading layer or machine name ("Base.Locomotion.Sprint").
  std::string key = "." + std::string(prefix);
  return p.find(key) != std::string_view::npos;
}

bool FigureLayerState::Contains(std::string_view part) const {
  if (!active) return false;
  return fullPath.find(part) != std::string::npos || name.find(part) != std::string::npos;
}

// Replaces the earlier reader, so references from GetFigurePoseReader then see the new one.
void SetFigurePoseReader(FigurePoseReader reader) { Reader() = std::move(reader); }
const FigurePoseReader& GetFigurePoseReader() { return Reader(); }

}  // namespace engine
