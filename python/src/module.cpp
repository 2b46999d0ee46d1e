// The extension `football._football`: the environments' core as Python sees
// it. The pure-Python package (football/) wraps it in the Gymnasium shape;
// here are the conversions between NumPy arrays and the core, the checks of
// what Python hands in, and the GIL released while engines run.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "action_pad.h"
#include "env_config.h"
#include "match_env.h"
#include "observation.h"
#include "vector_env.h"

namespace py = pybind11;

namespace agentenv {
namespace {

using Shape = std::vector<py::ssize_t>;

// Any value but Team_B reads as "Team_A", CampTeam::None too, so a caller that can meet None must
// test for it first, as EventsToPython does.
const char* SideName(football::CampTeam t) { return t == football::CampTeam::Team_B ? "Team_B" : "Team_A"; }

// A shape as the error messages write it.
std::string ShapeText(const Shape& shape) {
  // Follows Python's way of writing tuples: {4, 2} gives "(4, 2)", {5} gives "(5,)" with the
  // trailing comma, and an empty shape gives "()".
  std::string s = "(";
  for (std::size_t i = 0; i < shape.size(); ++i) s += (i ? ", " : "") + std::to_string(shape[i]);
  return s + (shape.size() == 1 ? ",)" : ")");
}

// Puts an axis of n in front: Lead(8, {2}) is {8, 2}. The shape comes in by value, so the caller's
// own stays as it was.
Shape Lead(py::ssize_t n, Shape shape) {
  shape.insert(shape.begin(), n);
  return shape;
}

// Number of elements in the shape. An empty shape counts 1, since a scalar holds one value;
// ReadActions and PackNamed rely on that for their () cases.
std::size_t Count(const Shape& shape) {
  std::size_t n = 1;
  for (auto s : shape) n *= static_cast<std::size_t>(s);
  return n;
}

// ---- what one environment's arrays look like ---------------------------------------------

// The shape an action must have: () for one discrete action, (k,) for
// several; a raw action adds the axis of its kRawSize values.
Shape ActionShape(const MatchEnv& e) {
  // One discrete action gives {}, two give {2}; raw, these become {kRawSize} and {2, kRawSize}.
  // With Control::all or several agents the first axis stays even when actionCount() is 1, so
  // callers can index it without a special case.
  Shape shape;
  if (e.actionCount() > 1 || e.agents().size() > 1 || e.config().control == Control::all)
    shape.push_back(e.actionCount());
  if (e.config().action == ActionKind::raw) shape.push_back(kRawSize);
  return shape;
}

// One environment's array observation (not "dict"): shape and bytes.
Shape ObservationShape(const EnvConfig& c, int agents) {
  // A single agent gets no axis of its own: the vector is {254} for one agent and {2, 254} for
  // two. For dict the shape means nothing, and callers take their PackNamed branch instead of
  // allocating from it.
  Shape shape;
  switch (c.observation) {
    case ObservationKind::vector: shape = {kVectorSize}; break;
    case ObservationKind::minimap: shape = {kMinimapHeight, kMinimapWidth, kMinimapPlanes}; break;
    case ObservationKind::pixels: shape = {c.pixelHeight, c.pixelWidth, 3}; break;
    case ObservationKind::dict: break;
  }
  return agents > 1 ? Lead(agents, shape) : shape;
}

// Must agree with the pointer types WriteObservation casts to: floats for the vector, bytes for
// the minimap and the pixels. The answer for dict is not used to make an array.
py::dtype ObservationType(const EnvConfig& c) {
  return c.observation == ObservationKind::vector ? py::dtype::of<float>() : py::dtype::of<std::uint8_t>();
}

// Writes the observation into `out` (ObservationShape's bytes); no Python here.
void WriteObservation(MatchEnv& e, void* out) {
  // Agents lie one after another, so agent a starts a whole observation further on: agent 1's
  // vector begins at float 254. The offsets count floats in the vector case and bytes in the
  // others, as the cast comes before the addition.
  const int n = static_cast<int>(e.agents().size());
  switch (e.config().observation) {
    case ObservationKind::vector:
      for (int a = 0; a < n; ++a) e.WriteVector(a, static_cast<float*>(out) + a * kVectorSize);
      break;
    case ObservationKind::minimap:
      for (int a = 0; a < n; ++a) e.WriteMinimap(a, static_cast<std::uint8_t*>(out) + a * kMinimapSize);
      break;
    case ObservationKind::pixels: {
      // Both agents see the one camera.
      const std::size_t size = static_cast<std::size_t>(e.config().pixelWidth) * e.config().pixelHeight * 3;
      auto* bytes = static_cast<std::uint8_t*>(out);
      e.WritePixels(bytes);
      for (int a = 1; a < n; ++a) std::memcpy(bytes + a * size, bytes, size);
      break;
    }
    case ObservationKind::dict: break;
  }
}

// The "dict" observation from `views` (count agents' each, `lead` before the
// agents' axis, e.g. the environments'): one array per name.
py::dict PackNamed(const std::vector<NamedObservation>& views, int agents, Shape lead) {
  // The views must lie in row-major order of `lead` with the agents' axis last: with 4
  // environments of 2 agents, view 5 is environment 2's second agent. views.size() has to equal
  // the product of these axes, because the copy below fills exactly that much of the array.
  if (agents > 1) lead.push_back(agents);
  py::dict d;
  // `get` returns a pointer to the field's first value inside the view, and `zero` serves for its
  // type alone, which picks the array's dtype. The field must be contiguous and hold at least
  // Count(shape) values of that type.
  auto put = [&](const char* name, Shape shape, auto get, auto zero) {
    using T = decltype(zero);
    Shape full = lead;
    full.insert(full.end(), shape.begin(), shape.end());
    py::array_t<T> out(full);
    const std::size_t each = Count(shape);
    // For "team_position" `each` is 11 * 2 = 22, so view v fills the elements from 22 * v on.
    for (std::size_t v = 0; v < views.size(); ++v)
      std::memcpy(out.mutable_data() + v * each, get(views[v]), each * sizeof(T));
    d[name] = std::move(out);
  };
  const float f = 0.0f;
  // The int fields of NamedObservation are copied byte for byte into int32 arrays, so the two
  // types must have the same size.
  const std::int32_t i = 0;
  put(
      "ball_position", {3}, [](const NamedObservation& v) { return v.ballPosition; }, f);
  put(
      "ball_velocity", {3}, [](const NamedObservation& v) { return v.ballVelocity; }, f);
  put(
      "ball_owner_team", {}, [](const NamedObservation& v) { return &v.ballOwnerTeam; }, i);
  put(
      "ball_owner_player", {}, [](const NamedObservation& v) { return &v.ballOwnerPlayer; }, i);
  put(
      "score", {2}, [](const NamedObservation& v) { return v.score; }, i);
  put(
      "time_left", {}, [](const NamedObservation& v) { return &v.timeLeft; }, f);
  const char* prefixes[2] = {"team_", "opponents_"};
  // t follows NamedObservation::team: 0 is the agent's own team, 1 the opponents, whichever of
  // Team_A and Team_B that is.
  for (int t = 0; t < 2; ++t) {
    const std::string p = prefixes[t];
    // The joined name is a temporary that lives until the end of the whole call, long enough for
    // put to use it as the key.
    put((p + "present").c_str(), {kSlots}, [t](const NamedObservation& v) { return v.team[t].present; }, f);
    put((p + "position").c_str(), {kSlots, 2}, [t](const NamedObservation& v) { return &v.team[t].position[0][0]; }, f);
    put((p + "facing").c_str(), {kSlots, 2}, [t](const NamedObservation& v) { return &v.team[t].facing[0][0]; }, f);
    put((p + "velocity").c_str(), {kSlots, 2}, [t](const NamedObservation& v) { return &v.team[t].velocity[0][0]; }, f);
    put((p + "stamina").c_str(), {kSlots}, [t](const NamedObservation& v) { return v.team[t].stamina; }, f);
    put((p + "able").c_str(), {kSlots}, [t](const NamedObservation& v) { return v.team[t].able; }, f);
    put((p + "selected").c_str(), {}, [t](const NamedObservation& v) { return &v.team[t].selected; }, i);
  }
  return d;
}

// `out` needs room for as many entries as the environment has agents. It touches no Python
// objects, so it may run with the GIL released.
void WriteNamedAll(MatchEnv& e, NamedObservation* out) {
  for (int a = 0; a < static_cast<int>(e.agents().size()); ++a) e.WriteNamed(a, out[a]);
}

py::list EventsToPython(const std::vector<StepEvent>& events) {
  py::list out;
  for (const StepEvent& e : events) {
    py::dict d;
    d["type"] = KindName(e.kind);
    // None is tested first because SideName would call it "Team_A". Both branches are wrapped in
    // py::object to give the conditional one common type.
    d["team"] = e.team == football::CampTeam::None ? py::object(py::none()) : py::object(py::str(SideName(e.team)));
    d["player"] = e.player.empty() ? py::object(py::none()) : py::object(py::str(e.player));
    d["game_seconds"] = e.gameSeconds;
    d["at"] = py::make_tuple(e.at.x, e.at.z);
    // Other kinds of event have no "own_goal" key at all, so readers must look at "type" before
    // asking for it.
    if (e.kind == StepEvent::Kind::goal) d["own_goal"] = e.ownGoal;
    out.append(std::move(d));
  }
  return out;
}

// Reads `count` actions of `shape` (the actions of one environment, or of
// several after a leading axis) from what Python handed in, or throws a
// ValueError saying what they must be.
void ReadActions(const py::handle& action, const Shape& shape, bool isRaw, std::vector<std::int64_t>& discrete,
                 std::vector<float>& raw) {
  // Fills just one of the two vectors, `raw` for raw actions and `discrete` otherwise; the Step
  // methods tell from the empty one which pointer to pass as null. Bools skip the int shortcut
  // although Python counts them as ints, and the dtype check below then refuses them.
  const std::size_t count = Count(shape);
  // The common case first: one discrete action as a Python int.
  if (!isRaw && shape.empty() && PyLong_Check(action.ptr()) && !PyBool_Check(action.ptr())) {
    const long long v = PyLong_AsLongLong(action.ptr());
    // -1 is both a legal value and the error mark of PyLong_AsLongLong, so only a pending Python
    // error tells them apart. That error is cleared before throwing, so the ValueError made from
    // the C++ exception is the one Python sees.
    if (v == -1 && PyErr_Occurred()) {
      PyErr_Clear();
      throw std::invalid_argument("action: too large; a discrete action is 0 to " + std::to_string(kActionCount - 1));
    }
    discrete.assign(1, v);
    return;
  }
  // ensure() gives an empty handle instead of throwing when the object can't become an array,
  // which lets the message below name the expected shape.
  py::array a = py::array::ensure(action);
  if (!a)
    throw std::invalid_argument("action: expected " + std::string(isRaw ? "an array" : "an integer or array") +
                                " of shape " + ShapeText(shape));
  // Nothing is broadcast: where (4,) is expected, (4, 1) and () are refused. The count of axes is
  // compared first, so std::equal doesn't read past the end of a.shape().
  if (a.ndim() != static_cast<py::ssize_t>(shape.size()) || !std::equal(shape.begin(), shape.end(), a.shape()))
    throw std::invalid_argument("action: wrong shape " + ShapeText(Shape(a.shape(), a.shape() + a.ndim())) +
                                "; expected " + ShapeText(shape));
  // The kind is checked before the casts below because forcecast converts without complaint: a
  // discrete 1.5 would quietly become 1.
  const char kind = a.dtype().kind();
  if (isRaw) {
    if (kind != 'f' && kind != 'i' && kind != 'u')
      throw std::invalid_argument("action: a raw action is numbers (floats), not dtype " +
                                  std::string(py::str(a.dtype())));
    // c_style makes a contiguous copy where needed, so reading `count` values in a row is right
    // for slices, transposed arrays and float64 input as well.
    auto f = py::array_t<float, py::array::c_style | py::array::forcecast>::ensure(a);
    raw.assign(f.data(), f.data() + count);
    return;
  }
  if (kind != 'i' && kind != 'u')
    throw std::invalid_argument("action: discrete actions are integers, not dtype " + std::string(py::str(a.dtype())));
  auto i = py::array_t<std::int64_t, py::array::c_style | py::array::forcecast>::ensure(a);
  discrete.assign(i.data(), i.data() + count);
}

// A lone agent gets a plain float, otherwise an array of two. Given no base object, py::array_t
// copies the numbers, so the result outlives `r`.
py::object Reward(const StepResult& r, int agents) {
  if (agents == 1) return py::float_(r.reward[0]);
  return py::array_t<float>({2}, r.reward);
}

// ---- one environment --------------------------------------------------------------------

class Core {
 public:
  explicit Core(const EnvConfig& config) : env_(std::make_unique<MatchEnv>(config)), config_(config) {}

