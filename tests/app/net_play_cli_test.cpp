// Two machines, one match, as users run it: two headless programs on
// loopback (--host / --join), each with its own player's script, end with
// the same report as one machine playing both scripts, also over a slow,
// uneven, lossy link (a relay of ours on loopback); a mismatch of version or
// data is refused on both sides in words that name it; a peer that dies is
// reported within seconds and the match goes on; nonsense packets and
// intruders are dropped and counted; a checkpoint that differs stops the
// match at its frame with a replay to look at. Everything talks on
// 127.0.0.1 only, for a bounded time.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "background_run.h"
#include "fake_guest.h"
#include "game/online_setup.h"
#include "run_football.h"
#include "udp_relay.h"

namespace {

namespace fs = std::filesystem;
using football::test::Background;
using football::test::FakeGuest;
using football::test::UdpRelay;

// A player who runs, turns, sprints, kicks, passes and taps A within a
// frame, every two seconds, from `phase` on.
std::string PlayerScript(int phase, int frames) {
  std::ostringstream s;
  auto line = [&s](int frame, const char* name, double value) {
    s << "{\"frame\": " << frame << ", \"name\": \"P1_" << name << "\", \"value\": " << value << "}\n";
  };
  for (int f = 1 + phase; f < frames; f += 120) {
    const int round = f / 120;
    line(f, "Vertical1", round % 2 == 0 ? 1.0 : -0.5);
    line(f + 10, "Horizontal1", round % 3 == 0 ? 0.7 : -0.3);
    line(f + 30, "RT", 1);
    line(f + 60, "RT", 0);
    line(f + 70, round % 3 == 0 ? "B" : "A", 1);
    line(f + 80, round % 3 == 0 ? "B" : "A", 0);
    line(f + 90, "A", 1);
    line(f + 90, "A", 0);
  }
  return s.str();
}

// The same script as player 2's, for one machine playing both.
std::string AsPlayer2(std::string script) {
  for (std::size_t at = script.find("\"P1_"); at != std::string::npos; at = script.find("\"P1_", at))
    script.replace(at + 1, 3, "P2_");
  return script;
}

// The port a host said it waits on ("... on port 43210 ..."), or 0.
std::uint16_t PortIn(const std::string& out) {
  const std::string mark = "on port ";
  const auto at = out.find(mark);
  return at == std::string::npos ? 0 : static_cast<std::uint16_t>(std::atoi(out.c_str() + at + mark.size()));
}

// Frame -> hash of a replay file's checkpoint lines ({"frame": 60, "hash": "..."}).
std::map<long, std::string> Checkpoints(const fs::path& file) {
  std::map<long, std::string> out;
  std::istringstream in(football::test::ReadText(file));
  for (std::string line; std::getline(in, line);) {
    const auto hash = line.find("\"hash\": \"");
    if (line.rfind("{\"frame\": ", 0) != 0 || hash == std::string::npos) continue;
    out[std::atol(line.c_str() + 10)] = line.substr(hash + 9, 16);
  }
  return out;
}

class NetPlayCli : public football::test::RunFolder {
 protected:
  void Write(const std::string& name, const std::string& text) const { std::ofstream(Path(name)) << text; }

  static nlohmann::json Report(const std::string& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
  }
  // The report without what depends on the machine and the link.
  static nlohmann::json Comparable(nlohmann::json j) {
    if (j.is_object()) {
      j.erase("wall_seconds");
      j.erase("network");
    }
    return j;
  }

  // Starts a host on a free port of 127.0.0.1; its port, once it says it.
  std::unique_ptr<Background> Host(const std::string& args, std::uint16_t& port, const std::string& name = "host") {
    fs::create_directories(dir / name);
    auto host =
        std::make_unique<Background>(dir / name, "--headless --host 127.0.0.1:0 " + args, dir / (name + ".log"));
    EXPECT_TRUE(host->WaitFor("waiting for a guest", 20.0)) << host->Output();
    port = PortIn(host->Output());
    return host;
  }
  std::unique_ptr<Background> Guest(const std::string& args, std::uint16_t port, const std::string& name = "guest") {
    fs::create_directories(dir / name);
    return std::make_unique<Background>(dir / name, "--headless --join 127.0.0.1:" + std::to_string(port) + " " + args,
                                        dir / (name + ".log"));
  }

