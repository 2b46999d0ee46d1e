// A motion is a clip ("path.clip.json", or {"clip": ..., "mirror": true}) or
// a blend ({"blend": "Speed", "children": [...]} in one dimension,
// {"blend2d": ["X", "Y"], ...} in two). Children name their place
// ("threshold", "position") or the blend computes it from its clips ("by").
#include "platform/animation/motion_reader.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

#include "platform/animation/json_fields.h"
#include "platform/assets/reflect.h"

namespace engine {

namespace {

using namespace animjson;
using Type = AnimatorControllerParameterType;

struct MeasureName {
  const char* name;
  ClipMeasure measure;
};
// The error text in Measure spells out these same names, so the two have to change together.
constexpr MeasureName kMeasures[] = {{"forward", ClipMeasure::Forward},
                                     {"right", ClipMeasure::Right},
                                     {"turnRate", ClipMeasure::TurnRate},
                                     {"turn", ClipMeasure::Turn}};

// Builds the node tree depth first, appending to the Motion it was given. The reading methods that
// make nodes return the new node's index, or -1 on failure. Children are in out_ before their
// parent, so a blend can measure the clips below a child while it is still being read itself, and
// the root ends up last. The skeleton is shared by reference across the clips: the first one with
// tracks sets it if it is still null, and later ones have to match it.
class Reader {
 public:
  Reader(const AnimatorController& c, std::shared_ptr<Skeleton>& skeleton, Motion& out, LoadContext& ctx)
      : c_(c), skeleton_(skeleton), out_(out), ctx_(ctx) {}

  int Node(const Json& j, bool mirror) {
    if (j.is_string()) return Clip(j, mirror);
    if (!j.is_object()) {
      ctx_.Error("expected a motion: the path of a clip, a clip, or a blend");
      return -1;
    }
    // This test comes first, so an object with both "clip" and "blend" is read as a clip, and
    // CheckKeys reports "blend" as an unknown key.
    if (j.contains("clip")) {
      if (!CheckKeys(j, {"clip", "mirror"}, "a clip motion", ctx_)) return -1;
      bool m = false;
      ReadBool(j, "mirror", m, ctx_);
      auto g = ctx_.Push("clip");
      // The clip's own flag flips the inherited one, so a mirrored clip inside a mirrored blend
      // plays unmirrored.
      return Clip(j["clip"], mirror != m);
    }
    if (j.contains("blend")) return Blend(j, mirror, false);
    if (j.contains("blend2d")) return Blend(j, mirror, true);
    ctx_.Error("a motion object has \"clip\", \"blend\" or \"blend2d\"");
    return -1;
  }

 private:
  int Clip(const Json& j, bool mirror) {
    std::shared_ptr<AnimationClip> clip;
    if (j.is_string()) {
      std::string path = j.get<std::string>();
      if (!ctx_.assets()) {
        ctx_.Error("clip files cannot be read here (\"" + path + "\"); write the clip in place");
        return -1;
      }
      // A LoadError is caught here and reported at this place in the JSON. The clip stays null and
      // only this node fails, so a blend goes on to read its other children.
      try {
        clip = ctx_.assets()->Load<AnimationClip>(path);
        if (!clip) ctx_.Error("\"" + path + "\" is not an animation clip");
      } catch (const LoadError& e) {
        ctx_.ErrorFrom("cannot load clip \"" + path + "\"", e);
      }
    } else {
      clip = AnimationClip::ReadInline(j, ctx_);
    }
    if (!clip) return -1;
    // A clip without tracks poses no bones, so it goes with any skeleton. The others are compared
    // by pointer: they have to share the very same Skeleton object, not an equal copy.
    if (clip->skeleton() && !clip->tracks().empty()) {
      if (!skeleton_) {
        skeleton_ = clip->skeleton();
      } else if (skeleton_ != clip->skeleton()) {
        const std::string& file = clip->assetPath();
        ctx_.Error("the clip" + (file.empty() ? "" : " \"" + file + "\"") + " poses skeleton \"" +
                   clip->skeleton()->assetPath() + "\", not the controller's \"" + skeleton_->assetPath() + "\"");
        return -1;
      }
    }
    MotionNode n;
    n.kind = MotionNode::Kind::Clip;
    // Every use of a clip makes its own leaf, even for a file used before, because the mirror flag
    // and the weight belong to the leaf.
    n.leaf = static_cast<int>(out_.leaves.size());
    out_.leaves.push_back({clip, mirror});
    out_.nodes.push_back(std::move(n));
    return static_cast<int>(out_.nodes.size()) - 1;
  }