  const EnvConfig& config() const { return config_; }
  int agents() const { return static_cast<int>(env().agents().size()); }
  std::vector<std::string> agentSides() const {
    std::vector<std::string> out;
    for (auto s : env().agents()) out.emplace_back(SideName(s));
    return out;
  }
  Shape actionShape() const { return ActionShape(env()); }

  // The observation is made after the start, so it shows the new episode. No info comes with it;
  // callers ask Info for that.
  py::object Reset(std::uint64_t seed) {
    Start(seed);
    return Observation();
  }
  // A new episode, without making its observation.
  void Start(std::uint64_t seed) {
    // env() comes first, so a closed environment is reported before any work. The guard takes the
    // GIL back at the end of the scope, also when Reset throws, and pybind11 needs it to turn the
    // exception into a Python one.
    MatchEnv& e = env();
    py::gil_scoped_release unlocked;
    e.Reset(seed);
  }

  py::tuple Step(const py::handle& action) {
    // Fetched before the action is read, so a closed environment says that it is closed rather
    // than complaining about the action.
    MatchEnv& e = env();
    std::vector<std::int64_t> discrete;
    std::vector<float> raw;
    // Copies the action into C++ vectors while the GIL is held. The engine then runs without
    // touching NumPy memory that another Python thread could change or free.
    ReadActions(action, actionShape(), config().action == ActionKind::raw, discrete, raw);
    StepResult r;
    {
      // The block ends before the return line because Observation, Reward and Info build Python
      // objects and need the GIL.
      py::gil_scoped_release unlocked;
      r = e.Step(raw.empty() ? discrete.data() : nullptr, raw.empty() ? nullptr : raw.data());
    }
    // C++ leaves open the order in which these arguments are evaluated, so Observation and Info
    // must not depend on one another's effects.
    return py::make_tuple(Observation(), Reward(r, agents()), r.terminated, r.truncated, Info());
  }

