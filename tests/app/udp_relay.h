#pragma once
// A relay of UDP datagrams on loopback that plays a slow, uneven, lossy link
// between two programs: it listens on 127.0.0.1 (a free port), forwards what
// the first sender sends to 127.0.0.1:target and the answers back, each
// datagram after a one-way delay plus a random jitter, or not at all (loss).
// It stops when destroyed, after `seconds`, or after `maxDatagrams`; it
// talks to nothing but loopback.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <queue>
#include <random>
#include <thread>
#include <vector>

namespace football::test {

class UdpRelay {
 public:
  struct Link {
    double oneWaySeconds = 0.0;
    double jitterSeconds = 0.0;  // uniform 0..jitter on top of the delay
    double loss = 0.0;           // of every datagram, each way
  };

  UdpRelay(std::uint16_t target, Link link, double seconds = 120.0, long maxDatagrams = 200000)
      : link_(link), seconds_(seconds), maxDatagrams_(maxDatagrams) {
    fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a = Loopback(0);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n);
    port_ = ntohs(a.sin_port);
    target_ = Loopback(target);
    thread_ = std::thread([this] { Run(); });
  }
  ~UdpRelay() {
    stop_ = true;
    thread_.join();
    ::close(fd_);
  }
  UdpRelay(const UdpRelay&) = delete;
  UdpRelay& operator=(const UdpRelay&) = delete;

  std::uint16_t port() const { return port_; }
  long forwarded() const { return forwarded_; }
  long dropped() const { return dropped_; }

 private:
  using Clock = std::chrono::steady_clock;
  struct Datagram {
    Clock::time_point at;
    long order;
    sockaddr_in to;
    std::vector<std::uint8_t> bytes;
    bool operator>(const Datagram& o) const { return at != o.at ? at > o.at : order > o.order; }
  };

  static sockaddr_in Loopback(std::uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
  }

  void Run() {
    const auto end =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds_));
    std::priority_queue<Datagram, std::vector<Datagram>, std::greater<Datagram>> queue;
    std::mt19937 random(12345);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    sockaddr_in client{};
    bool haveClient = false;
    long order = 0;
    std::vector<std::uint8_t> buf(65536);
    while (!stop_ && Clock::now() < end && forwarded_ + dropped_ < maxDatagrams_) {
      pollfd p{fd_, POLLIN, 0};
      ::poll(&p, 1, 1);
      for (;;) {
        sockaddr_in from{};
        socklen_t n = sizeof from;
        const ssize_t got =
            ::recvfrom(fd_, buf.data(), buf.size(), MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &n);
        if (got < 0) break;
        // Only loopback senders: the target's answers, and the one client.
        if (ntohl(from.sin_addr.s_addr) >> 24 != 127) continue;
        const bool fromTarget = from.sin_port == target_.sin_port;
        if (!fromTarget && !haveClient) {
          client = from;
          haveClient = true;
        }
        if (!fromTarget && from.sin_port != client.sin_port) continue;
        if (fromTarget && !haveClient) continue;
        if (u(random) < link_.loss) {
          ++dropped_;
          continue;
        }
        const double delay = link_.oneWaySeconds + link_.jitterSeconds * u(random);
        queue.push({Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(delay)),
                    order++, fromTarget ? client : target_, std::vector<std::uint8_t>(buf.begin(), buf.begin() + got)});
      }
      while (!queue.empty() && queue.top().at <= Clock::now()) {
        const Datagram& d = queue.top();
        ::sendto(fd_, d.bytes.data(), d.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&d.to), sizeof d.to);
        ++forwarded_;
        queue.pop();
      }
    }
  }

  Link link_;
  double seconds_;
  long maxDatagrams_;
  int fd_ = -1;
  std::uint16_t port_ = 0;
  sockaddr_in target_{};
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<long> forwarded_{0};
  std::atomic<long> dropped_{0};
};

}  // namespace football::test
