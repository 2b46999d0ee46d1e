/*
 * Keeps one service pointer per engine, looked up for the current engine or a given one.
 */
#include "platform/net/online_service.h"

#include "platform/core/engine.h"

namespace engine {
namespace {
// Each engine's installed service.
const EngineLocal<OnlineService*> kService;
}  // namespace

OnlineService* Online::service() { return kService; }

OnlineService* Online::service(Engine& engine) { return kService.In(engine.locals()); }

OnlineService* Online::SetService(Engine& engine, OnlineService* service) {
  OnlineService*& slot = kService.In(engine.locals());
  // Handed back, not deleted: the slot does not own its service.
  OnlineService* before = slot;
  slot = service;
  return before;
}

}  // namespace engine