  py::dict Info() {
    MatchEnv& e = env();
    py::dict info;
    const auto score = e.score();
    info["score"] = py::make_tuple(score[0], score[1]);
    info["game_seconds"] = e.gameSeconds();
    info["frames"] = e.frames();
    if (e.anyComputer()) {
      const std::vector<int> labels = e.computerActions();
      // Mirrors the shape of the action: a plain int where a plain int is accepted, else an array
      // of the labels. A raw action's shape is not empty, so it gets the array too, with one label
      // per entry rather than kRawSize values.
      if (actionShape().empty())
        info["computer_action"] = labels[0];
      else
        info["computer_action"] =
            py::array_t<std::int64_t>(py::cast(std::vector<std::int64_t>(labels.begin(), labels.end())));
    }
    info["events"] = EventsToPython(e.TakeEvents());
    // The key is left out while there is no outcome, unlike VectorCore::Step, whose list keeps an
    // entry for each environment.
    const std::string outcome = e.outcome();
    if (!outcome.empty()) info["outcome"] = outcome;
    return info;
  }

  py::object Observation() {
    MatchEnv& e = env();
    if (config().observation == ObservationKind::dict) {
      // One view per agent, which is the room WriteNamedAll needs. This branch keeps the GIL
      // throughout.
      std::vector<NamedObservation> views(static_cast<std::size_t>(agents()));
      WriteNamedAll(e, views.data());
      return PackNamed(views, agents(), {});
    }
    // A new array for each call, so an observation the caller kept isn't overwritten by the next
    // one. The pointer is taken before the GIL goes, as mutable_data() works on the Python object.
    py::array out(ObservationType(config()), ObservationShape(config(), agents()));
    void* bytes = out.mutable_data();
    {
      py::gil_scoped_release unlocked;
      WriteObservation(e, bytes);
    }
    return out;
  }

