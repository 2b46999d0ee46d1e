#pragma once
// Checked downcasts from the behaviour base to each behaviour: none for none,
// the behaviour itself when it is of that kind, std::bad_cast otherwise.
namespace football {

class SoccerAIGeneric;
class SoccerAISelected;
class SoccerAIUnSelected;
class SoccerAIwithBall;

struct SoccerAIGenericExtensions {
  static SoccerAIUnSelected* ToUnSelected(SoccerAIGeneric* generic);
  static SoccerAISelected* ToSelected(SoccerAIGeneric* generic);
  static SoccerAIwithBall* ToWithBall(SoccerAIGeneric* generic);
};

}  // namespace football