  int Parameter(const Json& name) {
    if (!name.is_string()) {
      ctx_.Error("expected the name of a parameter");
      return -1;
    }
    int p = c_.FindParameter(name.get<std::string>());
    if (p < 0) {
      ctx_.Error("unknown parameter \"" + name.get<std::string>() + "\"");
      return -1;
    }
    if (c_.parameters()[static_cast<std::size_t>(p)].type == Type::Trigger) {
      ctx_.Error("a blend follows a float or a bool, not the trigger \"" + name.get<std::string>() + "\"");
      return -1;
    }
    return p;
  }

  std::optional<ClipMeasure> Measure(const Json& v) {
    if (v.is_string())
      for (const auto& m : kMeasures)
        if (v.get<std::string>() == m.name) return m.measure;
    ctx_.Error("\"by\" names what the clips do: forward, right, turnRate or turn");
    return std::nullopt;
  }

  // The measure of every clip below `node`, which must agree.
  std::optional<float> MeasureOf(int node, ClipMeasure m) {
    std::vector<float> values;
    Collect(node, m, values);
    if (values.empty()) return std::nullopt;
    auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    // The tolerance is 0.1 % of the highest value's size, but at least 0.001. With 6 as the
    // highest the limit is 0.006, so 5.995 agrees and 5.99 does not. The lowest value then stands
    // for the whole child.
    if (*hi - *lo > 1e-3f * std::max(1.0f, std::fabs(*hi))) {
      ctx_.Error("the clips of this child differ in what \"by\" measures (" + std::to_string(*lo) + " to " +
                 std::to_string(*hi) + "), so the blend cannot place it: give its place instead");
      return std::nullopt;
    }
    return *lo;
  }

  void Collect(int node, ClipMeasure m, std::vector<float>& out) const {
    const MotionNode& n = out_.nodes[static_cast<std::size_t>(node)];
    if (n.kind == MotionNode::Kind::Clip) {
      const MotionLeaf& leaf = out_.leaves[static_cast<std::size_t>(n.leaf)];
      float v = leaf.clip->Measure(m);
      // Mirroring swaps left and right, so sideways movement and turning change sign while forward
      // movement does not.
      bool sided = m != ClipMeasure::Forward;
      out.push_back(leaf.mirror && sided ? -v : v);
      return;
    }
    for (int ch : n.children) Collect(ch, m, out);
  }