  // Two machines play 60 seconds of seed 5 with their scripts through
  // `port` (the host's, or a relay's); both reports, the same as each other
  // and as one machine's run of both scripts, and both replays play back
  // alone to it. Returns the host's report.
  nlohmann::json PlayAndCompare(const std::function<std::uint16_t(std::uint16_t)>& through) {
    Write("host.jsonl", PlayerScript(0, 3600));
    Write("guest.jsonl", PlayerScript(37, 3600));
    Write("both.jsonl", PlayerScript(0, 3600) + AsPlayer2(PlayerScript(37, 3600)));
    std::uint16_t port = 0;
    auto host =
        Host("--seconds 60 --seed 5 --input-script " + Path("host.jsonl") + " --report " + Path("host.json"), port);
    auto guest = Guest("--input-script " + Path("guest.jsonl") + " --report " + Path("guest.json"), through(port));
    EXPECT_EQ(host->Wait(110.0), 0) << host->Output();
    EXPECT_EQ(guest->Wait(10.0), 0) << guest->Output();
    const nlohmann::json h = Report(Path("host.json")), g = Report(Path("guest.json"));
    EXPECT_TRUE(h.is_object() && g.is_object()) << host->Output() << guest->Output();
    EXPECT_EQ(h["frames"], 3600);
    EXPECT_EQ(Comparable(g), Comparable(h));

    football::test::Outcome local = Run("--headless --seconds 60 --seed 5 --team-a p1 --team-b p2 --input-script " +
                                        Path("both.jsonl") + " --report " + Path("local.json"));
    EXPECT_EQ(local.code, 0) << local.out;
    EXPECT_EQ(Comparable(Report(Path("local.json"))), Comparable(h)) << "one machine playing both players";

    for (const char* side : {"host", "guest"}) {
      const std::string replay = (dir / side / "replays" / (std::string("online-") + side + ".replay")).string();
      football::test::Outcome r = Run("--headless --replay " + replay + " --report " + Path("replayed.json"));
      EXPECT_EQ(r.code, 0) << r.out;
      EXPECT_NE(r.out.find("as recorded"), std::string::npos) << r.out;
      EXPECT_EQ(Comparable(Report(Path("replayed.json"))), Comparable(h)) << side << "'s replay";
    }
    return h;
  }
};

TEST_F(NetPlayCli, TwoMachinesOnLoopbackPlayTheMatchOneMachineWouldPlay) {
  const nlohmann::json h = PlayAndCompare([](std::uint16_t port) { return port; });
  const nlohmann::json& net = h["network"];
  EXPECT_EQ(net["role"], "host");
  EXPECT_EQ(net["input_delay"]["last"], 2) << net;
  EXPECT_LT(net["frames_waited"].get<long>(), 30) << net;
  EXPECT_EQ(net["bad_packets"], 0);
}

TEST_F(NetPlayCli, TheSameOverALinkOf100MsRoundTripWithJitterAnd5PercentLoss) {
  // 45 to 55 ms each way: a round trip of 100 ms on average.
  std::unique_ptr<UdpRelay> relay;
  const nlohmann::json h = PlayAndCompare([&relay](std::uint16_t port) {
    relay = std::make_unique<UdpRelay>(port, UdpRelay::Link{0.045, 0.010, 0.05}, 110.0);
    return relay->port();
  });
  ASSERT_TRUE(relay);
  EXPECT_GT(relay->dropped(), relay->forwarded() / 40) << "about one in twenty lost";
  const nlohmann::json& net = h["network"];
  std::cout << "over 100 ms, jitter and 5 % loss: " << net.dump() << "\n";
  EXPECT_NEAR(net["round_trip_ms"]["average"].get<double>(), 100.0, 25.0) << net;
  EXPECT_GE(net["input_delay"]["last"].get<int>(), 5) << net;
  EXPECT_LE(net["input_delay"]["highest"].get<int>(), 9) << net;
  // Smooth: a frame in twenty at most had to wait.
  EXPECT_LT(net["frames_waited"].get<long>(), 180) << net;
}

TEST_F(NetPlayCli, FromThePlayOnlineScreenAWindowHostsAHeadlessGuestAndBothPlayOneMatch) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
  // In the window: down to "Play online", press it, press "Host a match".
  Write("menu.jsonl",
        "{\"frame\": 4, \"name\": \"P1_Vertical1\", \"value\": -1}\n"
        "{\"frame\": 5, \"name\": \"P1_Vertical1\", \"value\": 0}\n"
        "{\"frame\": 10, \"name\": \"P1_A\", \"value\": 1}\n{\"frame\": 11, \"name\": \"P1_A\", \"value\": 0}\n"
        "{\"frame\": 30, \"name\": \"P1_A\", \"value\": 1}\n{\"frame\": 31, \"name\": \"P1_A\", \"value\": 0}\n");
  Write("guest.jsonl", PlayerScript(11, 3600));
  fs::create_directories(dir / "window");
  std::ofstream(dir / "window" / "settings.json") << R"({"OnlinePort": 0, "AdsReady": 0})";
  Background window(dir / "window",
                    "--input-script " + Path("menu.jsonl") + " --screenshot " + Path("shot.png") + " --frames 600",
                    dir / "window.log",
                    "env SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 800x600x24'");
  ASSERT_TRUE(window.WaitFor("waiting for a guest", 30.0)) << window.Output();
  const std::uint16_t port = PortIn(window.Output());
  ASSERT_NE(port, 0) << window.Output();
  auto guest =
      Guest("--input-script " + Path("guest.jsonl") + " --when-peer-leaves end --report " + Path("guest.json"), port);
  EXPECT_EQ(window.Wait(90.0), 0) << window.Output();
  EXPECT_EQ(guest->Wait(30.0), 0) << guest->Output();
  EXPECT_NE(window.Output().find("playing Team_A over the network"), std::string::npos) << window.Output();
  EXPECT_NE(guest->Output().find("left the match"), std::string::npos) << guest->Output();
  EXPECT_TRUE(fs::exists(Path("shot.png")));

