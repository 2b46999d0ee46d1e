/*
 * Turns address text into host and port, then runs a one-to-one ENet connection from either end.
 * Host and Join each build a Transport with its own ENet host, but neither completes a connection:
 * that happens inside Poll, which must be called repeatedly and moves peer_ and connected_ on as
 * events arrive. Send relies on those two fields and only queues; Poll or Flush puts the data on
 * the wire. Disconnect clears both fields, and the destructor calls it before giving up the ENet
 * host.
 */
#include "platform/net/net_transport.h"

#include <arpa/inet.h>
#include <enet/enet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <cctype>
#include <cstdlib>
#include <mutex>

namespace engine::net {
namespace {

// The word a guest of this game knocks with (the connection's data).
constexpr enet_uint32 kKnock = 0x464e0001u;  // "FN", first version
constexpr std::size_t kChannels = 2;
// A peer that stays silent this long is gone (ENet's own measure, beside the match's).
constexpr enet_uint32 kTimeoutMinimumMs = 3000;
// ENet may drop a peer once reliable data has gone unacknowledged for the minimum, and drops it at
// the maximum.
constexpr enet_uint32 kTimeoutMaximumMs = 5000;

// ENet starts once per process and stays up.
bool StartEnet(std::string* error) {
  // Callers on other threads wait here for the first one to finish. A failed start is remembered,
  // not retried.
  static std::once_flag once;
  static bool ok = false;
  std::call_once(once, [] { ok = enet_initialize() == 0; });
  if (!ok && error) *error = "the network library ENet could not start";
  return ok;
}

bool Port(const std::string& text, long lo, std::uint16_t& port) {
  // Digits only, so signs and spaces fail; at most five, so strtol cannot overflow. "65536" gets
  // past this line and is stopped by the range check.
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  const long v = std::strtol(text.c_str(), nullptr, 10);
  if (v < lo || v > 65535) return false;
  port = static_cast<std::uint16_t>(v);
  return true;
}

// Checks characters and length only; whether the name exists is found out in Resolve. A colon is
// refused, which rules out IPv6 text.
bool HostName(const std::string& host) {
  if (host.empty() || host.size() > 253) return false;
  for (char c : host)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-')) return false;
  return true;
}

std::string AddressText(const ENetAddress& a) {
  char ip[64] = "?";
  enet_address_get_host_ip(&a, ip, sizeof ip);
  return std::string(ip) + ":" + std::to_string(a.port);
}

// Looking up a name may ask DNS and block the caller meanwhile.
bool Resolve(const std::string& host, std::uint16_t port, ENetAddress& out, std::string* error) {
  out.port = port;
  if (host.empty()) {
    out.host = ENET_HOST_ANY;
    return true;
  }
  if (enet_address_set_host(&out, host.c_str()) != 0) {
    if (error) *error = "no machine is known by the name " + host;
    return false;
  }
  return true;
}

}  // namespace

bool ParseAddress(const std::string& text, std::string& host, std::uint16_t& port, std::string& problem) {
  const auto colon = text.rfind(':');
  // The host is checked before Port writes its result, so host and port keep their old values on
  // failure. "::1:80" splits at the last colon and fails, as "::1" is no HostName.
  if (colon == std::string::npos || !HostName(text.substr(0, colon)) || !Port(text.substr(colon + 1), 1, port)) {
    problem = "expected HOST:PORT (a machine's name or IPv4 address and a port from 1 to 65535), not \"" + text + "\"";
    return false;
  }
  host = text.substr(0, colon);
  return true;
}

bool ParseListenAddress(const std::string& text, std::string& host, std::uint16_t& port, std::string& problem) {
  const auto colon = text.rfind(':');
  // Without a colon the whole text is the port: "7000" gives an empty host, while ":7000" is
  // refused because a written address may not be empty.
  const std::string h = colon == std::string::npos ? "" : text.substr(0, colon);
  const std::string p = colon == std::string::npos ? text : text.substr(colon + 1);
  if ((colon != std::string::npos && !HostName(h)) || !Port(p, 0, port)) {
    problem = "expected PORT or ADDRESS:PORT (a port from 0, any free one, to 65535), not \"" + text + "\"";
    return false;
  }
  host = h;
  return true;
}

std::vector<std::string> LocalAddresses() {
  std::vector<std::string> out, loopback;
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return {"127.0.0.1"};
  for (ifaddrs* i = list; i; i = i->ifa_next) {
    if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
    char ip[INET_ADDRSTRLEN] = "";
    const auto* in = reinterpret_cast<const sockaddr_in*>(i->ifa_addr);
    if (!::inet_ntop(AF_INET, &in->sin_addr, ip, sizeof ip)) continue;
    const bool isLoopback = (ntohl(in->sin_addr.s_addr) >> 24) == 127;
    (isLoopback ? loopback : out).push_back(ip);
  }
  ::freeifaddrs(list);
  out.insert(out.end(), loopback.begin(), loopback.end());
  if (out.empty()) out.push_back("127.0.0.1");
  return out;
}

std::unique_ptr<Transport> Transport::Host(const std::string& host, std::uint16_t port, std::string* error) {
  if (!StartEnet(error)) return nullptr;
  ENetAddress address;
  if (!Resolve(host, port, address, error)) return nullptr;
  std::unique_ptr<Transport> t(new Transport());
  t->host_ = true;
  // Room for one more than the guest, so that a second caller is turned away in words.
  t->enet_ = enet_host_create(&address, 2, kChannels, 0, 0);
  if (!t->enet_) {
    if (error)
      *error = "cannot listen on " +
               (host.empty() ? std::string("port ") + std::to_string(port) : host + ":" + std::to_string(port)) +
               " (is another program using it?)";
    return nullptr;
  }
  return t;
}

std::unique_ptr<Transport> Transport::Join(const std::string& host, std::uint16_t port, std::string* error) {
  if (!StartEnet(error)) return nullptr;
  ENetAddress address;
  if (!Resolve(host, port, address, error)) return nullptr;
  std::unique_ptr<Transport> t(new Transport());
  // No address means nothing is listened on; the single slot is for the host being joined.
  t->enet_ = enet_host_create(nullptr, 1, kChannels, 0, 0);
  if (!t->enet_) {
    if (error) *error = "cannot open a network socket";
    return nullptr;
  }
  // This only begins the handshake. peer_ is set from here on but connected_ stays false, so Send
  // refuses until Poll has seen the answer.
  t->peer_ = enet_host_connect(t->enet_, &address, kChannels, kKnock);
  if (!t->peer_) {
    if (error) *error = "cannot start connecting to " + host + ":" + std::to_string(port);
    return nullptr;
  }
  // The 0 keeps ENet's default retry limit. A host sets the same times in Poll, as it has no peer
  // before then.
  enet_peer_timeout(t->peer_, 0, kTimeoutMinimumMs, kTimeoutMaximumMs);
  t->joinedPort_ = port;
  return t;
}

Transport::~Transport() {
  // The goodbye needs the ENet host alive, and destroying that host frees its peers too.
  if (peer_ && connected_) Disconnect(50);
  if (enet_) enet_host_destroy(enet_);
}

// Returns at most one event, so a caller drains the queue by calling until None. Only the first
// service call waits; the later ones take what is already there.
Transport::Event Transport::Poll(int timeoutMs) {
  Event out;
  ENetEvent e;
  // Events of others are handled here and do not end the wait for ours.
  for (int r = enet_host_service(enet_, &e, static_cast<enet_uint32>(timeoutMs)); r > 0;
       r = enet_host_service(enet_, &e, 0)) {
    switch (e.type) {
      case ENET_EVENT_TYPE_CONNECT:
        if (host_ && (peer_ || e.data != kKnock)) {
          ++intruders_;
          // Frees the slot at once and raises no disconnect event on this side.
          enet_peer_disconnect_now(e.peer, 0);
          break;
        }
        if (host_) {
          peer_ = e.peer;
          enet_peer_timeout(peer_, 0, kTimeoutMinimumMs, kTimeoutMaximumMs);
        }
        if (e.peer != peer_) break;
        connected_ = true;
        out.kind = Event::Kind::Connected;
        return out;
      case ENET_EVENT_TYPE_RECEIVE:
        if (e.peer != peer_ || !connected_) {
          ++intruders_;
          enet_packet_destroy(e.packet);
          break;
        }
        out.kind = Event::Kind::Received;
        out.channel = e.channelID;
        // The packet belongs to us once received, so its bytes are copied out before it is
        // destroyed.
        out.bytes.assign(e.packet->data, e.packet->data + e.packet->dataLength);
        enet_packet_destroy(e.packet);
        return out;
      case ENET_EVENT_TYPE_DISCONNECT:
        // A join that is never answered ends here as well, giving Disconnected with no Connected
        // before it. On a host, clearing peer_ lets a new guest in.
        if (e.peer != peer_) break;
        peer_ = nullptr;
        connected_ = false;
        out.kind = Event::Kind::Disconnected;
        return out;
      case ENET_EVENT_TYPE_NONE: break;
    }
  }
  return out;
}

bool Transport::Send(int channel, const std::vector<std::uint8_t>& bytes) {
  if (!peer_ || !connected_) return false;
  const enet_uint32 flags = channel == 0 ? ENET_PACKET_FLAG_RELIABLE : 0;
  ENetPacket* p = enet_packet_create(bytes.data(), bytes.size(), flags);
  if (!p) return false;
  // ENet owns the packet once it is queued; only after a failure is it ours to destroy.
  if (enet_peer_send(peer_, static_cast<enet_uint8>(channel), p) != 0) {
    enet_packet_destroy(p);
    return false;
  }
  return true;
}

void Transport::Flush() { enet_host_flush(enet_); }

void Transport::Disconnect(int waitMs) {
  if (!peer_) return;
  if (connected_) {
    // After what is queued has arrived: a goodbye sent just before is heard.
    enet_peer_disconnect_later(peer_, 0);
    ENetEvent e;
    int left = waitMs;
    while (left > 0) {
      // Waits in slices of at most 10 ms, each charged in full: 25 gives 10, 10 and 5. Packets
      // arriving meanwhile are thrown away.
      const int step = left < 10 ? left : 10;
      left -= step;
      int r = enet_host_service(enet_, &e, static_cast<enet_uint32>(step));
      if (r > 0 && e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
      if (r > 0 && e.type == ENET_EVENT_TYPE_DISCONNECT && e.peer == peer_) break;
    }
  }
  // Drops the peer without telling it, whether the wait ran out or the connection was never made.
  // Poll reports no Disconnected afterwards.
  if (peer_) enet_peer_reset(peer_);
  peer_ = nullptr;
  connected_ = false;
}

// A host asks ENet, since the port requested may have been 0.
std::uint16_t Transport::port() const { return host_ ? enet_->address.port : joinedPort_; }

std::string Transport::peerAddress() const { return peer_ ? AddressText(peer_->address) : ""; }

}  // namespace engine::net
