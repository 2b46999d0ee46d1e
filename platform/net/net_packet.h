#pragma once
// The packets two machines playing one match send each other, and the one
// pure function that reads them. Everything a packet holds is checked here
// for its shape (sizes, kinds, lengths, finite values in range); what it
// means for the match (which frames, which inputs) is checked by whoever
// uses it (the lock-step, the handshake).
//
// Every packet starts with the same four bytes: 'F' 'N', the format (1) and
// the kind. Integers are little-endian, floats their 32 bits, a text its
// length (one byte) and its bytes (printable ASCII only).
//
//   Hello    guest -> host   version, input count, data digests      (reliable)
//   Welcome  host -> guest   version, input count, data digests, the match set-up: seed, frames, settings
//   Refuse   either          why (version, data, busy, other) and a message for the person
//   Ready    guest -> host   the guest starts the match
//   Ping     either          a time stamp, answered by a Pong with the same stamp (unreliable)
//   Inputs   either          timing, acknowledgement, checkpoints and the inputs of frames (unreliable)
//   Leave    either          the sender leaves the match
//   Desync   either          the frame whose checkpoint differs, both hashes
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::net {

inline constexpr std::uint8_t kPacketFormat = 1;

// Limits of the reader: a packet over one of them is refused.
inline constexpr std::size_t kMaxPacketBytes = 64 * 1024;
inline constexpr std::size_t kMaxText = 200;      // a version, a file's path, a setting's name, a button's path
inline constexpr std::size_t kMaxMessage = 1000;  // a refusal's words
inline constexpr std::size_t kMaxDigests = 1024;
inline constexpr std::size_t kMaxSettings = 256;
inline constexpr std::size_t kMaxFramesPerPacket = 64;
inline constexpr std::size_t kMaxChangesPerFrame = 64;
inline constexpr std::size_t kMaxClicksPerFrame = 4;
inline constexpr std::size_t kMaxCheckpointsPerPacket = 4;
inline constexpr std::uint32_t kMaxFrame = 0x7fffffffu;

enum class PacketKind : std::uint8_t {
  Hello = 1,
  Welcome = 2,
  Refuse = 3,
  Ready = 4,
  Ping = 5,
  Pong = 6,
  Inputs = 7,
  Leave = 8,
  Desync = 9,
};

// One data file as the sender has it.
struct FileDigest {
  std::string path;
  std::uint64_t hash = 0;
  bool operator==(const FileDigest&) const = default;
};

struct Hello {
  std::string version;
  std::uint16_t inputs = 0;  // named inputs a side sends
  std::vector<FileDigest> digests;
  bool operator==(const Hello&) const = default;
};

struct Setting {
  std::string key;
  std::int32_t value = 0;
  bool operator==(const Setting&) const = default;
};

struct Welcome {
  Hello host;  // the host's own version, inputs and data
  std::uint64_t seed = 0;
  std::uint32_t frames = 0;  // frames the match lasts; 0: until it ends by itself
  std::vector<Setting> settings;
  bool operator==(const Welcome&) const = default;
};

enum class RefuseReason : std::uint8_t { Version = 1, Data = 2, Busy = 3, Other = 4 };

struct Refuse {
  RefuseReason reason = RefuseReason::Other;
  std::string message;
  bool operator==(const Refuse&) const = default;
};

// A named input of the sender's set, given a value (a button 1 or 0, an axis -1..1).
struct InputValue {
  std::uint8_t input = 0;
  float value = 0.0f;
  bool operator==(const InputValue&) const = default;
};

// What one side did in one frame: its inputs' changes in order, and the
// buttons it clicked on its screen (their paths).
struct FrameInputs {
  std::vector<InputValue> changes;
  std::vector<std::string> clicks;
  bool empty() const { return changes.empty() && clicks.empty(); }
  bool operator==(const FrameInputs&) const = default;
};

struct Checkpoint {
  std::uint32_t frame = 0;
  std::uint64_t hash = 0;
  bool operator==(const Checkpoint&) const = default;
};

struct Inputs {
  std::uint32_t sentMs = 0;      // the sender's clock
  std::uint32_t echoMs = 0;      // the newest sentMs the sender has had from us
  std::uint16_t echoHeldMs = 0;  // how long the sender held it before this packet
  std::uint32_t ack = 0;         // the sender has all our frames up to this one
  std::uint32_t simulated = 0;   // the last frame the sender simulated
  std::uint8_t delay = 0;        // the sender's input delay, frames
  std::vector<Checkpoint> checkpoints;
  std::uint32_t firstFrame = 1;  // the frame of frames[0]
  std::vector<FrameInputs> frames;
  bool operator==(const Inputs&) const = default;
};

// Closed: the game closed; LeftMatch: the player left the match; Finished:
// the sender's match is over (its length or full time), as the receiver's is.
enum class LeaveReason : std::uint8_t { Closed = 1, LeftMatch = 2, Finished = 3 };

struct Desync {
  std::uint32_t frame = 0;
  std::uint64_t senderHash = 0;
  std::uint64_t receiverHash = 0;
  bool operator==(const Desync&) const = default;
};

// A packet read whole; only the part of its kind is filled.
struct Packet {
  PacketKind kind = PacketKind::Ready;
  Hello hello;
  Welcome welcome;
  Refuse refuse;
  std::uint32_t stamp = 0;  // Ping, Pong
  Inputs inputs;
  LeaveReason leave = LeaveReason::Closed;
  Desync desync;
};

// Reads a packet; false with the problem ("3 bytes after the end of a Ping")
// when the bytes are not a whole packet of this format.
bool ReadPacket(const std::uint8_t* data, std::size_t size, Packet& out, std::string& problem);

// The bytes of each kind.
std::vector<std::uint8_t> WriteHello(const Hello& h);
std::vector<std::uint8_t> WriteWelcome(const Welcome& w);
std::vector<std::uint8_t> WriteRefuse(const Refuse& r);
std::vector<std::uint8_t> WriteReady();
std::vector<std::uint8_t> WritePing(std::uint32_t stamp);
std::vector<std::uint8_t> WritePong(std::uint32_t stamp);
std::vector<std::uint8_t> WriteInputs(const Inputs& in);
std::vector<std::uint8_t> WriteLeave(LeaveReason reason);
std::vector<std::uint8_t> WriteDesync(const Desync& d);

// The size WriteInputs gives one frame, to fill a packet up to a size.
std::size_t FrameBytes(const FrameInputs& f);
// The size of an Inputs packet's body before its frames (after the four bytes every packet starts with).
std::size_t InputsHeaderBytes(std::size_t checkpoints);

// A text the format can carry: 1..kMaxText printable ASCII characters.
bool IsPacketText(std::string_view s, std::size_t max = kMaxText);

}  // namespace engine::net