  // Window and headless simulated the same frames alike: their replays'
  // checkpoints agree wherever both have one.
  const auto host = Checkpoints(dir / "window" / "replays" / "online-host.replay");
  const auto away = Checkpoints(dir / "guest" / "replays" / "online-guest.replay");
  int common = 0;
  for (const auto& [frame, hash] : host)
    if (away.count(frame)) {
      EXPECT_EQ(away.at(frame), hash) << "frame " << frame;
      ++common;
    }
  EXPECT_GE(common, 5) << window.Output() << guest->Output();
}

TEST_F(NetPlayCli, AVersionOrDataMismatchIsRefusedOnBothSidesNamingWhatDiffers) {
  // The guest's kick ability differs (the rest of its data is the game's own).
  const fs::path assets = dir / "assets";
  fs::copy(FOOTBALL_ASSET_DIR, assets, fs::copy_options::recursive);
  std::string kick = football::test::ReadText(assets / "skills" / "abilities" / "kick.json");
  kick.insert(kick.find('{') + 1, "\n  ");
  std::ofstream(assets / "skills" / "abilities" / "kick.json") << kick;

  std::uint16_t port = 0;
  auto host = Host("--seconds 5", port);
  auto guest = Guest("--assets " + assets.string(), port);
  EXPECT_EQ(guest->Wait(30.0), 1) << guest->Output();
  EXPECT_EQ(host->Wait(30.0), 1) << host->Output();
  for (const Background* side : {host.get(), guest.get()}) {
    const std::string out = side->Output();
    EXPECT_NE(out.find("the game's data differ between the host and the guest: skills/abilities/kick.json"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("playing Team_"), std::string::npos) << "no match was played: " << out;
  }

  // Another version knocks: refused with both versions named, there and here.
  auto host2 = Host("--seconds 5", port, "host2");
  FakeGuest other(port);
  engine::net::Hello hello = football::OurHello(FOOTBALL_ASSET_DIR, FOOTBALL_VERSION);
  hello.version = "9.9.9";
  auto answer = other.Hello(hello);
  ASSERT_TRUE(answer.has_value());
  ASSERT_EQ(answer->kind, engine::net::PacketKind::Refuse);
  const std::string words =
      std::string("different versions of the game (the host ") + FOOTBALL_VERSION + ", the guest 9.9.9)";
  EXPECT_NE(answer->refuse.message.find(words), std::string::npos) << answer->refuse.message;
  EXPECT_EQ(host2->Wait(20.0), 1);
  EXPECT_NE(host2->Output().find(words), std::string::npos) << host2->Output();
}

TEST_F(NetPlayCli, APeerKilledInTheMiddleIsReportedWithinSecondsAndTheMatchGoesOn) {
  Write("host.jsonl", PlayerScript(0, 1200));
  Write("guest.jsonl", PlayerScript(37, 1200));
  std::uint16_t port = 0;
  auto host = Host("--seconds 20 --seed 2 --input-script " + Path("host.jsonl") + " --report " + Path("host.json") +
                       " --record " + Path("host.replay"),
                   port);
  auto guest = Guest("--input-script " + Path("guest.jsonl"), port);
  ASSERT_TRUE(guest->WaitFor("playing Team_B", 20.0)) << guest->Output();
  std::this_thread::sleep_for(std::chrono::seconds(4));
  guest->Kill();
  const auto killed = std::chrono::steady_clock::now();
  ASSERT_TRUE(host->WaitFor("has not been heard of", 10.0)) << host->Output();
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - killed).count(), 5.0);
  EXPECT_EQ(host->Wait(60.0), 0) << host->Output();
  EXPECT_NE(host->Output().find("the computer plays Team_B from frame"), std::string::npos) << host->Output();

  const nlohmann::json h = Report(Path("host.json"));
  ASSERT_TRUE(h.is_object()) << host->Output();
  EXPECT_EQ(h["frames"], 1200) << "the match went on to its end";
  EXPECT_TRUE(h["network"].contains("peer_left")) << h["network"];
  bool handedOver = false;
  for (const auto& e : h["events"])
    handedOver = handedOver || (e["type"] == "driver" && e["team"] == "Team_B" && e["driver"] == "ControllerCPU");
  EXPECT_TRUE(handedOver) << h["events"];
  // The replay knows when the computer took over, and plays back alone.
  football::test::Outcome r = Run("--headless --replay " + Path("host.replay") + " --report " + Path("replayed.json"));
  EXPECT_NE(r.out.find("as recorded"), std::string::npos) << r.out;
  EXPECT_EQ(Comparable(Report(Path("replayed.json"))), Comparable(h));

  // With --when-peer-leaves end the match ends there instead.
  auto host2 = Host("--seconds 20 --when-peer-leaves end --report " + Path("ended.json"), port, "host2");
  {
    FakeGuest leaver(port);
    ASSERT_GE(leaver.Join(), 0);
    leaver.Play(120);
  }  // closes
  EXPECT_EQ(host2->Wait(20.0), 0) << host2->Output();
  EXPECT_NE(host2->Output().find("the other player left"), std::string::npos) << host2->Output();
  const nlohmann::json ended = Report(Path("ended.json"));
  EXPECT_LT(ended["frames"].get<long>(), 400) << host2->Output();
}