  // Frees the engine; the object answers nothing more.
  void Close() {
    // Destroying the engine here lets other Python threads run meanwhile; left to the object's
    // deallocation, it would happen with the GIL held. A second Close finds a null pointer and
    // does nothing.
    py::gil_scoped_release unlocked;
    env_.reset();
  }
  bool closed() const { return !env_; }

  // The match camera's picture with the HUD, whatever the observation.
  py::array_t<std::uint8_t> Render() {
    MatchEnv& e = env();
    // One picture of (height, width, 3) with no agents' axis, even when there are two agents.
    py::array_t<std::uint8_t> out(Shape{config().pixelHeight, config().pixelWidth, 3});
    std::uint8_t* bytes = out.mutable_data();
    {
      py::gil_scoped_release unlocked;
      e.WritePixels(bytes);
    }
    return out;
  }

  std::string PositionHash() const { return env().PositionHash(); }
  std::vector<std::string> controlledPlayers() const { return env().controlledPlayers(); }

 private:
  // The one way to the engine for the other methods, so that use after Close raises (a
  // RuntimeError in Python) instead of following a null pointer. closed() and config() go round it
  // and still answer.
  MatchEnv& env() const {
    if (!env_) throw std::logic_error("the environment is closed");
    return *env_;
  }

  std::unique_ptr<MatchEnv> env_;
  EnvConfig config_;
};

// ---- n environments on a pool of threads -----------------------------------------------------

class VectorCore {
 public:
  VectorCore(const EnvConfig& config, int n, int threads)
      : config_(config), envs_(std::make_unique<VectorEnv>(config, n, threads)) {}

