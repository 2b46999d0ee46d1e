/*
 * Forwards the static calls to the service held in one file-level pointer. Each forwarding call
 * tests it for null first, so callers need no test of their own.
 */
#include "platform/ads/advertising.h"

namespace engine {
namespace {
AdvertisingService* g_service = nullptr;
}  // namespace

AdvertisingService* Advertisement::service() { return g_service; }

// Only the pointer changes hands; nothing is deleted here, and the returned one can be put back
// later.
AdvertisingService* Advertisement::SetService(AdvertisingService* service) {
  AdvertisingService* old = g_service;
  g_service = service;
  return old;
}

void Advertisement::Initialize(const std::string& gameId, bool testMode) {
  if (g_service) g_service->Initialize(gameId, testMode);
}

bool Advertisement::IsReady(const std::string& placement) { return g_service && g_service->IsReady(placement); }

void Advertisement::Show(const std::string& placement) {
  if (g_service) g_service->Show(placement);
}

bool Advertisement::IsShowing() { return g_service && g_service->IsShowing(); }

}  // namespace engine