TEST_F(NetPlayCli, NonsensePacketsAndIntrudersAreDroppedAndCountedAndTheMatchGoesOn) {
  std::uint16_t port = 0;
  auto host = Host("--seconds 10 --report " + Path("host.json"), port);
  FakeGuest guest(port);
  EXPECT_EQ(guest.Join(), 600) << "the host's length, in frames";
  // Somebody else knocks in the middle of the match.
  std::string why;
  auto intruder = engine::net::Transport::Join("127.0.0.1", port, &why);
  ASSERT_TRUE(intruder) << why;

  using namespace engine::net;
  std::vector<std::vector<std::uint8_t>> nonsense;
  nonsense.push_back({'F', 'N', 1, 77});                                                     // an unknown kind
  nonsense.push_back({'X', 'Y', 1, 7, 0});                                                   // not ours at all
  nonsense.push_back(WriteHello(football::OurHello(FOOTBALL_ASSET_DIR, FOOTBALL_VERSION)));  // a handshake again
  Inputs spoiled;
  spoiled.firstFrame = 1;
  spoiled.frames.resize(1);
  spoiled.frames[0].changes = {{200, 1.0f}};  // an input no side has
  nonsense.push_back(WriteInputs(spoiled));
  spoiled.frames[0].changes = {{0, 0.5f}};  // a button half down
  nonsense.push_back(WriteInputs(spoiled));
  Inputs far;
  far.firstFrame = 100000;  // frames far ahead
  far.frames.resize(1);
  nonsense.push_back(WriteInputs(far));
  Inputs acks;
  acks.ack = 99999;  // acknowledges what was never sent
  nonsense.push_back(WriteInputs(acks));
  auto cut = WriteInputs(spoiled);
  cut.resize(cut.size() - 3);
  nonsense.push_back(cut);
  guest.Play(300, [&](long frame) {
    if (frame >= 30 && frame < 30 + static_cast<long>(nonsense.size()))
      guest.Send(frame % 2 ? 0 : 1, nonsense[static_cast<std::size_t>(frame - 30)]);
    if (frame >= 60 && frame < 200) intruder->Poll(0);
  });
  ASSERT_FALSE(guest.desync());
  intruder.reset();
  // The guest goes; the host plays on to the end with the computer.
  guest.lockstep().PeerLeft();
  guest.Send(0, WriteLeave(LeaveReason::LeftMatch));
  EXPECT_EQ(host->Wait(30.0), 0) << host->Output();
  const nlohmann::json h = Report(Path("host.json"));
  ASSERT_TRUE(h.is_object()) << host->Output();
  EXPECT_EQ(h["frames"], 600);
  EXPECT_EQ(h["network"]["bad_packets"], static_cast<long>(nonsense.size())) << h["network"];
  EXPECT_GE(h["network"]["intruders"].get<long>(), 1) << h["network"];
}

