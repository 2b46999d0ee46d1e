// The local player's inputs as changes for the other machine: whatever
// happened to a button or an axis within a frame (presses and releases, in
// any number), the changes sampled give a state on the other side the same
// answers, frame by frame; clicks go with the frame they were made before.
#include <gtest/gtest.h>

#include <vector>

#include "platform/input/input_state.h"
#include "platform/net/input_sampler.h"

using namespace engine;

namespace {

InputMap Map() {
  return InputMap::Parse(R"({"buttons": {"P1_A": {"keys": ["Space"]}, "P1_B": {"keys": ["E"]}},
                             "axes": {"P1_X": {"keys": [["A", "D"]]}}})",
                         "sampler.json", {});
}

struct Answers {
  bool held, down, up;
  float axis;
  bool operator==(const Answers&) const = default;
};
Answers Of(const InputState& s) {
  const int a = s.map().IndexOf("P1_A");
  return {s.HeldAt(a), s.DownAt(a), s.UpAt(a), s.AxisAt(s.map().IndexOf("P1_X"))};
}

TEST(InputSampler, TheOtherSideSeesEveryFrameAsThisOneDidPressesWithinAFrameIncluded) {
  // Per frame, what the devices did to the button A (1 down, 0 up) and the axis.
  const std::vector<std::vector<int>> presses = {{1}, {}, {0}, {1, 0}, {}, {1, 0, 1}, {0, 1}, {0, 1, 0}, {}, {1}};
  const std::vector<float> axis = {0.0f, 0.5f, 0.5f, -1.0f, 0.0f, 0.25f, 0.25f, 1.0f, 0.0f, 0.0f};
  InputState here(Map(), InputState::Aside{});
  InputState there(Map(), InputState::Aside{});
  net::InputSampler sampler(here, {here.map().IndexOf("P1_A"), here.map().IndexOf("P1_X")});
  for (std::size_t f = 0; f < presses.size(); ++f) {
    for (int p : presses[f]) here.SetScripted(here.map().IndexOf("P1_A"), static_cast<float>(p));
    here.SetScripted(here.map().IndexOf("P1_X"), axis[f]);
    if (f == 3) sampler.AddClick("Canvas/Pause");
    const net::FrameInputs sent = sampler.Sample(static_cast<long>(f) + 1);
    const int entries[] = {there.map().IndexOf("P1_A"), there.map().IndexOf("P1_X")};
    for (const net::InputValue& v : sent.changes) there.SetScripted(entries[v.input], v.value);
    there.BeginFrame();
    EXPECT_EQ(Of(there), Of(here)) << "frame " << f + 1;
    EXPECT_EQ(sent.clicks, f == 3 ? std::vector<std::string>{"Canvas/Pause"} : std::vector<std::string>{});
    if (presses[f].empty() && f > 0 && axis[f] == axis[f - 1]) {
      EXPECT_TRUE(sent.changes.empty()) << "nothing happened in frame " << f + 1;
    }
  }
}

}  // namespace
