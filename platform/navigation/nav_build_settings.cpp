/*
 * Lists the navigation settings under their scene-file names, each with a lower and an upper
 * bound; the cell sizes must stay above zero, while agentRadius and agentClimb may be zero.
 */
#include "platform/navigation/nav_build_settings.h"

namespace engine {

void NavBuildSettings::Reflect(TypeBuilder<NavBuildSettings>& b) {
  b.FieldWithin("cellSize", &NavBuildSettings::cellSize, 0.05f, 2.0f)
      .FieldWithin("cellHeight", &NavBuildSettings::cellHeight, 0.02f, 1.0f)
      .FieldWithin("agentRadius", &NavBuildSettings::agentRadius, 0.0f, 5.0f)
      .FieldWithin("agentHeight", &NavBuildSettings::agentHeight, 0.1f, 10.0f)
      .FieldWithin("agentClimb", &NavBuildSettings::agentClimb, 0.0f, 5.0f)
      .FieldWithin("maxAgents", &NavBuildSettings::maxAgents, 1, 4096);
}

}  // namespace engine
