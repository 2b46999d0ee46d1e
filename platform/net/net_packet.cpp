// Reading and writing the match's packets. The reader never trusts a length:
// each is held against the bytes left and the format's limits before
// anything is made of that size, so a hostile packet costs at most its own
// size in work and memory.
#include "platform/net/net_packet.h"

#include <cmath>
#include <cstring>

namespace engine::net {
namespace {

constexpr std::uint8_t kMagic0 = 'F';
constexpr std::uint8_t kMagic1 = 'N';

// Thrown by the reading code at the first broken rule and caught in ReadPacket, which turns it
// into its problem text.
struct Problem {
  std::string what;
};

// A cursor over bytes it does not own, which must outlive it. Every read passes Need before
// touching data_, so at_ never goes past size_ and size_ - at_ cannot wrap around.
class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  std::uint8_t U8(const char* what) {
    Need(1, what);
    return data_[at_++];
  }
  std::uint16_t U16(const char* what) {
    Need(2, what);
    // The low byte comes first: 0x34 0x12 reads as 0x1234.
    std::uint16_t v = static_cast<std::uint16_t>(data_[at_] | (data_[at_ + 1] << 8));
    at_ += 2;
    return v;
  }
  std::uint32_t U32(const char* what) {
    Need(4, what);
    std::uint32_t v = 0;
    // Goes from the last byte down to the first, so the result does not depend on the machine's
    // own byte order.
    for (int i = 3; i >= 0; --i) v = (v << 8) | data_[at_ + static_cast<std::size_t>(i)];
    at_ += 4;
    return v;
  }
  std::uint64_t U64(const char* what) {
    // Two statements fix the order of the reads; within one expression the compiler could run
    // either U32 first.
    std::uint64_t lo = U32(what);
    std::uint64_t hi = U32(what);
    return lo | (hi << 32);
  }
  float F32(const char* what) {
    std::uint32_t bits = U32(what);
    float f;
    // Copies the bits as they are, so the result may be NaN or infinite. Value is where that is
    // refused.
    std::memcpy(&f, &bits, sizeof f);
    return f;
  }
  // `longLength` selects a two-byte length and must match what Writer::Text was given for the same
  // field. The length is held against `max` and the bytes left before the string is made, and an
  // empty text is refused.
  std::string Text(const char* what, std::size_t max, bool longLength = false) {
    const std::size_t n = longLength ? U16(what) : U8(what);
    if (n == 0 || n > max)
      throw Problem{std::string(what) + " of " + std::to_string(n) + " characters (1 to " + std::to_string(max) + ")"};
    Need(n, what);
    std::string s(reinterpret_cast<const char*>(data_ + at_), n);
    at_ += n;
    if (!IsPacketText(s, max)) throw Problem{std::string(what) + " that is not printable text"};
    return s;
  }
  // A count of items of at least `minBytes` each, no more than `max`.
  std::size_t Count(std::size_t n, std::size_t max, std::size_t minBytes, const char* what) {
    if (n > max) throw Problem{std::to_string(n) + " " + what + " (at most " + std::to_string(max) + ")"};
    // `minBytes` is the smallest an item can be on the wire, so a false count fails before the
    // caller resizes anything: 100 digests of at least 10 bytes cannot fit in 40 bytes. Testing
    // `max` first also keeps the product small.
    if (n * minBytes > size_ - at_)
      throw Problem{std::to_string(n) + " " + what + " in " + std::to_string(size_ - at_) + " bytes"};
    return n;
  }
  // Every kind ends with this call, so a packet with anything left over is refused rather than
  // partly read.
  void End(const char* kind) {
    if (at_ != size_)
      throw Problem{std::to_string(size_ - at_) + " bytes after the end of a " + std::string(kind) + " packet"};
  }

