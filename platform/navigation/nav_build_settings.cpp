/*
 * Reads the scene's navigation settings, holding the numbers to ranges that keep the cell sizes
 * above zero, since the mesh build divides by them.
 */
#include "platform/navigation/nav_build_settings.h"

#include <string>

namespace engine {
namespace {

// A float field that must lie in [min, max].
template <class T>
std::function<void(NavBuildSettings&, const Json&, LoadContext&)> Bounded(T NavBuildSettings::*member,
                                                                         T min, T max) {
  return [member, min, max](NavBuildSettings& s, const Json& j, LoadContext& ctx) {
    T v{};
    // The context may already hold errors from other fields, so a failed read shows as a grown
    // count, not as a count above zero.
    const auto before = ctx.errors().size();
    ReadValue(v, j, ctx);
    if (ctx.errors().size() != before) return;
    // Both ends are allowed: maxAgents takes 1 and 4096, while 0 is reported and the member keeps
    // the value it had.
    if (v < min || v > max) {
      ctx.Error("must lie between " + std::to_string(min) + " and " + std::to_string(max));
      return;
    }
    s.*member = v;
  };
}

}  // namespace

void NavBuildSettings::Reflect(TypeBuilder<NavBuildSettings>& b) {
  b.Custom("cellSize", Bounded(&NavBuildSettings::cellSize, 0.05f, 2.0f))
      .Custom("cellHeight", Bounded(&NavBuildSettings::cellHeight, 0.02f, 1.0f))
      .Custom("agentRadius", Bounded(&NavBuildSettings::agentRadius, 0.0f, 5.0f))
      .Custom("agentHeight", Bounded(&NavBuildSettings::agentHeight, 0.1f, 10.0f))
      .Custom("agentClimb", Bounded(&NavBuildSettings::agentClimb, 0.0f, 5.0f))
      .Custom("maxAgents", Bounded(&NavBuildSettings::maxAgents, 1, 4096));
}

}  // namespace engine
