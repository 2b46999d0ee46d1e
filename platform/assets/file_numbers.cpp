/*
 * Reads a JSON number within a range and words the bounds for the error message.
 */
#include "platform/assets/file_numbers.h"

#include <cmath>
#include <cstdio>

namespace engine {

std::string NumberText(double v) {
  char buf[32];
  // Whole numbers print in full, as %g would turn 1000000 into 1e+06; below 1e15 they fit the
  // buffer.
  if (std::fabs(v) < 1e15 && v == std::floor(v))
    std::snprintf(buf, sizeof buf, "%.0f", v);
  else
    std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

bool ReadNumber(double& out, const Json& j, LoadContext& ctx, const NumberRange& range) {
  if (!j.is_number()) {
    ctx.Error("expected a number");
    return false;
  }
  double v = j.get<double>();
  // NaN compares false with both bounds, so it needs its own test.
  if (!std::isfinite(v) || v < range.lo || v > range.hi) {
    ctx.Error("the number " + NumberText(v) + " is out of range (" + NumberText(range.lo) + " to " +
              NumberText(range.hi) + ")");
    return false;
  }
  out = v;
  return true;
}

}  // namespace engine
