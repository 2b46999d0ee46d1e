/*
 * Drives the online service from a small text field. The buttons change the editing flag and call
 * the service, while each frame feeds typed keys into the address and then redraws both labels.
 * Every call first checks that a service exists, so without one the screen still works and its
 * status says so.
 */
#include "match/online_screen.h"

#include <cctype>
#include <cmath>

#include "platform/assets/reflect.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/input_state.h"
#include "platform/net/online_service.h"
#include "platform/ui/ui_components.h"

namespace football {
namespace {
// What an address is made of: a machine's name or IPv4 address, a colon, a port.
bool AddressCharacter(char c) {
  // The cast matters: std::isalnum is undefined for a negative char, which a non-ASCII byte can
  // be.
  return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == ':' || c == '-';
}
}  // namespace

void OnlineScreen::Start() {
  // The field starts with the last address the service remembers.
  if (engine::OnlineService* s = engine::Online::service()) typed_ = s->lastAddress();
  Show();
}

void OnlineScreen::HostMatch() {
  editing_ = false;
  if (engine::OnlineService* s = engine::Online::service()) s->Host();
}

void OnlineScreen::EditAddress() { editing_ = true; }

void OnlineScreen::JoinMatch() {
  // With nothing typed, Join opens the field instead of calling the service.
  if (typed_.empty()) {
    editing_ = true;
    return;
  }
  editing_ = false;
  if (engine::OnlineService* s = engine::Online::service()) s->Join(typed_);
}

void OnlineScreen::Cancel() {
  editing_ = false;
  if (engine::OnlineService* s = engine::Online::service()) s->Cancel();
}

void OnlineScreen::OnDestroy() {
  engine::OnlineService* s = engine::Online::service();
  // In the Starting phase the match is taking over, so cancelling here would end it as the screen
  // goes away.
  if (s && s->phase() != engine::OnlineService::Phase::Starting) s->Cancel();
}

void OnlineScreen::Type() {
  // Characters outside the address set, or beyond maxLength, are dropped one by one; the rest of
  // the text still goes in.
  for (char c : engine::Input::typedText())
    if (AddressCharacter(c) && static_cast<int>(typed_.size()) < maxLength) typed_ += c;
  if (engine::Input::GetKeyDown(engine::KeyCode::Backspace) && !typed_.empty()) typed_.pop_back();
  const bool enter =
      engine::Input::GetKeyDown(engine::KeyCode::Return) || engine::Input::GetKeyDown(engine::KeyCode::KeypadEnter);
  // Enter and Escape are read into locals before HideFrame below, which hides the frame's keys.
  const bool escape = engine::Input::GetKeyDown(engine::KeyCode::Escape);
  // The keys were the field's: the menu's navigation must not act on them.
  if (engine::InputState* in = engine::InputState::Current()) in->HideFrame();
  if (escape) editing_ = false;
  // Comes after Escape, so if both are pressed the join still happens.
  if (enter) JoinMatch();
}

void OnlineScreen::Show() {
  if (address) {
    // A cursor that blinks twice a second while typing.
    const bool cursor = editing_ && std::fmod(engine::Time::realtimeSinceStartup(), 1.0f) < 0.5f;
    // The hint shows only while the field is empty and idle. The space takes the cursor's place
    // when it is off.
    address->text =
        addressCaption.Words() + (typed_.empty() && !editing_ ? addressHint.Words() : typed_ + (cursor ? "_" : " "));
  }
  if (status) {
    engine::OnlineService* s = engine::Online::service();
    status->text = s ? s->status() : engine::Tr("online.unavailable");
  }
}

void OnlineScreen::Update() {
  // Typing runs first, so the label shows this frame's keys.
  if (editing_) Type();
  Show();
}

void OnlineScreen::Reflect(engine::TypeBuilder<OnlineScreen>& b) {
  b.Field("status", &OnlineScreen::status)
      .Field("address", &OnlineScreen::address)
      .Field("addressCaption", &OnlineScreen::addressCaption)
      .Field("addressHint", &OnlineScreen::addressHint)
      .Field("maxLength", &OnlineScreen::maxLength)
      .Message("HostMatch", &OnlineScreen::HostMatch)
      .Message("EditAddress", &OnlineScreen::EditAddress)
      .Message("JoinMatch", &OnlineScreen::JoinMatch)
      .Message("Cancel", &OnlineScreen::Cancel);
}

}  // namespace football
