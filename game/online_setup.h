#pragma once
// What two machines agree on before they play one match: the game's
// version, the data that feeds the match (scenes, templates, animation,
// skills) and the named inputs each side sends, and the host's set-up of the
// match (seed, length, settings), which the guest plays as the host has it.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/net/net_packet.h"

namespace football {

// The data folders whose files feed a match (under the asset folder).
inline const std::vector<std::string> kMatchDataFolders = {"scenes", "templates", "animation", "skills"};

// This side's part of the handshake (the game's version as the program names it).
engine::net::Hello OurHello(const std::string& assetRoot, const std::string& version);

// "" when the two can play together, else what differs, in the words both
// sides print.
std::string HandshakeMismatch(const engine::net::Hello& host, const engine::net::Hello& guest);

// The named inputs a side sends, in order: its player's sixteen buttons,
// then his four axes ("P1_X" ... "P1_Vertical2"). Each machine's player is
// player 1 at home; in the match the host's are player 1's and the guest's
// player 2's.
std::vector<std::string> SideInputNames(const std::string& prefix);
inline constexpr const char* kHomePrefix = "P1_";
inline constexpr const char* kHostPrefix = "P1_";
inline constexpr const char* kGuestPrefix = "P2_";

// The host's set-up: its seed, the frames the match lasts (0: until it ends
// by itself), and its settings but those of its machine alone.
engine::net::Welcome HostSetup(const engine::net::Hello& hello, std::uint64_t seed, std::uint32_t frames,
                               const std::map<std::string, int>& settings);

// The settings the match plays with on both machines: the host's, with the
// host's player driving Team_A and the guest's Team_B.
std::map<std::string, int> MatchSettings(const engine::net::Welcome& setup);

}  // namespace football
