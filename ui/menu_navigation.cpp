#include "ui/menu_navigation.h"

#include <cmath>

#include "platform/assets/reflect.h"
#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "platform/core/time.h"
#include "platform/hud/ui_layout.h"
#include "platform/input/input.h"
#include "platform/input/input_state.h"
#include "platform/render/screen.h"
#include "platform/ui/ui_components.h"

namespace football {
namespace {
constexpr float kAxisThreshold = 0.5f;
constexpr double kFirstRepeat = 0.45;  // real seconds held before the focus runs on
constexpr double kRepeat = 0.16;

bool AnyDown(const std::vector<std::string>& names) {
  for (const std::string& n : names)
    if (engine::Input::GetButtonDown(n)) return true;
  return false;
}
bool AnyHeld(const std::vector<std::string>& names) {
  for (const std::string& n : names)
    if (engine::Input::GetButton(n)) return true;
  return false;
}
engine::Image* ImageOf(const engine::Ref<engine::Button>& b) { return b ? b->GetComponent<engine::Image>() : nullptr; }
}  // namespace

int MenuNavigation::Repeat::Step(int direction, double now) {
  if (direction == 0) {
    held = 0;
    return 0;
  }
  if (direction != held) {
    held = direction;
    next = now + kFirstRepeat;
    return direction;
  }
  // Held from second 10.0, a direction steps at once, again at 10.45 and then about every 0.16
  // seconds; letting go or reversing starts afresh.
  if (now < next) return 0;
  next = now + kRepeat;
  return direction;
}

void MenuNavigation::Awake() {
  colors_.clear();
  for (const auto& b : buttons) {
    engine::Image* img = ImageOf(b);
    // A button without an image still gets an entry, so that colors_ keeps the same indices as
    // buttons.
    colors_.push_back(img ? img->color : engine::Vec4(1.0f));
  }
}

void MenuNavigation::OnEnable() {
  openedFrame_ = engine::Time::frameCount();
  vertical_ = Repeat{};
  horizontal_ = Repeat{};
  // Back from a screen: the item that led there has the focus again.
  int first = 0;
  const engine::Engine* e = engine::Engine::Current();
  const std::string from = e ? e->previousSceneName() : std::string();
  for (std::size_t i = 0; i < cameFrom.size() && i < buttons.size() && !from.empty(); ++i)
    if (cameFrom[i] == from) first = static_cast<int>(i);
  SetFocus(first);
}

int MenuNavigation::Neighbour(int from, engine::Vec2 direction) const {
  const int n = static_cast<int>(buttons.size());
  const bool vertical = direction.y != 0.0f;
  // Up and down without a nearer button in line go on in the list's order
  // (round from the last to the first): down a column, then the next one.
  const int inList = vertical ? ((from - static_cast<int>(direction.y)) % n + n) % n : from;
  const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
  auto rectOf = [&](int i, engine::ui::Rect& out) {
    const engine::Button* b = buttons[static_cast<std::size_t>(i)].get();
    return b && b->isActiveAndEnabled() && engine::ui::ItemRect(*b->gameObject(), w, h, out);
  };
  engine::ui::Rect at;
  if (!rectOf(from, at)) return inList;
  const int axis = vertical ? 0 : 1;  // the one across the way
  int best = -1;
  float bestScore = 0.0f;
  for (int i = 0; i < n; ++i) {
    engine::ui::Rect r;
    if (i == from || !rectOf(i, r)) continue;
    const engine::Vec2 d = r.center() - at.center();
    const float along = glm::dot(d, direction);
    // In line: overlapping across by half the narrower of the two at least.
    const float overlap = std::min(r.max[axis], at.max[axis]) - std::max(r.min[axis], at.min[axis]);
    const float narrower = std::min(r.size()[axis], at.size()[axis]);
    if (along <= 1.0f || overlap < 0.5f * narrower) continue;
    const float score = along + 3.0f * std::fabs(d[axis]);
    if (best < 0 || score < bestScore) {
      best = i;
      bestScore = score;
    }
  }
  return best >= 0 ? best : inList;
}

void MenuNavigation::SetFocus(int index) {
  const int n = static_cast<int>(buttons.size());
  if (n == 0) return;
  // Wraps both ways; the second remainder is needed because C++ gives -1 % 4 as -1, and this turns
  // it into 3.
  focus_ = ((index % n) + n) % n;
  ShowFocus();
}

void MenuNavigation::ShowFocus() {
  for (std::size_t i = 0; i < buttons.size(); ++i)
    if (engine::Image* img = ImageOf(buttons[i])) img->color = static_cast<int>(i) == focus_ ? focusColor : colors_[i];
}

int MenuNavigation::Direction(const std::vector<std::string>& axes, const std::vector<std::string>& negative,
                              const std::vector<std::string>& positive, engine::KeyCode negativeKey,
                              engine::KeyCode positiveKey) const {
  // The arrow keys directly too: a tap shorter than a frame still counts.
  if (engine::Input::GetKeyDown(positiveKey) || engine::Input::GetKey(positiveKey)) return 1;
  if (engine::Input::GetKeyDown(negativeKey) || engine::Input::GetKey(negativeKey)) return -1;
  float v = 0.0f;
  for (const std::string& a : axes) {
    float x = engine::Input::GetAxis(a);
    if (std::fabs(x) > std::fabs(v)) v = x;
  }
  // Buttons override the axis pushed farthest, and with both directions held the negative one wins
  // because it is set last.
  if (AnyHeld(positive)) v = 1.0f;
  if (AnyHeld(negative)) v = -1.0f;
  return v >= kAxisThreshold ? 1 : v <= -kAxisThreshold ? -1 : 0;
}

void MenuNavigation::Update() {
  if (engine::Time::frameCount() == openedFrame_ || buttons.empty()) return;
  const double now = engine::Time::realtimeSinceStartup();
  // Up on the stick is y positive; the list runs down the screen.
  int move = vertical_.Step(
      Direction(verticalAxes, downButtons, upButtons, engine::KeyCode::DownArrow, engine::KeyCode::UpArrow), now);
  if (move != 0) SetFocus(Neighbour(focus_, engine::Vec2(0.0f, static_cast<float>(move))));
  int side = horizontal_.Step(
      Direction(horizontalAxes, leftButtons, rightButtons, engine::KeyCode::LeftArrow, engine::KeyCode::RightArrow),
      now);
  engine::Button* focused = buttons[static_cast<std::size_t>(focus_)].get();
  // Left and right step a choice; elsewhere they go to the item beside.
  if (side != 0 && focused && focused->gameObject()->SendMessage(side > 0 ? "NavigateRight" : "NavigateLeft") == 0) {
    SetFocus(Neighbour(focus_, engine::Vec2(static_cast<float>(side), 0.0f)));
    focused = buttons[static_cast<std::size_t>(focus_)].get();
  }
  if (AnyDown(submitButtons) && focused && focused->isActiveAndEnabled()) {
    Act(*focused);
    return;
  }
  bool back = AnyDown(backButtons) || engine::Input::GetKeyDown(engine::KeyCode::Escape);
  if (back && backButton && backButton->isActiveAndEnabled()) Act(*backButton);
}

void MenuNavigation::Act(engine::Button& button) {
  // The press belongs to the menu: a match it resumes does not also see a pass or a kick.
  if (engine::InputState* s = engine::InputState::Current()) s->HideFrame();
  button.Click();
}

void MenuNavigation::Reflect(engine::TypeBuilder<MenuNavigation>& b) {
  b.Field("buttons", &MenuNavigation::buttons)
      .Field("backButton", &MenuNavigation::backButton)
      .Field("cameFrom", &MenuNavigation::cameFrom)
      .Field("focusColor", &MenuNavigation::focusColor)
      .Field("verticalAxes", &MenuNavigation::verticalAxes)
      .Field("horizontalAxes", &MenuNavigation::horizontalAxes)
      .Field("upButtons", &MenuNavigation::upButtons)
      .Field("downButtons", &MenuNavigation::downButtons)
      .Field("leftButtons", &MenuNavigation::leftButtons)
      .Field("rightButtons", &MenuNavigation::rightButtons)
      .Field("submitButtons", &MenuNavigation::submitButtons)
      .Field("backButtons", &MenuNavigation::backButtons);
}

}  // namespace football
