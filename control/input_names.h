#pragma once
// Every named input a match can query: for "P1_" and "P2_", the sixteen
// buttons of ButtomInputType and the four stick axes. The input map must
// define all of them.
#include <string>
#include <vector>

namespace football {

struct MatchInputNames {
  std::vector<std::string> buttons;
  std::vector<std::string> axes;
};

const MatchInputNames& RequiredInputNames();

}  // namespace football
