#pragma once
// The connection between the two machines of a match, on ENet (sequenced
// UDP with reliable delivery where asked). One side hosts and takes exactly
// one guest; the other joins. Channel 0 is reliable and ordered (the
// handshake, leaving, a desync), channel 1 unreliable (the inputs, pings):
// its packets repeat what the last ones said, so one lost costs nothing.
//
// Nobody else gets in: a connection that does not knock with this game's
// word, or comes while the match has its guest, is turned away, and a
// packet from any peer but the match's is dropped; both are counted.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct _ENetHost;
struct _ENetPeer;

namespace engine::net {

// "HOST:PORT" (a name or an IPv4 address, a port from 1 to 65535); false
// with the problem.
bool ParseAddress(const std::string& text, std::string& host, std::uint16_t& port, std::string& problem);
// "[ADDRESS:]PORT" for hosting: a port from 0 (any free one) to 65535, and
// the address to listen on (empty: every address of the machine).
bool ParseListenAddress(const std::string& text, std::string& host, std::uint16_t& port, std::string& problem);
// The machine's own IPv4 addresses a guest could join, loopback last.
std::vector<std::string> LocalAddresses();

class Transport {
 public:
  struct Event {
    enum class Kind { None, Connected, Received, Disconnected };
    Kind kind = Kind::None;
    int channel = 0;
    std::vector<std::uint8_t> bytes;
  };

  // Listens on `host` (empty: every address) and `port` (0: a free one);
  // null with the reason.
  static std::unique_ptr<Transport> Host(const std::string& host, std::uint16_t port, std::string* error);
  // Starts connecting to `host`:`port`; Connected follows when it answers.
  static std::unique_ptr<Transport> Join(const std::string& host, std::uint16_t port, std::string* error);
  ~Transport();
  Transport(const Transport&) = delete;
  Transport& operator=(const Transport&) = delete;

  // Handles what came in, waiting up to `timeoutMs` for something; the
  // next event of the match's peer, or None.
  Event Poll(int timeoutMs);
  // To the match's peer: channel 0 reliable, channel 1 unreliable; false
  // when there is no peer.
  bool Send(int channel, const std::vector<std::uint8_t>& bytes);
  // Sends what is queued now rather than at the next Poll.
  void Flush();
  // Says goodbye and waits up to `waitMs` for the peer to hear it.
  void Disconnect(int waitMs);

  bool connected() const { return connected_; }
  // The port listened on (a host), or joined.
  std::uint16_t port() const;
  // The peer as "a.b.c.d:port", or "".
  std::string peerAddress() const;
  // Connections turned away and packets from other peers dropped.
  long intruders() const { return intruders_; }

 private:
  Transport() = default;
  bool host_ = false;
  _ENetHost* enet_ = nullptr;
  _ENetPeer* peer_ = nullptr;
  bool connected_ = false;
  long intruders_ = 0;
  std::uint16_t joinedPort_ = 0;
};

}  // namespace engine::net
