/*
 * Keeps the active venue in step with a stored setting: Update compares the setting with the venue
 * last shown and calls Apply when they differ.
 */
#include "ui/venue_switch.h"

#include "match/game_settings.h"
#include "platform/assets/reflect.h"
#include "platform/render/camera.h"

namespace football {

void VenueSwitch::Apply() {
  if (venues.empty()) return;
  int pick = settings::Get(setting.c_str(), 0);
  // An index outside the list falls back to the first venue: with three venues, 3 or -1 gives 0.
  if (pick < 0 || pick >= static_cast<int>(venues.size())) pick = 0;
  shown_ = pick;
  for (std::size_t i = 0; i < venues.size(); ++i)
    if (venues[i]) venues[i]->SetActive(static_cast<int>(i) == pick);
  // With fewer colours than venues, the camera keeps its present background.
  if (camera && pick < static_cast<int>(skyColors.size()))
    camera->backgroundColor = skyColors[static_cast<std::size_t>(pick)];
}

void VenueSwitch::Update() {
  int pick = settings::Get(setting.c_str(), 0);
  if (pick != shown_) Apply();
}

void VenueSwitch::Reflect(engine::TypeBuilder<VenueSwitch>& b) {
  b.Field("setting", &VenueSwitch::setting)
      .Field("venues", &VenueSwitch::venues)
      .Field("skyColors", &VenueSwitch::skyColors)
      .Field("camera", &VenueSwitch::camera);
}

}  // namespace football