  int size() const { return vec().size(); }
  int threads() const { return vec().threads(); }
  // Environment 0 speaks for the rest, here and in the two methods below, since the pool is built
  // from a single config. It needs at least one environment.
  int agents() const { return static_cast<int>(vec().env(0).agents().size()); }
  Shape singleActionShape() const { return ActionShape(vec().env(0)); }
  std::vector<std::string> controlledPlayers() const { return vec().env(0).controlledPlayers(); }

  py::object Reset(const std::vector<std::uint64_t>& seeds) {
    Start(seeds);
    return Observations();
  }
  // New episodes, without making their observations.
  void Start(const std::vector<std::uint64_t>& seeds) {
    VectorEnv& v = vec();
    // Checked before anything is reset: 3 seeds for 4 environments raise and leave the running
    // episodes as they were.
    if (static_cast<int>(seeds.size()) != v.size())
      throw std::invalid_argument("seed: " + std::to_string(seeds.size()) + " seeds for " + std::to_string(v.size()) +
                                  " environments; one for each");
    py::gil_scoped_release unlocked;
    v.Reset(seeds);
  }

  py::tuple Step(const py::handle& action) {
    VectorEnv& v = vec();
    const int n = v.size();
    std::vector<std::int64_t> discrete;
    std::vector<float> raw;
    // The leading axis is required even for one environment: with n = 1 and a single discrete
    // action the shape is (1,), so a bare int is refused here although Core takes it.
    ReadActions(action, Lead(n, singleActionShape()), config_.action == ActionKind::raw, discrete, raw);

    const bool named = config_.observation == ObservationKind::dict;
    const Shape each = ObservationShape(config_, agents());
    py::array obs, last;
    std::vector<NamedObservation> views, finals;
    std::uint8_t* obsBytes = nullptr;
    std::uint8_t* lastBytes = nullptr;
    // Bytes from one environment's observation to the next, over its agents: a vector for one
    // agent is 254 * 4 = 1016, for two agents 2032.
    const std::size_t stride = named ? 0 : Count(each) * static_cast<std::size_t>(ObservationType(config_).itemsize());
    if (named) {
      views.resize(static_cast<std::size_t>(n * agents()));
      // resize() zeroes the new entries, so a final view that isn't written reads as zeros, as in
      // the array branch.
      finals.resize(views.size());
    } else {
      obs = py::array(ObservationType(config_), Lead(n, each));
      last = py::array(ObservationType(config_), Lead(n, each));
      obsBytes = static_cast<std::uint8_t*>(obs.mutable_data());
      lastBytes = static_cast<std::uint8_t*>(last.mutable_data());
      // New NumPy memory is not initialised. Rows that writeFinal isn't called for must be zeros
      // rather than leftover bytes; "_final_observation" tells which rows count.
      std::memset(lastBytes, 0, stride * static_cast<std::size_t>(n));
    }
    std::vector<VectorEnv::Outcome> out;
    {
      py::gil_scoped_release unlocked;
      const int a = agents();
      // Both callbacks run without the GIL and so must not touch Python. Environment i writes to
      // its own slice and no other, with a = 2 environment 3 fills views 6 and 7, so calls for
      // different environments need no lock.
      auto write = [&](int i, MatchEnv& e) {
        if (named)
          WriteNamedAll(e, views.data() + i * a);
        else
          WriteObservation(e, obsBytes + i * stride);
      };
      auto writeFinal = [&](int i, MatchEnv& e) {
        if (named)
          WriteNamedAll(e, finals.data() + i * a);
        else
          WriteObservation(e, lastBytes + i * stride);
      };
      v.Step(discrete.empty() ? nullptr : discrete.data(), raw.empty() ? nullptr : raw.data(), out, write, writeFinal);
    }
    py::array_t<bool> terminated(n), truncated(n), ended(n);
    // (n,) for one agent, (n, 2) for two, in step with Reward. The loop below writes at i *
    // agents() + k, so environment 3's second agent lands at 7.
    py::array_t<float> rewards(agents() == 1 ? Shape{n} : Shape{n, 2});
    py::array_t<std::int32_t> score(Shape{n, 2});
    py::array_t<double> seconds(n);
    py::array_t<std::int64_t> frames(n);
    py::array_t<std::uint64_t> seeds(n);
    py::list events, outcomes;
    // The width is taken from the first outcome and used for the others, which must therefore have
    // at least as many labels.
    const py::ssize_t perEnv = static_cast<py::ssize_t>(out.empty() ? 0 : out[0].computerActions.size());
    py::array_t<std::int64_t> computer(Shape{n, perEnv});
    for (int i = 0; i < n; ++i) {
      const VectorEnv::Outcome& o = out[static_cast<std::size_t>(i)];
      terminated.mutable_data()[i] = o.result.terminated;
      truncated.mutable_data()[i] = o.result.truncated;
      ended.mutable_data()[i] = o.reset;
      for (int k = 0; k < agents(); ++k) rewards.mutable_data()[i * agents() + k] = o.result.reward[k];
      score.mutable_data()[2 * i] = o.score[0];
      score.mutable_data()[2 * i + 1] = o.score[1];
      seconds.mutable_data()[i] = o.gameSeconds;
      frames.mutable_data()[i] = o.frames;
      seeds.mutable_data()[i] = o.seed;
      events.append(EventsToPython(o.events));
      for (py::ssize_t k = 0; k < perEnv; ++k)
        computer.mutable_data()[i * perEnv + k] = o.computerActions[static_cast<std::size_t>(k)];
      // Appended even when it is empty, so the list's index stays the environment's number.
      outcomes.append(o.outcome);
    }
    py::dict info;
    // Of the episode each environment played in this step (the one that
    // ended, for those that started another).
    info["score"] = score;
    info["game_seconds"] = seconds;
    info["frames"] = frames;
    info["events"] = events;
    info["outcome"] = outcomes;
    info["seed"] = seeds;
    // Raw actions get no such key here, while Core::Info goes by anyComputer() instead.
    if (config_.action == ActionKind::discrete) {
      // One environment's single action reads as one number.
      info["computer_action"] = singleActionShape().empty() ? computer.attr("reshape")(n) : py::object(computer);
    }
    // The lead is just {n}; PackNamed adds the agents' axis behind it, so positions of two agents
    // come out as (n, 2, 11, 2).
    info["final_observation"] = named ? py::object(PackNamed(finals, agents(), {n})) : py::object(last);
    info["_final_observation"] = ended;
    py::object observations = named ? py::object(PackNamed(views, agents(), {n})) : py::object(obs);
    return py::make_tuple(observations, rewards, terminated, truncated, info);
  }

