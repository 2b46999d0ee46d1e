#include "platform/net/online_service.h"

namespace engine {
namespace {
OnlineService* g_service = nullptr;
}  // namespace

OnlineService* Online::service() { return g_service; }

OnlineService* Online::SetService(OnlineService* service) {
  OnlineService* before = g_service;
  g_service = service;
  return before;
}

}  // namespace engine