 private:
  void Need(std::size_t n, const char* what) {
    // Compares with what is left instead of adding to at_, so a large `n` cannot overflow the sum.
    if (size_ - at_ < n) throw Problem{"cut short in its " + std::string(what)};
  }
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// Builds one packet, starting with the four bytes that ReadPacket checks first. Each call returns
// the writer so that fields chain in wire order, and Take moves the bytes out, so it comes last.
class Writer {
 public:
  explicit Writer(PacketKind kind) { bytes_ = {kMagic0, kMagic1, kPacketFormat, static_cast<std::uint8_t>(kind)}; }
  Writer& U8(std::uint8_t v) {
    bytes_.push_back(v);
    return *this;
  }
  Writer& U16(std::uint16_t v) { return U8(static_cast<std::uint8_t>(v)).U8(static_cast<std::uint8_t>(v >> 8)); }
  Writer& U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
    return *this;
  }
  Writer& U64(std::uint64_t v) { return U32(static_cast<std::uint32_t>(v)).U32(static_cast<std::uint32_t>(v >> 32)); }
  Writer& F32(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return U32(bits);
  }
  // Texts are cut to what the format carries; callers keep to the limits.
  Writer& Text(const std::string& s, std::size_t max, bool longLength = false) {
    // The limit also keeps the length within its field: kMaxText, 200, fits in one byte, while
    // kMaxMessage, 1000, needs the two of `longLength`.
    const std::size_t n = std::min(s.size(), max);
    if (longLength)
      U16(static_cast<std::uint16_t>(n));
    else
      U8(static_cast<std::uint8_t>(n));
    bytes_.insert(bytes_.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
    return *this;
  }
  std::vector<std::uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
};

// Shared by Hello and Welcome, and must keep the field order of ReadHelloBody. The count written
// is the capped one, so it always matches the entries that follow.
void WriteHelloBody(Writer& w, const Hello& h) {
  w.Text(h.version, kMaxText).U16(h.inputs);
  const std::size_t n = std::min(h.digests.size(), kMaxDigests);
  w.U16(static_cast<std::uint16_t>(n));
  for (std::size_t i = 0; i < n; ++i) w.Text(h.digests[i].path, kMaxText).U64(h.digests[i].hash);
}

Hello ReadHelloBody(Reader& r) {
  Hello h;
  h.version = r.Text("version", kMaxText);
  h.inputs = r.U16("input count");
  // The least a digest takes is 10 bytes: one for the length, one character and eight of hash.
  const std::size_t n = r.Count(r.U16("digest count"), kMaxDigests, 10, "data digests");
  h.digests.resize(n);
  for (FileDigest& d : h.digests) {
    d.path = r.Text("file path", kMaxText);
    d.hash = r.U64("file digest");
  }
  return h;
}

float Value(Reader& r) {
  const float v = r.F32("input value");
  // The finite test is needed on its own, because NaN compares false with both bounds and would
  // pass them.
  if (!std::isfinite(v) || v < -1.0f || v > 1.0f) throw Problem{"an input value out of -1..1"};
  return v;
}

// Reads the fields in the order WriteInputs puts them, so the two change together. Only the shape
// is checked here; whether the frames and inputs make sense at this point of the match is for
// Lockstep::Check.
Inputs ReadInputsBody(Reader& r) {
  Inputs in;
  in.sentMs = r.U32("time");
  in.echoMs = r.U32("echoed time");
  in.echoHeldMs = r.U16("echo's holding time");
  in.ack = r.U32("acknowledgement");
  in.simulated = r.U32("simulated frame");
  in.delay = r.U8("delay");
  if (in.ack > kMaxFrame || in.simulated > kMaxFrame) throw Problem{"a frame number out of range"};
  // A checkpoint is always 12 bytes, four of frame and eight of hash.
  const std::size_t nc = r.Count(r.U8("checkpoint count"), kMaxCheckpointsPerPacket, 12, "checkpoints");
  in.checkpoints.resize(nc);
  for (Checkpoint& c : in.checkpoints) {
    c.frame = r.U32("checkpoint frame");
    c.hash = r.U64("checkpoint hash");
    if (c.frame == 0 || c.frame > kMaxFrame) throw Problem{"a checkpoint frame out of range"};
  }
  in.firstFrame = r.U32("first frame");
  // An empty frame still takes two bytes, its two zero counts.
  const std::size_t nf = r.Count(r.U8("frame count"), kMaxFramesPerPacket, 2, "frames");
  // Keeps the last frame's number in range too. `nf` is at most 64 by now, so the subtraction
  // cannot wrap.
  if (in.firstFrame == 0 || in.firstFrame > kMaxFrame - nf) throw Problem{"a first frame out of range"};
  in.frames.resize(nf);
  for (FrameInputs& f : in.frames) {
    // A change is five bytes: one for the input's index and four for its value.
    const std::size_t n = r.Count(r.U8("change count"), kMaxChangesPerFrame, 5, "changes in a frame");
    f.changes.resize(n);
    for (InputValue& c : f.changes) {
      c.input = r.U8("input");
      c.value = Value(r);
    }
    const std::size_t clicks = r.Count(r.U8("click count"), kMaxClicksPerFrame, 2, "clicks in a frame");
    f.clicks.resize(clicks);
    for (std::string& path : f.clicks) path = r.Text("clicked button", kMaxText);
  }
  return in;
}

}  // namespace

bool IsPacketText(std::string_view s, std::size_t max) {
  if (s.empty() || s.size() > max) return false;
  // Bytes above 0x7e fail whether char is signed or not: as negative numbers they are below 0x20,
  // otherwise they are over the upper bound.
  for (char c : s)
    if (c < 0x20 || c > 0x7e) return false;
  return true;
}

// Checks the size, then the four leading bytes, then the body of the kind. `out` is cleared at the
// start and again on failure, so a caller never sees a half-read packet, only an empty one with
// the reason in `problem`.
bool ReadPacket(const std::uint8_t* data, std::size_t size, Packet& out, std::string& problem) {
  out = Packet{};
  if (size > kMaxPacketBytes) {
    problem = "a packet of " + std::to_string(size) + " bytes (at most " + std::to_string(kMaxPacketBytes) + ")";
    return false;
  }
  try {
    Reader r(data, size);
    // The || runs left to right, so the second byte is read only once the first has matched.
    if (r.U8("mark") != kMagic0 || r.U8("mark") != kMagic1) throw Problem{"not a packet of this game"};
    const std::uint8_t format = r.U8("format");
    if (format != kPacketFormat)
      throw Problem{"a packet of format " + std::to_string(format) + " (this game reads " +
                    std::to_string(kPacketFormat) + ")"};
    const std::uint8_t kind = r.U8("kind");
    // The cast is well defined even for a number without a name, since the enum has a fixed
    // underlying type; such a number ends in the default case.
    switch (static_cast<PacketKind>(kind)) {
      case PacketKind::Hello:
        out.hello = ReadHelloBody(r);
        r.End("Hello");
        break;
      case PacketKind::Welcome: {
        out.welcome.host = ReadHelloBody(r);
        out.welcome.seed = r.U64("seed");
        out.welcome.frames = r.U32("frames");
        if (out.welcome.frames > kMaxFrame) throw Problem{"a match length out of range"};
        // A setting takes at least six bytes: a length, one character and a four-byte value.
        const std::size_t n = r.Count(r.U16("setting count"), kMaxSettings, 6, "settings");
        out.welcome.settings.resize(n);
        for (Setting& s : out.welcome.settings) {
          s.key = r.Text("setting name", kMaxText);
          // Negative values travel as their 32 bits: -1 is sent as 0xffffffff and comes back as
          // -1.
          s.value = static_cast<std::int32_t>(r.U32("setting value"));
        }
        r.End("Welcome");
        break;
      }
      case PacketKind::Refuse: {
        const std::uint8_t why = r.U8("reason");
        // Tested before the cast, so `reason` only ever holds a named RefuseReason. A new reason
        // needs this bound raised as well.
        if (why < 1 || why > 4) throw Problem{"an unknown reason " + std::to_string(why) + " of a refusal"};
        out.refuse.reason = static_cast<RefuseReason>(why);
        out.refuse.message = r.Text("message", kMaxMessage, true);
        r.End("Refuse");
        break;
      }
      case PacketKind::Ready: r.End("Ready"); break;
      case PacketKind::Ping:
      case PacketKind::Pong:
        out.stamp = r.U32("time stamp");
        r.End(kind == static_cast<std::uint8_t>(PacketKind::Ping) ? "Ping" : "Pong");
        break;
      case PacketKind::Inputs:
        out.inputs = ReadInputsBody(r);
        r.End("Inputs");
        break;
      case PacketKind::Leave: {
        const std::uint8_t why = r.U8("reason");
        // The same rule for LeaveReason, whose values run from 1 to 3.
        if (why < 1 || why > 3) throw Problem{"an unknown reason " + std::to_string(why) + " of leaving"};
        out.leave = static_cast<LeaveReason>(why);
        r.End("Leave");
        break;
      }
      case PacketKind::Desync:
        out.desync.frame = r.U32("frame");
        out.desync.senderHash = r.U64("hash");
        out.desync.receiverHash = r.U64("hash");
        if (out.desync.frame == 0 || out.desync.frame > kMaxFrame) throw Problem{"a frame out of range"};
        r.End("Desync");
        break;
      default: throw Problem{"an unknown kind " + std::to_string(kind)};
    }
    // Set last, once the body has been read to its end.
    out.kind = static_cast<PacketKind>(kind);
    return true;
  } catch (const Problem& p) {
    problem = p.what;
    // Drops whatever was filled in before the failing field.
    out = Packet{};
    return false;
  }
}

std::vector<std::uint8_t> WriteHello(const Hello& h) {
  Writer w(PacketKind::Hello);
  WriteHelloBody(w, h);
  return w.Take();
}

std::vector<std::uint8_t> WriteWelcome(const Welcome& wel) {
  Writer w(PacketKind::Welcome);
  WriteHelloBody(w, wel.host);
  // These follow the host's part directly, in the order the Welcome case reads them.
  w.U64(wel.seed).U32(wel.frames);
  const std::size_t n = std::min(wel.settings.size(), kMaxSettings);
  w.U16(static_cast<std::uint16_t>(n));
  for (std::size_t i = 0; i < n; ++i)
    w.Text(wel.settings[i].key, kMaxText).U32(static_cast<std::uint32_t>(wel.settings[i].value));
  return w.Take();
}

std::vector<std::uint8_t> WriteRefuse(const Refuse& r) {
  Writer w(PacketKind::Refuse);
  w.U8(static_cast<std::uint8_t>(r.reason)).Text(r.message.empty() ? "refused" : r.message, kMaxMessage, true);
  return w.Take();
}

std::vector<std::uint8_t> WriteReady() { return Writer(PacketKind::Ready).Take(); }
std::vector<std::uint8_t> WritePing(std::uint32_t stamp) { return Writer(PacketKind::Ping).U32(stamp).Take(); }
std::vector<std::uint8_t> WritePong(std::uint32_t stamp) { return Writer(PacketKind::Pong).U32(stamp).Take(); }

// Must agree with WriteInputs, as Outgoing fills packets by this sum. Two changes and one click of
// 10 characters make 2 + 10 + 11 = 23 bytes.
std::size_t FrameBytes(const FrameInputs& f) {
  std::size_t n = 2 + 5 * f.changes.size();
  for (const std::string& c : f.clicks) n += 1 + std::min(c.size(), kMaxText);
  return n;
}

// The fixed fields come to 25 bytes, so two checkpoints make 49. A field added to WriteInputs has
// to be added here too.
std::size_t InputsHeaderBytes(std::size_t checkpoints) {
  // The stamps, echo, acknowledgement, frame, delay, checkpoints, first frame and count.
  return 4 + 4 + 2 + 4 + 4 + 1 + 1 + 12 * checkpoints + 4 + 1;
}

std::vector<std::uint8_t> WriteInputs(const Inputs& in) {
  Writer w(PacketKind::Inputs);
  w.U32(in.sentMs).U32(in.echoMs).U16(in.echoHeldMs).U32(in.ack).U32(in.simulated).U8(in.delay);
  const std::size_t nc = std::min(in.checkpoints.size(), kMaxCheckpointsPerPacket);
  w.U8(static_cast<std::uint8_t>(nc));
  for (std::size_t i = 0; i < nc; ++i) w.U32(in.checkpoints[i].frame).U64(in.checkpoints[i].hash);
  const std::size_t nf = std::min(in.frames.size(), kMaxFramesPerPacket);
  // Frames carry no numbers of their own: the receiver counts them from firstFrame, so they must
  // be consecutive, and a frame without input still has to be in the list.
  w.U32(in.firstFrame).U8(static_cast<std::uint8_t>(nf));
  for (std::size_t i = 0; i < nf; ++i) {
    const FrameInputs& f = in.frames[i];
    const std::size_t n = std::min(f.changes.size(), kMaxChangesPerFrame);
    // Each count is written after capping, so the reader finds exactly as many items as it was
    // told.
    w.U8(static_cast<std::uint8_t>(n));
    for (std::size_t c = 0; c < n; ++c) w.U8(f.changes[c].input).F32(f.changes[c].value);
    const std::size_t clicks = std::min(f.clicks.size(), kMaxClicksPerFrame);
    w.U8(static_cast<std::uint8_t>(clicks));
    for (std::size_t c = 0; c < clicks; ++c) w.Text(f.clicks[c], kMaxText);
  }
  return w.Take();
}

std::vector<std::uint8_t> WriteLeave(LeaveReason reason) {
  return Writer(PacketKind::Leave).U8(static_cast<std::uint8_t>(reason)).Take();
}

// The sender's hash goes first. The two are of the same size, so swapping them would go unnoticed
// by the reader.
std::vector<std::uint8_t> WriteDesync(const Desync& d) {
  return Writer(PacketKind::Desync).U32(d.frame).U64(d.senderHash).U64(d.receiverHash).Take();
}

}  // namespace engine::net
