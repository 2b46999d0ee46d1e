#pragma once
// The advertising service as game code sees it: initialise it once with the
// game's identifier, ask whether a placement has an advertisement ready, show
// one. Whoever runs the program installs a service; without one nothing is
// ever ready and showing does nothing. Each engine has its own service; the
// static calls go to that of the engine current on the thread.
#include <string>

namespace engine {

class Engine;

class AdvertisingService {
 public:
  virtual ~AdvertisingService() = default;
  virtual void Initialize(const std::string& gameId, bool testMode) = 0;
  virtual bool IsReady(const std::string& placement) const = 0;
  virtual void Show(const std::string& placement) = 0;
  // An advertisement covers the game right now.
  virtual bool IsShowing() const = 0;
};

class Advertisement {
 public:
  static void Initialize(const std::string& gameId, bool testMode);
  static bool IsReady(const std::string& placement);
  static void Show(const std::string& placement);
  static bool IsShowing();

  // The installed service, or null.
  static AdvertisingService* service();
  static AdvertisingService* service(Engine& engine);
  // Installs `service` (null: none); returns the one installed before.
  static AdvertisingService* SetService(AdvertisingService* service);
  static AdvertisingService* SetService(Engine& engine, AdvertisingService* service);
};

}  // namespace engine
