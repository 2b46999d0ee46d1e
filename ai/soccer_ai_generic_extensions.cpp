/*
 * Narrows a behaviour base pointer to one of three concrete kinds through a single template, so
 * null and a wrong kind are handled alike in each.
 */
#include "ai/soccer_ai_generic_extensions.h"

#include <typeinfo>

#include "ai/soccer_ai_selected.h"
#include "ai/soccer_ai_unselected.h"
#include "ai/soccer_ai_with_ball.h"

namespace football {
namespace {
template <class T>
T* Checked(SoccerAIGeneric* generic) {
  // Null must return here, because the cast below dereferences the pointer.
  if (!generic) return nullptr;
  // A reference cast throws std::bad_cast for a behaviour of another kind.
  return &dynamic_cast<T&>(*generic);
}
}  // namespace

SoccerAIUnSelected* SoccerAIGenericExtensions::ToUnSelected(SoccerAIGeneric* g) {
  return Checked<SoccerAIUnSelected>(g);
}
SoccerAISelected* SoccerAIGenericExtensions::ToSelected(SoccerAIGeneric* g) { return Checked<SoccerAISelected>(g); }
SoccerAIwithBall* SoccerAIGenericExtensions::ToWithBall(SoccerAIGeneric* g) { return Checked<SoccerAIwithBall>(g); }

}  // namespace football
