#pragma once
// Setting up play with another machine, as a screen of the game sees it:
// host a match here, or join one at an address, and what is going on, in a
// person's words. Whoever runs the program installs the service (it owns the
// connection and starts the match once both machines agree); without one
// nothing happens and the status says so.
#include <string>

namespace engine {

class OnlineService {
 public:
  enum class Phase {
    Idle,        // nothing asked (or cancelled)
    Waiting,     // hosting: waiting for a guest
    Connecting,  // joining, or agreeing on the match
    Starting,    // both agreed: the match begins
    Failed,      // the last try failed (status() says why)
  };
  virtual ~OnlineService() = default;
  virtual void Host() = 0;
  virtual void Join(const std::string& address) = 0;
  virtual void Cancel() = 0;
  virtual Phase phase() const = 0;
  // One or two lines for the screen.
  virtual std::string status() const = 0;
  // The address last joined (or tried) in this run, to start the field with.
  virtual std::string lastAddress() const = 0;
};

class Engine;

// Each engine has its own service (the one installed in it).
class Online {
 public:
  // The current engine's service, or null.
  static OnlineService* service();
  // Installs `service` in `engine` (null: none); returns the one installed before.
  static OnlineService* SetService(Engine& engine, OnlineService* service);
  static OnlineService* service(Engine& engine);
};

}  // namespace engine
