/*
 * Turns this machine's version, data and inputs into a Hello, and compares two of them before a
 * match is agreed. OurHello gathers the values, and HandshakeMismatch stops at the first that
 * differs. HostSetup then packs the seed, length and settings into a Welcome, which MatchSettings
 * turns back into the settings map the match plays with.
 */
#include "game/online_setup.h"

#include "control/controller_input.h"
#include "control/input_names.h"
#include "match/game_settings.h"
#include "platform/net/data_digest.h"
#include "platform/replay/replay_file.h"

namespace football {

std::vector<std::string> SideInputNames(const std::string& prefix) {
  std::vector<std::string> out;
  const MatchInputNames& names = RequiredInputNames();
  // Buttons go before axes, and each list keeps its own order. Searching from position 0 makes
  // rfind a starts-with test: "P1_X" passes for "P1_", "P2_X" does not.
  for (const auto* list : {&names.buttons, &names.axes})
    for (const std::string& n : *list)
      if (n.rfind(prefix, 0) == 0) out.push_back(n);
  return out;
}

engine::net::Hello OurHello(const std::string& assetRoot, const std::string& version) {
  engine::net::Hello h;
  h.version = version;
  const std::vector<std::string> inputs = SideInputNames(kHomePrefix);
  h.inputs = static_cast<std::uint16_t>(inputs.size());
  h.digests = engine::net::DigestFolders(assetRoot, kMatchDataFolders, ".json");
  // The count in h.inputs cannot tell two lists of equal length apart, so the names are digested
  // as well.
  h.digests.push_back(engine::net::DigestNames("the named inputs", inputs));
  return h;
}

std::string HandshakeMismatch(const engine::net::Hello& host, const engine::net::Hello& guest) {
  if (host.version != guest.version)
    return "the two machines play different versions of the game (the host " + host.version + ", the guest " +
           guest.version + "); both need the same one";
  if (host.inputs != guest.inputs)
    return "the two machines' players have different inputs (the host " + std::to_string(host.inputs) + ", the guest " +
           std::to_string(guest.inputs) + ")";
  const std::string files = engine::net::DescribeDigestDifference(host.digests, guest.digests);
  if (!files.empty())
    return "the game's data differ between the host and the guest: " + files + " (both need the same files)";
  return "";
}

engine::net::Welcome HostSetup(const engine::net::Hello& hello, std::uint64_t seed, std::uint32_t frames,
                               const std::map<std::string, int>& settings) {
  engine::net::Welcome w;
  w.host = hello;
  w.seed = seed;
  w.frames = frames;
  // The map yields its keys in ascending order, so once kMaxSettings entries are in, the later
  // keys are left out.
  for (const auto& [key, value] : settings)
    if (!settings::IsMachineSetting(key) && engine::net::IsPacketText(key) &&
        w.settings.size() < engine::net::kMaxSettings)
      w.settings.push_back({key, value});
  return w;
}

std::map<std::string, int> MatchSettings(const engine::net::Welcome& setup) {
  std::map<std::string, int> s;
  for (const engine::net::Setting& kv : setup.settings)
    if (!settings::IsMachineSetting(kv.key)) s[kv.key] = kv.value;
  // Set after the loop so that they replace any team values carried in the Welcome.
  s[settings::kTeamA] = static_cast<int>(ControllerInputType::Controller1);
  s[settings::kTeamB] = static_cast<int>(ControllerInputType::Controller2);
  return s;
}

}  // namespace football
