// Remembered lookups (components of a type in a scene, a component on an
// object) answer as a fresh search would after every kind of change.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/engine.h"

using namespace engine;

namespace {

// Special derives from Marker, so a search for Marker must find both; Other shares only the
// Component base and must not turn up in it.
class Marker : public Component {};
class Special : public Marker {};
class Other : public Component {};

// Keeps the order of the list, so that comparing the result with an expected vector checks
// membership, order and duplicates at once.
std::vector<GameObject*> Owners(const std::vector<Marker*>& list) {
  std::vector<GameObject*> out;
  for (Marker* m : list) out.push_back(m->gameObject());
  return out;
}

}  // namespace

TEST(SceneLookup, TypeListsFollowCreationActivationParentingAndDestruction) {
  Engine engine;
  Scene& s = engine.NewScene();
  GameObject* a = s.CreateGameObject("A");
  a->AddComponent<Marker>();
  GameObject* b = s.CreateGameObject("B");
  EXPECT_EQ(Owners(s.FindObjectsOfType<Marker>()), (std::vector<GameObject*>{a}));

  b->AddComponent<Special>();  // a derived type counts
  // C is created after B but under A. The expected {a, c, b} therefore shows hierarchy order, a
  // child right after its parent, where creation order would give {a, b, c}.
  GameObject* c = s.CreateGameObject("C", a);
  c->AddComponent<Marker>();
  EXPECT_EQ(Owners(s.FindObjectsOfType<Marker>()), (std::vector<GameObject*>{a, c, b}));
  EXPECT_EQ(s.FindObjectsOfType<Special>().size(), 1u);
  EXPECT_TRUE(s.FindObjectsOfType<Other>().empty());

  EXPECT_TRUE(c->activeInHierarchy());
  a->SetActive(false);  // its child goes with it
  EXPECT_FALSE(c->activeInHierarchy());
  EXPECT_FALSE(c->GetComponent<Marker>()->isActiveAndEnabled());
  // A plain search leaves out inactive objects; passing true brings A and C back in their usual
  // places.
  EXPECT_EQ(Owners(s.FindObjectsOfType<Marker>()), (std::vector<GameObject*>{b}));
  EXPECT_EQ(Owners(s.FindObjectsOfType<Marker>(true)), (std::vector<GameObject*>{a, c, b}));
  // Only the parent changes here: nobody calls SetActive on C, yet its active state has to be
  // worked out anew.
  c->transform().SetParent(&b->transform());  // out from under the inactive parent
  EXPECT_TRUE(c->activeInHierarchy());
  c->transform().SetParent(&a->transform());
  EXPECT_FALSE(c->activeInHierarchy());
  a->SetActive(true);
  EXPECT_TRUE(c->activeInHierarchy());

  c->transform().SetParent(&b->transform());  // scene order follows the hierarchy
  EXPECT_EQ(Owners(s.FindObjectsOfType<Marker>()), (std::vector<GameObject*>{a, b, c}));
  // As a root, C comes after A and B, so the list reads the same as when it was B's last child.
  c->transform().SetParent(nullptr);
  EXPECT_EQ(Owners(s.FindObjectsOfType<Marker>()), (std::vector<GameObject*>{a, b, c}));

  // One call removes a component and leaves its object, the other removes a whole object. After
  // the frame A has no Marker and B is gone with its Special, which leaves C, already moved out
  // from under B.
  s.Destroy(a->GetComponent<Marker>());
  s.Destroy(b);
  EXPECT_TRUE(b->activeInHierarchy()) << "until the frame ends";
  engine.Frame(0.02f);
  EXPECT_EQ(Owners(s.FindObjectsOfType<Marker>()), (std::vector<GameObject*>{c}));
  EXPECT_EQ(s.FindObjectOfType<Special>(), nullptr);
}

TEST(SceneLookup, ComponentLookupsFollowAddingAndDestroying) {
  Engine engine;
  Scene& s = engine.NewScene();
  GameObject* g = s.CreateGameObject("G");
  // Asking before anything is added matters: the null answer may be remembered, and the next
  // AddComponent has to make it invalid.
  EXPECT_EQ(g->GetComponent<Marker>(), nullptr);  // a remembered miss
  auto* special = g->AddComponent<Special>();
  EXPECT_EQ(g->GetComponent<Marker>(), special);
  auto* plain = g->AddComponent<Marker>();
  EXPECT_EQ(g->GetComponent<Marker>(), special) << "the first in order wins";

  s.Destroy(special);  // on its way out: no longer found
  // The lookup moves on to the next match before the frame ends, although a destroyed object still
  // counts as active until then.
  EXPECT_EQ(g->GetComponent<Marker>(), plain);
  EXPECT_EQ(g->GetComponent<Special>(), nullptr);
  engine.Frame(0.02f);
  EXPECT_EQ(g->GetComponent<Marker>(), plain);
  EXPECT_EQ(g->components().size(), 1u);
  EXPECT_EQ(g->GetComponent<Other>(), nullptr);
  auto* other = g->AddComponent<Other>();
  EXPECT_EQ(g->GetComponent<Other>(), other);
  // Asking through a component gives the same answer as asking its object.
  EXPECT_EQ(plain->GetComponent<Other>(), other);
}

TEST(SceneLookup, AnObjectKeptAcrossScenesIsListedWhereItLives) {
  Engine engine;
  Scene& first = engine.NewScene("First");
  GameObject* kept = first.CreateGameObject("Kept");
  kept->AddComponent<Marker>();
  auto* waiting = first.CreateGameObject("Waiting", kept)->AddComponent<Other>();
  // Disabled before the first frame, so its start is still pending when its parent moves to
  // another scene.
  waiting->setEnabled(false);  // woken, not started
  first.CreateGameObject("Stays")->AddComponent<Marker>();
  EXPECT_EQ(first.FindObjectsOfType<Marker>().size(), 2u);
  engine.Frame(0.02f);

  engine.DontDestroyOnLoad(kept);
  Scene& keptScene = *engine.keptScene();
  // The count drops from 2 to 1 because only the object named Stays is left in the first scene.
  EXPECT_EQ(first.FindObjectsOfType<Marker>().size(), 1u);
  EXPECT_EQ(Owners(keptScene.FindObjectsOfType<Marker>()), (std::vector<GameObject*>{kept}));
  engine.NewScene("Second");
  EXPECT_TRUE(kept->activeInHierarchy());
  kept->SetActive(false);  // its new scene's answers change with it
  EXPECT_FALSE(waiting->isActiveAndEnabled());
  EXPECT_TRUE(keptScene.FindObjectsOfType<Marker>().empty());
  kept->SetActive(true);
  waiting->setEnabled(true);
  engine.Frame(0.02f);
  EXPECT_TRUE(waiting->started()) << "it still starts once enabled";
}
