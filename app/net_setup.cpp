/*
 * Settles what two machines have to agree on before they play each other. Each describes its game
 * in a Hello, and the two are compared to find the first difference, worded for the player. The
 * host then packs seed, length and settings into a Welcome, from which the match's settings are
 * rebuilt. Settings that belong to one machine are filtered out both when packing and when
 * rebuilding.
 */
#include "app/net_setup.h"

#include <cmath>

#include "control/controller_input.h"
#include "control/input_names.h"
#include "match/game_settings.h"
#include "platform/core/engine.h"
#include "platform/net/data_digest.h"
#include "platform/replay/replay_file.h"

namespace app {

// Buttons come before axes, each in the order of the required names. Inputs are matched by
// position, so this order must be the same for both prefixes.
std::vector<std::string> SideInputNames(const std::string& prefix) {
  std::vector<std::string> out;
  const football::MatchInputNames& names = football::RequiredInputNames();
  for (const auto* list : {&names.buttons, &names.axes})
    for (const std::string& n : *list)
      if (n.rfind(prefix, 0) == 0) out.push_back(n);
  return out;
}

engine::net::Hello OurHello(const std::string& assetRoot) {
  engine::net::Hello h;
  h.version = engine::kGameVersion;
  const std::vector<std::string> inputs = SideInputNames(kHomePrefix);
  h.inputs = static_cast<std::uint16_t>(inputs.size());
  h.digests = engine::net::DigestFolders(assetRoot, kMatchDataFolders, ".json");
  // Equal counts could still hide different names, so the names get a digest too.
  h.digests.push_back(engine::net::DigestNames("the named inputs", inputs));
  return h;
}

// An empty result means the two can play.
std::string HandshakeMismatch(const engine::net::Hello& host, const engine::net::Hello& guest) {
  if (host.version != guest.version)
    return "the two machines play different versions of the game (the host " + host.version + ", the guest " +
           guest.version + "); both need the same one";
  if (host.inputs != guest.inputs)
    return "the two machines' players have different inputs (the host " + std::to_string(host.inputs) +
           ", the guest " + std::to_string(guest.inputs) + ")";
  const std::string files = engine::net::DescribeDigestDifference(host.digests, guest.digests);
  if (!files.empty())
    return "the game's data differ between the host and the guest: " + files +
           " (both need the same files)";
  return "";
}

engine::net::Welcome HostSetup(engine::Engine& eng, const Options& o, bool windowed, const engine::net::Hello& hello) {
  engine::net::Welcome w;
  w.host = hello;
  w.seed = o.seed;
  // 2.5 seconds make 150 frames; a match in a window gets 0, no limit.
  w.frames = windowed ? 0u : static_cast<std::uint32_t>(std::lround(static_cast<double>(o.seconds) * 60.0));
  for (const auto& [key, value] : eng.settings().values())
    if (!football::settings::IsMachineSetting(key) && engine::net::IsPacketText(key) &&
        w.settings.size() < engine::net::kMaxSettings)
      w.settings.push_back({key, value});
  return w;
}

std::map<std::string, int> MatchSettings(const engine::net::Welcome& setup) {
  std::map<std::string, int> s;
  for (const engine::net::Setting& kv : setup.settings)
    if (!football::settings::IsMachineSetting(kv.key)) s[kv.key] = kv.value;
  // Set after the loop so that they win over the host's own choice: both teams are played by
  // people here.
  s[football::settings::kTeamA] = static_cast<int>(football::ControllerInputType::Controller1);
  s[football::settings::kTeamB] = static_cast<int>(football::ControllerInputType::Controller2);
  return s;
}

}  // namespace app
