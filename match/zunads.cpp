/*
 * Keeps one instance per engine and turns a number in a stored setting into an attempt to show an
 * advertisement. Awake settles which instance stays before Start initialises the service and
 * Update polls the setting.
 */
#include "match/zunads.h"

#include "match/game_settings.h"
#include "platform/ads/advertising.h"
#include "platform/assets/reflect.h"
#include "platform/core/engine.h"

#ifndef FOOTBALL_ADS_GAME_ID
#error "FOOTBALL_ADS_GAME_ID (the game's 7-digit identifier at the advertising service) is a build setting"
#endif

namespace football {
namespace {
// The kept instance of each engine; a scene that brings another one finds it here.
const engine::EngineLocal<engine::Ref<zunads>> g_kept;
}  // namespace

zunads::zunads() : gameId(FOOTBALL_ADS_GAME_ID), testMode(false), intersitialId("video"), RvideoId("rewardedVideo") {}

void zunads::Awake() {
  if (g_kept && g_kept.get() != this) {
    // Start and Update return early on this flag, so a duplicate neither initialises the service
    // again nor consumes a request.
    duplicate_ = true;
    scene().Destroy(gameObject());
    return;
  }
  g_kept = this;
}

void zunads::Start() {
  if (duplicate_) return;
  engine::Advertisement::Initialize(gameId, testMode);
  if (engine::Engine* e = engine::Engine::Current()) e->DontDestroyOnLoad(gameObject());
}

void zunads::Update() {
  if (duplicate_) return;
  if (settings::Get(settings::kMenu, 0) == 2) {
    R_Video();
    settings::Set(settings::kMenu, 0);
  }
  if (settings::Get(settings::kMenu, 0) == 1) {
    inter_Video();
    settings::Set(settings::kMenu, 0);
  }
}

void zunads::R_Video() {
  // When nothing is ready the call does nothing, and Update still clears the request.
  if (engine::Advertisement::IsReady(RvideoId)) engine::Advertisement::Show(RvideoId);
}

void zunads::inter_Video() {
  if (engine::Advertisement::IsReady(intersitialId)) engine::Advertisement::Show(intersitialId);
}

void zunads::Reflect(engine::TypeBuilder<zunads>& /*b*/) {}

}  // namespace football
