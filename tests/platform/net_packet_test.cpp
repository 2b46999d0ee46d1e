// The match's packets: every kind reads back to what was written, and bytes
// that are not a whole packet (cut, padded, hostile counts, values out of
// range, texts that are not text) are refused with the problem, never half
// read.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/net/net_packet.h"

using namespace engine::net;

namespace {

// A sample with repeated and negative changes, a click and a frame with nothing in it. The tests
// below work out byte offsets from its two checkpoints, so their number must change together with
// those offsets.
Inputs SomeInputs() {
  Inputs in;
  in.sentMs = 123456;
  in.echoMs = 123000;
  in.echoHeldMs = 7;
  in.ack = 40;
  in.simulated = 38;
  in.delay = 4;
  in.checkpoints = {{60, 0x0123456789abcdefull}, {120, 42}};
  in.firstFrame = 41;
  FrameInputs a;
  a.changes = {{0, 1.0f}, {0, 0.0f}, {17, -0.25f}};
  FrameInputs b;
  b.clicks = {"Canvas/Pause"};
  in.frames = {a, FrameInputs{}, b};
  return in;
}

// A failed read is recorded but does not stop the test, so the caller still compares whatever the
// packet holds.
Packet Read(const std::vector<std::uint8_t>& bytes) {
  Packet p;
  std::string problem;
  EXPECT_TRUE(ReadPacket(bytes.data(), bytes.size(), p, problem)) << problem;
  return p;
}

std::string Problem(const std::vector<std::uint8_t>& bytes) {
  Packet p;
  std::string problem;
  EXPECT_FALSE(ReadPacket(bytes.data(), bytes.size(), p, problem));
  return problem;
}

// Overwrites four bytes in place, lowest first: 0x01020304 becomes 04 03 02 01. The buffer must
// already reach to at + 4.
void PutU32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

TEST(NetPacket, EveryKindReadsBackAsWritten) {
  Hello h{"0.1.0", 20, {{"scenes/MathController.json", 99}, {"input names", 7}}};
  EXPECT_EQ(Read(WriteHello(h)).hello, h);

  // The number with its top bit set and the negative setting would come back changed if 64 bits or
  // the sign were lost on the way.
  Welcome w{h, 0xfedcba9876543210ull, 3600, {{"MatchMinutes", 3}, {"Negative", -5}}};
  Packet pw = Read(WriteWelcome(w));
  EXPECT_EQ(pw.kind, PacketKind::Welcome);
  EXPECT_EQ(pw.welcome, w);

  Refuse r{RefuseReason::Data, "the data differ: skills/abilities/kick.json"};
  EXPECT_EQ(Read(WriteRefuse(r)).refuse, r);
  EXPECT_EQ(Read(WriteReady()).kind, PacketKind::Ready);
  EXPECT_EQ(Read(WritePing(77)).stamp, 77u);
  Packet pong = Read(WritePong(78));
  EXPECT_EQ(pong.kind, PacketKind::Pong);
  EXPECT_EQ(pong.stamp, 78u);

  const Inputs in = SomeInputs();
  const std::vector<std::uint8_t> bytes = WriteInputs(in);
  EXPECT_EQ(Read(bytes).inputs, in);
  // The sizes a sender packs by are the sizes written.
  std::size_t expected = InputsHeaderBytes(in.checkpoints.size());
  for (const FrameInputs& f : in.frames) expected += FrameBytes(f);
  // The 4 stands for the bytes in front of every packet, which the size helpers leave out: 'F',
  // 'N', the format and the kind.
  EXPECT_EQ(bytes.size(), expected + 4);

  EXPECT_EQ(Read(WriteLeave(LeaveReason::LeftMatch)).leave, LeaveReason::LeftMatch);
  Desync d{600, 1, 2};
  EXPECT_EQ(Read(WriteDesync(d)).desync, d);
}

TEST(NetPacket, BytesThatAreNotAWholePacketAreRefusedWithTheProblem) {
  const std::vector<std::uint8_t> inputs = WriteInputs(SomeInputs());
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* problem;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}, "cut short"});
  cases.push_back({"another program's", {'G', 'E', 'T', ' ', '/'}, "not a packet of this game"});
  cases.push_back({"a later format", {'F', 'N', 2, 5, 0, 0, 0, 0}, "format 2"});
  cases.push_back({"an unknown kind", {'F', 'N', 1, 200}, "unknown kind 200"});
  auto ping = WritePing(1);
  ping.push_back(0);
  cases.push_back({"a byte too many", ping, "1 bytes after the end of a Ping"});
  // Cuts one byte into the body, in the middle, and one byte short of the end.
  for (std::size_t cut : {std::size_t{5}, inputs.size() / 2, inputs.size() - 1}) {
    auto b = inputs;
    b.resize(cut);
    cases.push_back({"cut short", b, ""});
  }
  {
    // The frame count of the Inputs says 255: more than a packet carries.
    auto b = inputs;
    // The count is the last byte of the header for two checkpoints, hence - 1; + 4 steps over the
    // leading bytes.
    const std::size_t frameCount = InputsHeaderBytes(2) - 1 + 4;
    b[frameCount] = 255;
    cases.push_back({"too many frames", b, "255 frames"});
  }
  {
    auto b = inputs;
    // The first frame number fills the four bytes before the one-byte count, so it starts 5 before
    // the header's end.
    const std::size_t firstFrame = InputsHeaderBytes(2) - 5 + 4;
    PutU32(b, firstFrame, 0);
    cases.push_back({"frame 0", b, "first frame out of range"});
    // The sample holds three frames, so the last would be number 0xffffffff + 2, which wraps round
    // to 1 in 32 bits.
    PutU32(b, firstFrame, 0xffffffffu);
    cases.push_back({"frames past the last", b, "first frame out of range"});
  }
  // NaN needs its own case because each comparison with it is false, so a check that only asks for
  // below -1 or above 1 would let it pass. The writer puts these values out as given; refusing
  // them is the reader's part.
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), 2.0f, -std::numeric_limits<float>::infinity()}) {
    Inputs in;
    in.frames.resize(1);
    in.frames[0].changes = {{3, bad}};
    cases.push_back({"a value out of range", WriteInputs(in), "out of -1..1"});
  }
  {
    Inputs in;
    in.frames.resize(1);
    in.frames[0].clicks = {"Canvas/Pause"};
    auto b = WriteInputs(in);
    // This byte lies inside the click's text, so the lengths stay right and only the character is
    // wrong.
    b[b.size() - 3] = '\n';
    cases.push_back({"a click that is not text", b, "not printable text"});
  }
  {
    Hello h{"0.1.0", 20, {}};
    auto b = WriteHello(h);
    // With no digests in the list its count is the last thing written, so these two bytes are the
    // count.
    b[b.size() - 2] = 0xff;  // 65535 digests in no bytes
    b[b.size() - 1] = 0xff;
    cases.push_back({"a hostile count", b, "65535 data digests"});
  }
  cases.push_back({"a refusal without words", {'F', 'N', 1, 3, 1, 0, 0}, "message of 0 characters"});
  cases.push_back({"an unknown reason", {'F', 'N', 1, 8, 9}, "unknown reason 9"});
  for (const Case& c : cases) {
    const std::string problem = Problem(c.bytes);
    EXPECT_NE(problem.find(c.problem), std::string::npos) << c.what << ": " << problem;
  }
  // One byte over the limit. Zeros do not begin with 'F', 'N' either, so the expected words show
  // that the size is checked before the content.
  std::vector<std::uint8_t> huge(kMaxPacketBytes + 1, 0);
  EXPECT_NE(Problem(huge).find("at most"), std::string::npos);
}

}  // namespace
