/*
 * Forwards advertising calls to the service in the engine's slot and lets that slot be swapped.
 * The forwarding calls test for null, so game code needs no test of its own.
 */
#include "platform/ads/advertising.h"

#include "platform/core/engine.h"

namespace engine {
namespace {
// Each engine's installed service.
const EngineLocal<AdvertisingService*> kService;
}  // namespace

AdvertisingService* Advertisement::service() { return kService; }

AdvertisingService* Advertisement::service(Engine& engine) { return kService.In(engine.locals()); }

AdvertisingService* Advertisement::SetService(AdvertisingService* service) {
  // A reference to the slot, so assigning below really installs the service; a plain pointer would
  // change only a copy. Nothing is deleted: the old service goes back to the caller.
  AdvertisingService*& slot = kService;
  AdvertisingService* old = slot;
  slot = service;
  return old;
}

AdvertisingService* Advertisement::SetService(Engine& engine, AdvertisingService* service) {
  AdvertisingService*& slot = kService.In(engine.locals());
  AdvertisingService* old = slot;
  slot = service;
  return old;
}

void Advertisement::Initialize(const std::string& gameId, bool testMode) {
  if (AdvertisingService* s = kService) s->Initialize(gameId, testMode);
}

bool Advertisement::IsReady(const std::string& placement) {
  AdvertisingService* s = kService;
  return s && s->IsReady(placement);
}

void Advertisement::Show(const std::string& placement) {
  if (AdvertisingService* s = kService) s->Show(placement);
}

bool Advertisement::IsShowing() {
  AdvertisingService* s = kService;
  return s && s->IsShowing();
}

}  // namespace engine
