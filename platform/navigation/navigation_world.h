#pragma once
// The navigation facility of one scene: builds the navigation mesh from the
// scene's walkable surfaces, and moves its agents as one crowd (paths,
// steering, avoidance) in frame phase 5.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/navigation/nav_build_settings.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/walkable_quad.h"

namespace engine {

class NavMeshAgent;
class NavMeshSurface;
class NavMeshObstacle;

class NavigationWorld : public SceneSystem {
 public:
  explicit NavigationWorld(Scene& scene);
  ~NavigationWorld() override;

  void SceneLoaded() override;
  void NavigationStep(float dt) override;
  const char* ConfigKey() const override { return "navigation"; }
  void Configure(const nlohmann::json& section, LoadContext& ctx) override;

  const NavBuildSettings& settings() const { return settings_; }
  // For scenes built in code; the mesh is rebuilt at its next use.
  void setSettings(const NavBuildSettings& s) {
    settings_ = s;
    settingsChanged_ = true;
  }
  // Builds the mesh from the enabled surfaces now. This happens by itself once
  // the scene has loaded and whenever a surface is added, changed or removed;
  // false when nothing walkable came out.
  bool Rebuild();
  bool hasMesh();

  // See NavMesh::SamplePosition.
  bool SamplePosition(const Vec3& source, float maxDistance, int areaMask, NavMeshHit& hit);

  // For drawing (debug views): the mesh's polygons as triangles, three
  // points each, and the way an agent goes from where it stands (its next
  // corners, then its destination); empty without a mesh or a path.
  std::vector<Vec3> MeshTriangles();
  std::vector<Vec3> AgentPath(const NavMeshAgent& agent) const;

  // ---- used by the components --------------------------------------------
  void AddSurface(NavMeshSurface* surface);
  void RemoveSurface(NavMeshSurface* surface);
  void AddObstacle(NavMeshObstacle* obstacle);
  void RemoveObstacle(NavMeshObstacle* obstacle);
  void AddAgent(NavMeshAgent* agent);
  void RemoveAgent(NavMeshAgent* agent);
  bool SetDestination(NavMeshAgent& agent, const Vec3& target);
  bool Warp(NavMeshAgent& agent, const Vec3& position);
  void ResetPath(NavMeshAgent& agent);

 private:
  struct Detour;

  // Rebuilds when the surfaces or settings differ from the mesh's.
  void EnsureMesh();
  std::vector<WalkableQuad> CurrentQuads() const;
  // What CurrentQuads reads of one surface or obstacle, its pose told by its
  // transform's version (which grows with every change of it or a parent).
  struct QuadSource {
    const void* component;  // none once destroyed
    bool on;                // active and enabled
    std::uint64_t version;
    Vec2 size;
    Vec3 center;
    float margin;
    int area;
    bool SameAs(const QuadSource& o) const;
  };
  void TakeQuadSources(std::vector<QuadSource>& out) const;
  bool PlaceAt(NavMeshAgent& agent, const Vec3& position);
  void Unplace(NavMeshAgent& agent);
  // Follows an object that something else moved.
  void Follow(NavMeshAgent& agent, const Vec3& position);
  bool Replan(NavMeshAgent& agent);
  void UpdateStopping(NavMeshAgent& agent);
  void Publish(NavMeshAgent& agent, bool movedByVelocity, float dt);
  void WriteObject(NavMeshAgent& agent, float dt);
  // The exact surface height under a mesh point (the mesh itself is voxel-exact only).
  Vec3 OnSurface(const Vec3& meshPoint) const;

  Scene& scene_;
  NavBuildSettings settings_;
  bool settingsChanged_ = false;
  bool loaded_ = false;
  bool built_ = false;  // a build was tried for builtQuads_
  bool warnedFull_ = false;
  std::vector<WalkableQuad> builtQuads_;
  std::vector<QuadFloor> floors_;  // of builtQuads_, obstacles left out
  // Taken when CurrentQuads() was last found equal to builtQuads_, with no
  // surface or obstacle added or removed and no build since (else not known).
  std::vector<QuadSource> quadSources_, quadSourcesNow_;
  bool quadSourcesKnown_ = false;
  std::unique_ptr<Detour> dt_;
  std::uint64_t meshGeneration_ = 0;  // the build's number, unique in the process
  std::vector<Ref<NavMeshSurface>> surfaces_;
  std::vector<Ref<NavMeshObstacle>> obstacles_;
  std::vector<Ref<NavMeshAgent>> agents_;
};

}  // namespace engine