  void Close() {
    py::gil_scoped_release unlocked;
    envs_.reset();
  }
  bool closed() const { return !envs_; }
  std::string PositionHash(int i) const { return vec().env(i).PositionHash(); }
  // Asks the environments at the time of the call, where Step's "seed" comes from the outcome
  // recorded for that step.
  std::vector<std::uint64_t> seeds() const {
    std::vector<std::uint64_t> out;
    for (int i = 0; i < vec().size(); ++i) out.push_back(vec().seed(i));
    return out;
  }

 private:
  // Lays the arrays out as Step does, so a reset's observation and a step's have the same shape
  // and dtype.
  py::object Observations() {
    VectorEnv& v = vec();
    const int n = v.size();
    if (config_.observation == ObservationKind::dict) {
      std::vector<NamedObservation> views(static_cast<std::size_t>(n * agents()));
      const int a = agents();
      {
        py::gil_scoped_release unlocked;
        // The lambda refers to locals of this function, so ForEach has to finish its calls before
        // it returns, and PackNamed below reads what they wrote.
        v.ForEach([&](int i, MatchEnv& e) { WriteNamedAll(e, views.data() + i * a); });
      }
      return PackNamed(views, agents(), {n});
    }
    const Shape each = ObservationShape(config_, agents());
    py::array obs(ObservationType(config_), Lead(n, each));
    auto* bytes = static_cast<std::uint8_t*>(obs.mutable_data());
    const std::size_t stride = Count(each) * static_cast<std::size_t>(ObservationType(config_).itemsize());
    {
      py::gil_scoped_release unlocked;
      v.ForEach([&](int i, MatchEnv& e) { WriteObservation(e, bytes + i * stride); });
    }
    return obs;
  }

