/*
 * Validates numbers from asset files and reports problems to the load context. The float and int
 * readers share one template, which writes the destination only after every check has passed.
 */
#include "skills/field_checks.h"

#include <sstream>

#include "platform/assets/reflect.h"

namespace football::skill_checks {

std::string Num(double value) {
  std::ostringstream os;
  os << value;
  return os.str();
}

bool RequirePositive(float value, const char* field, engine::LoadContext& ctx) {
  // Written as a positive test so that NaN, which fails every comparison, is refused along with
  // zero and negatives.
  if (value > 0.0f) return true;
  ctx.Error(std::string("\"") + field + "\" must be greater than 0 (it is " + Num(value) + ")");
  return false;
}

namespace {
template <class T>
void ReadRanged(T& out, const engine::Json& j, engine::LoadContext& ctx, T lo, T hi) {
  T v = out;
  const std::size_t errorsBefore = ctx.errors().size();
  engine::ReadValue(v, j, ctx);
  // A grown error count means the read itself failed; returning here avoids a second message about
  // the range.
  if (ctx.errors().size() != errorsBefore) return;
  if (v < lo || v > hi) {
    ctx.Error("expected a value in " + Num(lo) + ".." + Num(hi) + ", got " + Num(v));
    return;
  }
  out = v;
}
}  // namespace

void ReadInRange(float& out, const engine::Json& j, engine::LoadContext& ctx, float lo, float hi) {
  ReadRanged(out, j, ctx, lo, hi);
}

void ReadInRange(int& out, const engine::Json& j, engine::LoadContext& ctx, int lo, int hi) {
  ReadRanged(out, j, ctx, lo, hi);
}

}  // namespace football::skill_checks
