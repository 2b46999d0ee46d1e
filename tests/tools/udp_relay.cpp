// The test's relay as a program, to play a match over a slow, uneven, lossy
// link by hand and measure it (loopback only):
//
//   udp_relay TARGET_PORT ONE_WAY_MS JITTER_MS LOSS_PERCENT SECONDS
//
// prints the port to join (127.0.0.1:PORT), forwards to 127.0.0.1:TARGET_PORT
// for SECONDS, then says how many datagrams it forwarded and dropped.
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "../app/udp_relay.h"

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: udp_relay TARGET_PORT ONE_WAY_MS JITTER_MS LOSS_PERCENT SECONDS\n");
    return 2;
  }
  const int target = std::atoi(argv[1]);
  const double seconds = std::atof(argv[5]);
  if (target < 1 || target > 65535 || seconds <= 0.0 || seconds > 3600.0) {
    std::fprintf(stderr, "udp_relay: a port from 1 to 65535 and up to 3600 seconds\n");
    return 2;
  }
  football::test::UdpRelay relay(static_cast<std::uint16_t>(target),
                                 {std::atof(argv[2]) / 1000.0, std::atof(argv[3]) / 1000.0, std::atof(argv[4]) / 100.0},
                                 seconds);
  std::printf("%u\n", static_cast<unsigned>(relay.port()));
  std::fflush(stdout);
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  std::fprintf(stderr, "udp_relay: %ld forwarded, %ld dropped\n", relay.forwarded(), relay.dropped());
  return 0;
}
