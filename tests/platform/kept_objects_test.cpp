// Objects kept across scene loads: they leave the scene they were made in,
// keep running in every phase, and take their routines and starts along.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/routine.h"

using namespace engine;

namespace {

// Moves objects into the scene of kept objects with DontDestroyOnLoad and checks that they go on
// running there. Counter counts its starts, updates, late updates and routine resumptions, so a
// phase that was skipped or run twice shows as a wrong number. Its Start launches the endless Tick
// routine, which makes resumed grow by one a frame for as long as the routine survives.
class Counter : public Component {
 public:
  int updates = 0;
  int lates = 0;
  int starts = 0;
  int resumed = 0;
  void Start() override {
    ++starts;
    StartRoutine(Tick());
  }
  void Update() override { ++updates; }
  void LateUpdate() override { ++lates; }
  Routine Tick() {
    for (;;) {
      co_await NextFrame{};
      ++resumed;
    }
  }
};

}  // namespace

TEST(KeptObjectsTest, AKeptObjectOutlivesSceneLoadsAndKeepsRunning) {
  Engine e;
  Scene& first = e.NewScene("First");
  GameObject* kept = first.CreateGameObject("Kept");
  GameObject* child = first.CreateGameObject("Child", kept);
  auto* counter = kept->AddComponent<Counter>();
  auto* childCounter = child->AddComponent<Counter>();
  // A Ref turns false once its object is destroyed, so it can be tested after the scene is gone,
  // unlike a plain pointer.
  Ref<GameObject> dropped = first.CreateGameObject("Dropped");
  e.Frame(1.0f / 60.0f);
  e.DontDestroyOnLoad(kept);
  ASSERT_NE(e.keptScene(), nullptr);
  EXPECT_EQ(kept->scene(), e.keptScene());
  EXPECT_EQ(child->scene(), e.keptScene());
  EXPECT_EQ(first.Find("Kept"), nullptr);

  e.NewScene("Second");
  EXPECT_FALSE(dropped) << "objects not kept go with their scene";
  // Taken after the new scene is made, so the differences below cover just the two frames that
  // follow.
  const int updates = counter->updates;
  const int resumed = counter->resumed;
  e.Frame(1.0f / 60.0f);
  e.Frame(1.0f / 60.0f);
  EXPECT_EQ(counter->starts, 1);
  EXPECT_EQ(counter->updates, updates + 2);
  EXPECT_EQ(counter->lates, updates + 2);
  EXPECT_EQ(counter->resumed, resumed + 2) << "its routine moved along";
  EXPECT_EQ(childCounter->updates, counter->updates);
  EXPECT_EQ(e.keptScene()->Find("Kept/Child"), child);
}

TEST(KeptObjectsTest, AChildIsKeptAsARootAndAKeptObjectCanStillBeDestroyed) {
  Engine e;
  Scene& s = e.NewScene();
  GameObject* parent = s.CreateGameObject("Parent");
  GameObject* child = s.CreateGameObject("Child", parent);
  // Kept before it ever started: it starts in the scene of kept objects.
  auto* counter = child->AddComponent<Counter>();
  e.DontDestroyOnLoad(child);
  EXPECT_EQ(child->parent(), nullptr);
  EXPECT_EQ(e.keptScene()->Find("Child"), child);
  EXPECT_TRUE(s.Find("Parent")->transform().children().empty());
  e.Frame(1.0f / 60.0f);
  EXPECT_EQ(counter->starts, 1);
  Ref<GameObject> ref = child;
  e.keptScene()->Destroy(child);
  // Destroy only marks the object; it goes at the end of this frame.
  e.Frame(1.0f / 60.0f);
  EXPECT_FALSE(ref);
}
