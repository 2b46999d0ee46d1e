// A packet from the other machine of a match: read whole; a handshake's
// words held against this game's; an Inputs packet taken by the lock-step of
// a match at its start (its frames, inputs and acknowledgements checked
// against it), its frames read back, and the answer written and read again.
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_target.h"
#include "game/online_setup.h"
#include "platform/input/input_map.h"
#include "platform/net/lockstep.h"
#include "platform/net/net_packet.h"

FOOTBALL_FUZZ_TARGET(net_packet) {
  fuzz::Prepare();
  using namespace engine::net;
  Packet p;
  std::string why;
  if (!ReadPacket(data, size, p, why)) return;
  static const Hello ours = football::OurHello(fuzz::AssetCopy(), FOOTBALL_VERSION);
  if (p.kind == PacketKind::Hello) football::HandshakeMismatch(ours, p.hello);
  if (p.kind == PacketKind::Welcome) {
    football::HandshakeMismatch(p.welcome.host, ours);
    football::MatchSettings(p.welcome);
  }
  if (p.kind != PacketKind::Inputs) return;
  const engine::InputMap& map = fuzz::GameInputMap();
  Lockstep::Config config;
  for (const std::string& name : football::SideInputNames(football::kHomePrefix))
    config.axes.push_back(map.Find(name) && map.Find(name)->isAxis);
  Lockstep lockstep(config);
  lockstep.CommitUpTo(1, [](long) { return FrameInputs{}; });
  if (lockstep.Receive(p.inputs, 1.0, &why) == Lockstep::Verdict::Used) {
    for (long f = 1; lockstep.Ready(f); ++f) {
      const FrameInputs in = lockstep.TakeRemote(f);
      for (const InputValue& v : in.changes)
        if (v.input >= config.axes.size()) std::abort();  // an input no side has got through
      lockstep.Simulated(f);
    }
  }
  const std::vector<std::uint8_t> answer = WriteInputs(lockstep.Outgoing(2.0));
  Packet back;
  if (!ReadPacket(answer.data(), answer.size(), back, why)) std::abort();  // we wrote what we cannot read
}