TEST_F(NetPlayCli, ACheckpointThatDiffersStopsTheMatchAtItsFrameWithAReplayToLookAt) {
  std::uint16_t port = 0;
  auto host = Host("--seconds 10 --seed 4 --report " + Path("host.json"), port);
  FakeGuest guest(port);
  ASSERT_GE(guest.Join(), 0);
  // Our bodies "stand" elsewhere at frame 120; frame 60 agreed (nobody checked it).
  guest.Play(400, [&](long frame) {
    if (frame == 120) guest.lockstep().LocalCheckpoint(120, 0x1234);
  });
  EXPECT_TRUE(guest.desync()) << "the host said where the matches parted";
  EXPECT_EQ(guest.desyncPacket().frame, 120u);
  EXPECT_EQ(host->Wait(20.0), 1) << host->Output();
  const std::string out = host->Output();
  EXPECT_NE(out.find("the two machines' matches parted: at frame 120"), std::string::npos) << out;
  const std::string replay = (dir / "host" / "replays" / "online-host.replay").string();
  EXPECT_NE(out.find(replay), std::string::npos) << "names its replay: " << out;
  football::test::Outcome r = Run("--headless --replay " + replay);
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("as recorded"), std::string::npos) << r.out;

  // The other side found it first and says so: this side stops too.
  auto host2 = Host("--seconds 10", port, "host2");
  FakeGuest teller(port);
  ASSERT_GE(teller.Join(), 0);
  teller.Play(90, [&](long frame) {
    if (frame == 80) teller.Send(0, engine::net::WriteDesync({60, 0xabc, 0xdef}));
  });
  EXPECT_EQ(host2->Wait(20.0), 1) << host2->Output();
  EXPECT_NE(host2->Output().find("the two machines' matches parted: at frame 60"), std::string::npos)
      << host2->Output();
}

}  // namespace
