/*
 * Turns stored settings into the index of a choice and back. Show asks Current which choice the
 * settings match and writes the label and swatch; Step starts from Current, moves to the next
 * allowed choice, writes its values and calls Show. The settings are the shared state, read afresh
 * at each update; stepped_ only helps Step find its starting point.
 */
#include "ui/choice_button.h"

#include "match/game_settings.h"
#include "platform/assets/reflect.h"
#include "platform/core/settings.h"
#include "platform/ui/ui_components.h"

namespace football {

// The first choice whose every value is stored wins. A key that was never stored counts as no
// match, and so does a missing store or an empty `settings` list.
int ChoiceButton::Current() const {
  engine::Settings* store = settings::Store();
  for (std::size_t c = 0; c < values.size(); ++c) {
    bool all = store != nullptr && !settings.empty();
    for (std::size_t s = 0; all && s < settings.size(); ++s)
      all = s < values[c].size() && store->HasKey(settings[s]) && store->GetInt(settings[s]) == values[c][s];
    if (all) return static_cast<int>(c);
  }
  return showUnlisted ? -1 : defaultChoice;
}

void ChoiceButton::Step(int by) {
  const int n = static_cast<int>(values.size());
  if (n == 0) return;
  const int avoid = avoidSetting.empty() ? -1 : settings::Get(avoidSetting.c_str(), avoidDefault);
  int next = Current();
  // Only needed with `showUnlisted`: without it Current has already fallen back to the default.
  if (next < 0) next = stepped_ >= 0 && stepped_ < n ? stepped_ : defaultChoice;
  // At most one full round, so a list in which every choice is to be avoided ends where it began.
  for (int tries = 0; tries < n; ++tries) {
    // The second modulo brings negative remainders back into range: from 0 by -1 with 3 choices,
    // -1 becomes 2.
    next = ((next + by) % n + n) % n;
    if (values[static_cast<std::size_t>(next)].empty() || values[static_cast<std::size_t>(next)][0] != avoid) break;
  }
  for (std::size_t s = 0; s < settings.size() && s < values[static_cast<std::size_t>(next)].size(); ++s)
    settings::Set(settings[s].c_str(), values[static_cast<std::size_t>(next)][s]);
  stepped_ = next;
  Show();
}

void ChoiceButton::Show() {
  const int c = Current();
  // A choice of -1 turns into a huge index here, so the swatch test below fails and the swatch
  // keeps its colour.
  const std::size_t i = static_cast<std::size_t>(c);
  if (label) {
    std::string shown = c >= 0 && i < labels.size() ? labels[i].Words() : "";
    if (c < 0)
      for (std::size_t k = 0; k < settings.size(); ++k)
        shown += (k ? " x " : "") + std::to_string(settings::Get(settings[k].c_str(), 0));
    label->text = caption.empty() ? shown : caption.Words() + ": " + shown;
  }
  if (swatch && i < swatchColors.size()) swatch->color = swatchColors[i];
}

void ChoiceButton::Reflect(engine::TypeBuilder<ChoiceButton>& b) {
  b.Field("caption", &ChoiceButton::caption)
      .Field("settings", &ChoiceButton::settings)
      .Field("values", &ChoiceButton::values)
      .Field("labels", &ChoiceButton::labels)
      .Field("defaultChoice", &ChoiceButton::defaultChoice)
      .Field("showUnlisted", &ChoiceButton::showUnlisted)
      .Field("label", &ChoiceButton::label)
      .Field("avoidSetting", &ChoiceButton::avoidSetting)
      .Field("avoidDefault", &ChoiceButton::avoidDefault)
      .Field("swatch", &ChoiceButton::swatch)
      .Field("swatchColors", &ChoiceButton::swatchColors)
      .Message("Next", &ChoiceButton::Next)
      .Message("Previous", &ChoiceButton::Previous)
      .Message("NavigateRight", &ChoiceButton::Next)
      .Message("NavigateLeft", &ChoiceButton::Previous)
      .Validate([](const ChoiceButton& c, engine::LoadContext& ctx) {
        if (c.values.empty()) ctx.Error("a choice needs at least one entry in \"values\"");
        if (c.labels.size() != c.values.size()) ctx.Error("a choice needs one label per entry of \"values\"");
        for (const auto& v : c.values)
          if (v.size() != c.settings.size()) ctx.Error("each entry of \"values\" needs one value per setting");
        if (c.defaultChoice < 0 || c.defaultChoice >= static_cast<int>(c.values.size()))
          ctx.Error("\"defaultChoice\" is not one of the choices");
      });
}

}  // namespace football