  int Blend(const Json& j, bool mirror, bool twoD) {
    const char* what = twoD ? "a 2D blend" : "a blend";
    bool shaped =
        twoD ? CheckKeys(j, {"blend2d", "children", "by", "scale", "damp", "sampleOnEnter", "mirror", "maxRadius"},
                         what, ctx_)
             : CheckKeys(j, {"blend", "children", "by", "scale", "damp", "sampleOnEnter", "mirror"}, what, ctx_);
    if (!shaped) return -1;
    MotionNode n;
    n.kind = twoD ? MotionNode::Kind::Blend2D : MotionNode::Kind::Blend1D;
    {
      auto g = ctx_.Push(twoD ? "blend2d" : "blend");
      const Json& p = j[twoD ? "blend2d" : "blend"];
      if (twoD) {
        if (!p.is_array() || p.size() != 2) {
          ctx_.Error("expected the names of two parameters, [x, y]");
          return -1;
        }
        // A parameter that cannot be resolved does not end the blend: its error is already in the
        // context, and reading on lets the children report theirs too.
        n.parameterX = Parameter(p[0]);
        n.parameterY = Parameter(p[1]);
      } else {
        n.parameterX = Parameter(p);
      }
    }
    ReadNumber(j, "damp", n.damp, ctx_, kNonNegative);
    ReadBool(j, "sampleOnEnter", n.sampleOnEnter, ctx_);
    if (twoD) ReadNumber(j, "maxRadius", n.maxRadius, ctx_, kNonNegative);
    bool m = false;
    ReadBool(j, "mirror", m, ctx_);
    // From here on the flag combines the inherited mirror with this blend's own, and it is handed
    // down to each child.
    mirror = mirror != m;

    // How children are placed: computed by measures, or written.
    const std::size_t dims = twoD ? 2 : 1;
    // An entry stays empty when its measure cannot be read, and the child loop then marks the
    // blend as failed.
    std::vector<std::optional<ClipMeasure>> by(dims);
    std::vector<float> scale(dims, 1.0f);
    bool computed = j.contains("by");
    if (computed) {
      auto g = ctx_.Push("by");
      if (twoD) {
        if (!j["by"].is_array() || j["by"].size() != 2)
          ctx_.Error("expected two measures, [x, y]");
        else
          for (std::size_t d = 0; d < 2; ++d) by[d] = Measure(j["by"][d]);
      } else {
        by[0] = Measure(j["by"]);
      }
    }
    if (j.contains("scale")) {
      auto g = ctx_.Push("scale");
      if (!computed) ctx_.Error("\"scale\" goes with \"by\"");
      // A 2D scale of the wrong shape starts as false, which skips the loop, so the value is
      // indexed only once it is known to be a pair.
      bool ok = twoD ? j["scale"].is_array() && j["scale"].size() == 2 : true;
      for (std::size_t d = 0; ok && d < dims; ++d) {
        const Json& v = twoD ? j["scale"][d] : j["scale"];
        ok = ReadFinite(v, scale[d], ctx_) && scale[d] != 0.0f;
      }
      if (!ok) ctx_.Error(twoD ? "expected two scales other than 0, [x, y]" : "expected a scale other than 0");
    }

    // An empty array is refused here because the grid code takes the first and last of the sorted
    // places, which needs at least one.
    if (!j.contains("children") || !j["children"].is_array() || j["children"].empty()) {
      ctx_.Error(std::string(what) + " needs \"children\": an array of motions");
      return -1;
    }
    const Json& list = j["children"];
    auto g = ctx_.Push("children");
    std::vector<std::pair<Vec2, int>> placed;
    // A bad child clears this flag without ending the loop, so one load can report the problems of
    // several children.
    bool ok = true;
    for (std::size_t i = 0; i < list.size(); ++i) {
      auto gi = ctx_.Push(i);
      const Json& ch = list[i];
      const char* placeKey = twoD ? "position" : "threshold";
      // A child is either a bare motion or a wrapper that holds the motion next to its place. A
      // bare one has nowhere to write a place, so it is accepted only when the blend computes
      // places with "by".
      bool wrapped = ch.is_object() && ch.contains("motion");
      if (wrapped && !CheckKeys(ch, {"motion", placeKey}, "a blend child", ctx_)) {
        ok = false;
        continue;
      }
      int child;
      {
        // The error path gains a "motion" step only for a wrapped child, hence the optional guard.
        // The inner scope drops that step before problems with the child's place are reported.
        std::optional<LoadContext::PathGuard> gm;
        if (wrapped) gm.emplace(ctx_, "motion");
        child = Node(wrapped ? ch["motion"] : ch, mirror);
      }
      if (child < 0) {
        ok = false;
        continue;
      }
      Vec2 place(0.0f);
      if (computed) {
        if (wrapped && ch.contains(placeKey)) {
          ctx_.Error(std::string("\"") + placeKey + "\" is computed here (the blend has \"by\")");
          ok = false;
        }
        for (std::size_t d = 0; d < dims; ++d) {
          if (!by[d]) {
            ok = false;
            continue;
          }
          auto v = MeasureOf(child, *by[d]);
          if (!v) ok = false;
          // Dividing by the scale turns what the clip does into units of the parameter: a forward
          // speed of 1.5 with scale 6 is placed at 0.25. A negative scale reverses the order of
          // the children, which the later sorting takes care of.
          place[static_cast<int>(d)] = v ? *v / scale[d] : 0.0f;
        }
      } else if (!wrapped || !ch.contains(placeKey)) {
        ctx_.Error(std::string("give each child its \"") + placeKey + "\" ({\"motion\": ..., \"" + placeKey +
                   "\": ...}) or the blend a \"by\"");
        ok = false;
      } else {
        auto gp = ctx_.Push(placeKey);
        if (twoD) {
          const Json& v = ch[placeKey];
          // The old value of ok stands last in the chain, so the place is still read, and its
          // errors reported, after an earlier child has failed.
          ok =
              v.is_array() && v.size() == 2 && ReadFinite(v[0], place.x, ctx_) && ReadFinite(v[1], place.y, ctx_) && ok;
          if (!(v.is_array() && v.size() == 2)) ctx_.Error("expected [x, y]");
        } else {
          ok = ReadFinite(ch[placeKey], place.x, ctx_) && ok;
        }
      }
      placed.push_back({place, child});
    }
    if (!ok) return -1;
    // Nodes and leaves already added for the children stay in out_ on failure. The -1 travels up
    // to the root, and ReadMotion then drops the whole Motion.
    if (!(twoD ? Grid(n, placed) : Line(n, placed))) return -1;
    out_.nodes.push_back(std::move(n));
    return static_cast<int>(out_.nodes.size()) - 1;
  }

  // Sorts the children by threshold, whatever order the file lists them in, because Bracket needs
  // an increasing axis. The minimum gap of 1e-6 also keeps Bracket from dividing by zero between
  // two neighbours.
  bool Line(MotionNode& n, std::vector<std::pair<Vec2, int>>& placed) {
    std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first.x < b.first.x; });
    for (std::size_t i = 1; i < placed.size(); ++i)
      if (placed[i].first.x - placed[i - 1].first.x < 1e-6f) {
        ctx_.Error("two children share the threshold " + std::to_string(placed[i].first.x));
        return false;
      }
    for (const auto& [p, child] : placed) {
      n.gridX.push_back(p.x);
      n.children.push_back(child);
    }
    return true;
  }