  VectorEnv& vec() const {
    if (!envs_) throw std::logic_error("the environments are closed");
    return *envs_;
  }

  // A copy of its own, so Step and Observations can pick shapes and dtypes without asking an
  // environment.
  EnvConfig config_;
  std::unique_ptr<VectorEnv> envs_;
};

EnvConfig Configure(const std::string& scenario, const std::string& team, const std::string& control,
                    const std::string& action, const std::string& observation, const std::string& reward, int frameSkip,
                    const std::string& level, int pixelWidth, int pixelHeight, const std::string& assets) {
  return MakeConfig(scenario, team, control, action, observation, reward, frameSkip, level, pixelWidth, pixelHeight,
                    assets);
}

}  // namespace
}  // namespace agentenv

// The name here must match the built library's file name, as Python looks for an init function
// called after it. The constants are exported so that the Python side can take sizes from here
// instead of repeating them.
PYBIND11_MODULE(_football, m) {
  using namespace agentenv;
  m.doc() = "The core of the football environments (see the football package)";
  m.attr("VECTOR_SIZE") = kVectorSize;
  m.attr("RAW_SIZE") = kRawSize;
  m.attr("MINIMAP_SHAPE") = py::make_tuple(kMinimapHeight, kMinimapWidth, kMinimapPlanes);
  m.attr("SLOTS") = kSlots;
  m.attr("PLAYER_FLOATS") = kPlayerFloats;
  m.attr("HEADER_FLOATS") = kHeaderFloats;
  m.attr("MAX_FRAME_SKIP") = kMaxFrameSkip;
  m.attr("CHECKPOINTS") = kCheckpoints;
  py::list names;
  // A name's place in the tuple is the number of the discrete action it stands for.
  for (int a = 0; a < kActionCount; ++a) names.append(std::string(ActionName(a)));
  m.attr("ACTION_NAMES") = py::tuple(names);
  m.attr("COMPUTER") = static_cast<int>(kComputer);
  m.def("asset_root", &DefaultAssetRoot, "The game's data folder the package was built with");
  m.def(
      "scenarios", [](const std::string& assets) { return Scenarios(assets.empty() ? DefaultAssetRoot() : assets); },
      py::arg("assets") = "", "The full match, then the drills, by scene name");

  // Registered without a constructor or attributes: Python can get one from configure() and pass
  // it on, but not build or change it. It comes before the functions that use it so that their
  // generated signatures show the Python name.
  py::class_<EnvConfig>(m, "Config");
  m.def("configure", &Configure, py::arg("scenario"), py::arg("team"), py::arg("control"), py::arg("action"),
        py::arg("observation"), py::arg("reward"), py::arg("frame_skip"), py::arg("level"), py::arg("pixels_width"),
        py::arg("pixels_height"), py::arg("assets") = "", "Checks the arguments; a Config for Core or VectorCore");

  // C++ exceptions cross here as Python ones: std::invalid_argument becomes ValueError,
  // std::logic_error RuntimeError. Shapes are cast to a list and then to a tuple, the form NumPy
  // users expect.
  py::class_<Core>(m, "Core")
      .def(py::init<const EnvConfig&>(), py::arg("config"))
      .def("reset", &Core::Reset, py::arg("seed"))
      .def("start", &Core::Start, py::arg("seed"))
      .def("step", &Core::Step, py::arg("action"))
      .def("info", &Core::Info)
      .def("render", &Core::Render)
      .def("close", &Core::Close)
      .def("position_hash", &Core::PositionHash)
      .def_property_readonly("closed", &Core::closed)
      .def_property_readonly("agents", &Core::agentSides)
      .def_property_readonly("action_shape", [](const Core& c) { return py::tuple(py::cast(c.actionShape())); })
      .def_property_readonly("controlled_players", &Core::controlledPlayers);

  // Differs from Core in places a caller may trip over: `agents` is a count here but a list of
  // side names there, and there is no info or render.
  py::class_<VectorCore>(m, "VectorCore")
      .def(py::init<const EnvConfig&, int, int>(), py::arg("config"), py::arg("n"), py::arg("threads"))
      .def("reset", &VectorCore::Reset, py::arg("seeds"))
      .def("start", &VectorCore::Start, py::arg("seeds"))
      .def("step", &VectorCore::Step, py::arg("action"))
      .def("close", &VectorCore::Close)
      .def("position_hash", &VectorCore::PositionHash, py::arg("index"))
      .def_property_readonly("closed", &VectorCore::closed)
      .def_property_readonly("size", &VectorCore::size)
      .def_property_readonly("threads", &VectorCore::threads)
      .def_property_readonly("seeds", &VectorCore::seeds)
      .def_property_readonly("agents", &VectorCore::agents)
      .def_property_readonly("single_action_shape",
                             [](const VectorCore& c) { return py::tuple(py::cast(c.singleActionShape())); })
      .def_property_readonly("controlled_players", &VectorCore::controlledPlayers);
}
