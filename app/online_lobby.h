#pragma once
// The program's side of the "Play online" screen (an engine system): it
// hosts or joins when the screen asks, takes the handshake a step further
// every frame, and holds the agreement once both machines agree, for the
// window's runner to start the match with. The words of a match's end come
// back here, so that the screen shows them.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/net_connect.h"
#include "app/options.h"
#include "platform/core/engine.h"
#include "platform/net/online_service.h"

namespace app {

class OnlineLobby : public engine::EngineSystem, public engine::OnlineService {
 public:
  OnlineLobby(engine::Engine& engine, const Options& options);
  ~OnlineLobby() override;

  // OnlineService
  void Host() override;
  void Join(const std::string& address) override;
  void Cancel() override;
  Phase phase() const override;
  std::string status() const override;
  std::string lastAddress() const override { return lastAddress_; }

  void BeginFrame(engine::Engine& engine) override;

  // Both machines agreed: the match to start (once).
  bool agreed() const { return connect_ && connect_->state() == NetConnect::State::Ready; }
  NetAgreement TakeAgreement();
  // What the screen says after a match (its end, or why it could not begin).
  void Say(const std::string& words) { said_ = words; }

 private:
  void Start(std::unique_ptr<NetConnect> connect);
  double Now() const;
  // A text of the tables in the language shown, its places filled.
  std::string Words(std::string_view key, const std::vector<std::string>& places = {}) const;

  engine::Engine& engine_;
  Options options_;
  engine::OnlineService* previous_ = nullptr;
  std::unique_ptr<NetConnect> connect_;
  std::string lastAddress_;
  std::string said_;
  std::string hostedAt_;
};

}  // namespace app