  bool Grid(MotionNode& n, const std::vector<std::pair<Vec2, int>>& placed) {
    // Places within 2 % of the axis's span are one grid line (clips measured
    // along a curve come out a hair apart from straight ones).
    auto lines = [](std::vector<float> v) {
      // Until the last loop, out holds the sum of each group and count its size, so a value is
      // compared with the mean of the group so far. For 0, 1.49, 1.51 and 6 the tolerance is 0.12
      // and the lines come out at 0, 1.5 and 6. The floor of 1e-4 serves an axis whose values are
      // all nearly equal.
      std::sort(v.begin(), v.end());
      float tol = std::max(1e-4f, 0.02f * (v.back() - v.front()));
      std::vector<float> out;
      std::vector<int> count;
      for (float x : v) {
        if (!out.empty() && x - out.back() / static_cast<float>(count.back()) <= tol) {
          out.back() += x;
          ++count.back();
        } else {
          out.push_back(x);
          count.push_back(1);
        }
      }
      for (std::size_t i = 0; i < out.size(); ++i) out[i] /= static_cast<float>(count[i]);
      return out;
    };
    std::vector<float> xs, ys;
    for (const auto& [p, c] : placed) {
      xs.push_back(p.x);
      ys.push_back(p.y);
    }
    n.gridX = lines(xs);
    n.gridY = lines(ys);
    n.gridChild.assign(n.gridX.size() * n.gridY.size(), -1);
    // Grid lines are means, so a child's own coordinate may equal none of them, and the nearest
    // line is taken instead.
    auto find = [](const std::vector<float>& axis, float v) {
      std::size_t best = 0;
      for (std::size_t i = 1; i < axis.size(); ++i)
        if (std::fabs(axis[i] - v) < std::fabs(axis[best] - v)) best = i;
      return best;
    };
    for (const auto& [p, child] : placed) {
      std::size_t cell = find(n.gridX, p.x) + find(n.gridY, p.y) * n.gridX.size();
      // A cell holds -1 until a child claims it. Two children whose places differ slightly can
      // still meet in one cell, as both coordinates may have merged into the same lines.
      if (n.gridChild[cell] >= 0) {
        ctx_.Error("two children share the position [" + std::to_string(p.x) + ", " + std::to_string(p.y) + "]");
        return false;
      }
      n.gridChild[cell] = child;
      // Grids fill this list as well, because Collect and its measures walk it, while Spread reads
      // gridChild.
      n.children.push_back(child);
    }
    // Children at (0, 0), (1, 0) and (0, 1) span a 2 x 2 grid and leave (1, 1) empty. Refusing
    // that here matters because Spread uses the cell's value as a node index without checking it.
    if (std::find(n.gridChild.begin(), n.gridChild.end(), -1) != n.gridChild.end()) {
      ctx_.Error("the children of a 2D blend fill a grid: one at every pair of the x and y they use (" +
                 std::to_string(n.gridX.size()) + " x " + std::to_string(n.gridY.size()) + " places, " +
                 std::to_string(placed.size()) + " children)");
      return false;
    }
    return true;
  }

  const AnimatorController& c_;
  std::shared_ptr<Skeleton>& skeleton_;
  Motion& out_;
  LoadContext& ctx_;
};

// Renumbers the nodes so that the root comes first (children are made
// before their parents, so the root is the last).
void RootFirst(Motion& m) {
  const int n = static_cast<int>(m.nodes.size());
  if (n < 2) return;
  // With four nodes, 3 becomes 0, and 0, 1 and 2 become 1, 2 and 3. Node indices in both child
  // lists have to go through this map, while a leaf index points into another vector and stays as
  // it is. Motion::Weights relies on the result, since it starts at node 0.
  auto map = [n](int i) { return i == n - 1 ? 0 : i + 1; };
  std::vector<MotionNode> nodes(m.nodes.size());
  for (int i = 0; i < n; ++i) {
    MotionNode node = std::move(m.nodes[static_cast<std::size_t>(i)]);
    for (int& ch : node.children) ch = map(ch);
    for (int& ch : node.gridChild) ch = map(ch);
    nodes[static_cast<std::size_t>(map(i))] = std::move(node);
  }
  m.nodes = std::move(nodes);
}

}  // namespace

// Reads into a local Motion and moves it out only once a root exists, so a failure leaves the
// previous content of out alone. The skeleton differs: a clip read before the failure may already
// have set it. Errors in the context can also come with a filled motion, as after an unknown blend
// parameter.
void ReadMotion(const AnimatorController& c, const Json& j, std::shared_ptr<Skeleton>& skeleton, Motion& out,
                LoadContext& ctx) {
  Motion m;
  Reader r(c, skeleton, m, ctx);
  if (r.Node(j, false) < 0) return;
  RootFirst(m);
  out = std::move(m);
}

}  // namespace engine
