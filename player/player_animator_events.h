#pragma once
// The relay of a player's animation clip events. The clips call the Anim_...
// entry points by name at the key moments of each move; each entry point
// raises one typed event, to which the controllers and displays subscribe.
// The relay adds nothing of its own: no filtering, delaying or recording.
#include <cstddef>
#include <string>

#include "platform/core/component.h"
#include "platform/core/events.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace football {

class PlayerAnimatorEvents;

// One event of the relay: anybody may subscribe and unsubscribe, only the
// relay raises it. Subscribing appends; unsubscribing drops the last equal
// handler (same target and function); a raise sees the list as it stood when
// the raise began.
template <class Sig>
class AnimatorEvent;

template <class... Args>
class AnimatorEvent<void(Args...)> {
 public:
  using Handler = engine::Delegate<void(Args...)>;

  void Add(const Handler& h) { list_.Add(h); }
  void Remove(const Handler& h) { list_.Remove(h); }
  AnimatorEvent& operator+=(const Handler& h) {
    Add(h);
    return *this;
  }
  AnimatorEvent& operator-=(const Handler& h) {
    Remove(h);
    return *this;
  }
  std::size_t size() const { return list_.size(); }
  bool empty() const { return list_.empty(); }

 private:
  friend class PlayerAnimatorEvents;
  void Raise(Args... args) const { list_.Raise(args...); }
  engine::EventList<void(Args...)> list_;
};

class PlayerAnimatorEvents : public engine::Component {
 public:
  // A handler without arguments, and one with the side string of a hand attack.
  using EvntAnimatorArgs = engine::Delegate<void()>;
  using EvntAnimatorArgsStr = engine::Delegate<void(const std::string& arg)>;

  AnimatorEvent<void()> OnPassStart;
  AnimatorEvent<void()> OnPassOk;
  AnimatorEvent<void()> OnPassFinish;
  AnimatorEvent<void()> OnKickStart;
  AnimatorEvent<void()> OnKickOk;
  AnimatorEvent<void()> OnKickFinish;
  AnimatorEvent<void()> OnChangeDirStart;
  AnimatorEvent<void()> OnChangeDirOk;
  AnimatorEvent<void()> OnChangeDirFinish;
  AnimatorEvent<void()> OnTurnStart;
  AnimatorEvent<void()> OnTurnOk;
  AnimatorEvent<void()> OnTurnFinish;
  AnimatorEvent<void()> OnEnttryStart;
  AnimatorEvent<void()> OnEnttryFinish;
  AnimatorEvent<void()> OnStumblesStart;
  AnimatorEvent<void()> OnStumblesFinish;
  AnimatorEvent<void()> OnTrackingStart;
  AnimatorEvent<void()> OnTrackingOk;
  AnimatorEvent<void()> OnTrackingFinish;
  AnimatorEvent<void()> OnTripingStart;
  AnimatorEvent<void()> OnTripingFinish;
  AnimatorEvent<void()> OnOnStandingupFinish;
  AnimatorEvent<void(const std::string&)> OnHandingAttackStart;
  AnimatorEvent<void(const std::string&)> OnHandingAttackOk;
  AnimatorEvent<void(const std::string&)> OnHandingAttackFinish;

  // Entry points called by the clips (registered as messages under these names).
  void Anim_OnShortPassStart() { OnPassStart.Raise(); }
  void Anim_OnShortPassOk() { OnPassOk.Raise(); }
  void Anim_OnShortPassFinish() { OnPassFinish.Raise(); }
  void Anim_OnLongKickStart() { OnKickStart.Raise(); }
  void Anim_OnLongKickOk() { OnKickOk.Raise(); }
  void Anim_OnLongKickFinish() { OnKickFinish.Raise(); }
  void Anim_OnChangeDirectionStart() { OnChangeDirStart.Raise(); }
  void Anim_OnChangeDirectionOk() { OnChangeDirOk.Raise(); }
  void Anim_OnChangeDirectionFinish() { OnChangeDirFinish.Raise(); }
  void Anim_OnTurnDirectionStart() { OnTurnStart.Raise(); }
  void Anim_OnTurnDirectionOk() { OnTurnOk.Raise(); }
  void Anim_OnTurnDirectionFinish() { OnTurnFinish.Raise(); }
  void Anim_OnEntryStart() { OnEnttryStart.Raise(); }
  void Anim_OnEntryFinish() { OnEnttryFinish.Raise(); }
  void Anim_OnStumbleStart() { OnStumblesStart.Raise(); }
  void Anim_OnStumbleFinish() { OnStumblesFinish.Raise(); }
  void Anim_OnTrackStart() { OnTrackingStart.Raise(); }
  void Anim_OnTrackOk() { OnTrackingOk.Raise(); }
  void Anim_OnTrackFinish() { OnTrackingFinish.Raise(); }
  void Anim_OnTripStart() { OnTripingStart.Raise(); }
  void Anim_OnTripFinish() { OnTripingFinish.Raise(); }
  void Anim_OnStandupFinish() { OnOnStandingupFinish.Raise(); }
  void Anim_OnHandAtk_Start(const std::string& side) { OnHandingAttackStart.Raise(side); }
  void Anim_OnHandAtk_Ok(const std::string& side) { OnHandingAttackOk.Raise(side); }
  void Anim_OnHandAtk_Finish(const std::string& side) { OnHandingAttackFinish.Raise(side); }

  static void Reflect(engine::TypeBuilder<PlayerAnimatorEvents>& b);
};

}  // namespace football
