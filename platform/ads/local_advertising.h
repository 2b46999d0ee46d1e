#pragma once
// Our own advertising service, with no network: it becomes ready a moment
// after it is initialised and shows an advertisement as a card over the whole
// window, which closes by itself after a few seconds or on any key once it
// has been up for a moment. While the card is up the game is paused and sees
// no input. Without a window (headless) an advertisement is counted as shown
// and nothing waits for it. Like an advertising service it paces what it
// shows: after a card it is not ready again until a while has passed and
// the game has played on for a while (so that two cards never come one
// after the other with nothing but a frozen game or a menu between them).
#include <map>
#include <string>

#include "platform/assets/string_table.h"

#include "platform/ads/advertising.h"
#include "platform/core/engine.h"

namespace engine {

class OverlayPainter;

class LocalAdvertising : public EngineSystem, public AdvertisingService {
 public:
  struct Options {
    float readySeconds = 1.0f;           // real seconds from initialising to the first ready placement
    float showSeconds = 5.0f;            // a card closes by itself after this
    float skipAfterSeconds = 1.0f;       // a key closes it only after this, so a press meant for the game does not
    bool drawn = true;                   // false: nothing is drawn, a shown advertisement ends at once
    float minSecondsBetween = 0.0f;      // real seconds from one card to the next at least
    float minPlaySecondsBetween = 0.0f;  // and seconds of game time (time scale on) played between them
    // A stored integer setting that turns readiness off when 0 (tests, a
    // player's choice); empty: always on.
    std::string readySetting;
    // The card's words, as keys of the text tables (a key no table has
    // shows as it is, so plain words work too); {0} is the seconds left.
    TextKey headline = "Advertisement";
    TextKey message;
    TextKey closeHint = "Press any key to close";
    TextKey closesIn = "closes in {0}";
  };

  LocalAdvertising(Engine& engine, Options options);
  ~LocalAdvertising() override;
  LocalAdvertising(const LocalAdvertising&) = delete;
  LocalAdvertising& operator=(const LocalAdvertising&) = delete;

  void Initialize(const std::string& gameId, bool testMode) override;
  bool IsReady(const std::string& placement) const override;
  void Show(const std::string& placement) override;
  bool IsShowing() const override { return !showing_.empty(); }

  // Closes the card when its time is up or a key asks, and keeps the input
  // from the game while it is up (runs after the input system).
  void BeginFrame(Engine& engine) override;
  // The card, over everything else in the window.
  void Draw(OverlayPainter& painter) const;
  // Whether a shown advertisement is drawn as a card that holds the game;
  // off, a card that is up closes at once.
  void SetDrawn(bool drawn);
  bool drawn() const { return options_.drawn; }

  // What happened, for reports and tests.
  int initializations() const { return initializations_; }
  const std::string& gameId() const { return gameId_; }
  bool testMode() const { return testMode_; }
  int shownCount(const std::string& placement) const;
  int shownTotal() const;
  const std::map<std::string, int>& shown() const { return shown_; }

 private:
  double Now() const;
  void Close();

  Engine& engine_;
  Options options_;
  AdvertisingService* previous_ = nullptr;
  int initializations_ = 0;
  std::string gameId_;
  bool testMode_ = false;
  double initializedAt_ = 0.0;
  std::string showing_;
  double shownAt_ = 0.0;
  double lastShownAt_ = -1.0;  // real and game time of the last card shown (-1: none yet)
  double lastShownGameTime_ = 0.0;
  float savedTimeScale_ = 1.0f;
  std::map<std::string, int> shown_;
};

}  // namespace engine
