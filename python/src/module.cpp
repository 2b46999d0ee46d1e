// The extension `football._football`: the environment's core as Python sees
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

namespace py = pybind11;

namespace agentenv {
namespace {

const char* SideName(football::CampTeam t) { return t == football::CampTeam::Team_B ? "Team_B" : "Team_A"; }

// The expected shape of an action, as the error messages write it.
std::string ShapeText(const std::vector<py::ssize_t>& shape) {
  std::string s = "(";
  for (std::size_t i = 0; i < shape.size(); ++i) s += (i ? ", " : "") + std::to_string(shape[i]);
  return s + (shape.size() == 1 ? ",)" : ")");
}

class Core {
 public:
  Core(const std::string& scenario, const std::string& team, const std::string& control, const std::string& action,
       const std::string& observation, const std::string& reward, int frameSkip, const std::string& level,
       int pixelWidth, int pixelHeight, const std::string& assets)
      : env_(std::make_unique<MatchEnv>(MakeConfig(scenario, team, control, action, observation, reward, frameSkip,
                                                   level, pixelWidth, pixelHeight, assets))),
        config_(env_->config()) {}

  const EnvConfig& config() const { return config_; }
  int agents() const { return static_cast<int>(env().agents().size()); }
  std::vector<std::string> agentSides() const {
    std::vector<std::string> out;
    for (auto s : env().agents()) out.emplace_back(SideName(s));
    return out;
  }

  // The shape an action must have: () for one discrete action, (k,) for
  // several; a raw action adds the axis of its kRawSize values.
  std::vector<py::ssize_t> actionShape() const {
    std::vector<py::ssize_t> shape;
    if (env().actionCount() > 1 || env().agents().size() > 1 || config().control == Control::all)
      shape.push_back(env().actionCount());
    if (config().action == ActionKind::raw) shape.push_back(kRawSize);
    return shape;
  }

  py::object Reset(std::uint64_t seed) {
    Start(seed);
    return Observation();
  }
  // A new episode, without making its observation.
  void Start(std::uint64_t seed) {
    py::gil_scoped_release unlocked;
    env().Reset(seed);
  }

  py::tuple Step(const py::handle& action) {
    std::vector<std::int64_t> discrete;
    std::vector<float> raw;
    ReadAction(action, discrete, raw);
    StepResult r;
    {
      py::gil_scoped_release unlocked;
      r = env().Step(raw.empty() ? discrete.data() : nullptr, raw.empty() ? nullptr : raw.data());
    }
    py::object reward;
    if (agents() == 1)
      reward = py::float_(r.reward[0]);
    else
      reward = py::array_t<float>({2}, r.reward);
    return py::make_tuple(Observation(), reward, r.terminated, r.truncated, Info());
  }

  py::dict Info() {
    py::dict info;
    const auto score = env().score();
    info["score"] = py::make_tuple(score[0], score[1]);
    info["game_seconds"] = env().gameSeconds();
    info["frames"] = env().frames();
    py::list events;
    for (const StepEvent& e : env().TakeEvents()) {
      py::dict d;
      d["type"] = KindName(e.kind);
      d["team"] = e.team == football::CampTeam::None ? py::object(py::none()) : py::object(py::str(SideName(e.team)));
      d["player"] = e.player.empty() ? py::object(py::none()) : py::object(py::str(e.player));
      d["game_seconds"] = e.gameSeconds;
      d["at"] = py::make_tuple(e.at.x, e.at.z);
      if (e.kind == StepEvent::Kind::goal) d["own_goal"] = e.ownGoal;
      events.append(std::move(d));
    }
    info["events"] = std::move(events);
    const std::string outcome = env().outcome();
    if (!outcome.empty()) info["outcome"] = outcome;
    return info;
  }

  py::object Observation() {
    const int n = agents();
    switch (config().observation) {
      case ObservationKind::vector: {
        py::array_t<float> out(n == 1 ? std::vector<py::ssize_t>{kVectorSize} : std::vector<py::ssize_t>{n, kVectorSize});
        for (int a = 0; a < n; ++a) env().WriteVector(a, out.mutable_data() + a * kVectorSize);
        return out;
      }
      case ObservationKind::minimap: {
        std::vector<py::ssize_t> shape{kMinimapHeight, kMinimapWidth, kMinimapPlanes};
        if (n > 1) shape.insert(shape.begin(), n);
        py::array_t<std::uint8_t> out(shape);
        for (int a = 0; a < n; ++a) env().WriteMinimap(a, out.mutable_data() + a * kMinimapSize);
        return out;
      }
      case ObservationKind::pixels: {
        const py::ssize_t h = config().pixelHeight, w = config().pixelWidth;
        std::vector<py::ssize_t> shape{h, w, 3};
        if (n > 1) shape.insert(shape.begin(), n);
        py::array_t<std::uint8_t> out(shape);
        {
          py::gil_scoped_release unlocked;
          env().WritePixels(out.mutable_data());
        }
        for (int a = 1; a < n; ++a) std::memcpy(out.mutable_data() + a * h * w * 3, out.data(), h * w * 3);
        return out;
      }
      case ObservationKind::dict: return Named();
    }
    return py::none();
  }

  // Frees the engine; the object answers nothing more.
  void Close() {
    py::gil_scoped_release unlocked;
    env_.reset();
  }
  bool closed() const { return !env_; }

  // The match camera's picture with the HUD, whatever the observation.
  py::array_t<std::uint8_t> Render() {
    py::array_t<std::uint8_t> out({static_cast<py::ssize_t>(config().pixelHeight),
                                   static_cast<py::ssize_t>(config().pixelWidth), py::ssize_t{3}});
    MatchEnv& e = env();
    {
      py::gil_scoped_release unlocked;
      e.WritePixels(out.mutable_data());
    }
    return out;
  }

  std::string PositionHash() const { return env().PositionHash(); }
  bool started() const { return env().started(); }
  bool ended() const { return env().ended(); }
  std::vector<std::string> controlledPlayers() const { return env().controlledPlayers(); }

 private:
  // The named observation: one array per name (a leading axis of 2 for two agents).
  py::dict Named() {
    const int n = agents();
    std::vector<NamedObservation> views(n);
    for (int a = 0; a < n; ++a) env().WriteNamed(a, views[a]);
    auto lead = [n](std::vector<py::ssize_t> shape) {
      if (n > 1) shape.insert(shape.begin(), n);
      return shape;
    };
    py::dict d;
    auto floats = [&](const char* name, std::vector<py::ssize_t> shape, auto get) {
      py::array_t<float> out(lead(shape));
      std::size_t each = 1;
      for (auto s : shape) each *= static_cast<std::size_t>(s);
      for (int a = 0; a < n; ++a) std::memcpy(out.mutable_data() + a * each, get(views[a]), each * sizeof(float));
      d[name] = std::move(out);
    };
    auto ints = [&](const char* name, std::vector<py::ssize_t> shape, auto get) {
      py::array_t<std::int32_t> out(lead(shape));
      std::size_t each = 1;
      for (auto s : shape) each *= static_cast<std::size_t>(s);
      for (int a = 0; a < n; ++a) std::memcpy(out.mutable_data() + a * each, get(views[a]), each * sizeof(std::int32_t));
      d[name] = std::move(out);
    };
    floats("ball_position", {3}, [](const NamedObservation& v) { return v.ballPosition; });
    floats("ball_velocity", {3}, [](const NamedObservation& v) { return v.ballVelocity; });
    ints("ball_owner_team", {}, [](const NamedObservation& v) { return &v.ballOwnerTeam; });
    ints("ball_owner_player", {}, [](const NamedObservation& v) { return &v.ballOwnerPlayer; });
    ints("score", {2}, [](const NamedObservation& v) { return v.score; });
    floats("time_left", {}, [](const NamedObservation& v) { return &v.timeLeft; });
    const char* prefixes[2] = {"team_", "opponents_"};
    for (int t = 0; t < 2; ++t) {
      const std::string p = prefixes[t];
      floats((p + "present").c_str(), {kSlots}, [t](const NamedObservation& v) { return v.team[t].present; });
      floats((p + "position").c_str(), {kSlots, 2}, [t](const NamedObservation& v) { return &v.team[t].position[0][0]; });
      floats((p + "facing").c_str(), {kSlots, 2}, [t](const NamedObservation& v) { return &v.team[t].facing[0][0]; });
      floats((p + "velocity").c_str(), {kSlots, 2}, [t](const NamedObservation& v) { return &v.team[t].velocity[0][0]; });
      floats((p + "stamina").c_str(), {kSlots}, [t](const NamedObservation& v) { return v.team[t].stamina; });
      floats((p + "able").c_str(), {kSlots}, [t](const NamedObservation& v) { return v.team[t].able; });
      ints((p + "selected").c_str(), {}, [t](const NamedObservation& v) { return &v.team[t].selected; });
    }
    return d;
  }

  // The action as the core takes it, or a ValueError saying what it must be.
  void ReadAction(const py::handle& action, std::vector<std::int64_t>& discrete, std::vector<float>& raw) const {
    const std::vector<py::ssize_t> shape = actionShape();
    const bool isRaw = config().action == ActionKind::raw;
    const std::size_t count = static_cast<std::size_t>(env().actionCount()) * (isRaw ? kRawSize : 1);
    // The common case first: one discrete action as a Python int.
    if (!isRaw && shape.empty() && PyLong_Check(action.ptr()) && !PyBool_Check(action.ptr())) {
      const long long v = PyLong_AsLongLong(action.ptr());
      if (v == -1 && PyErr_Occurred()) {
        PyErr_Clear();
        throw std::invalid_argument("action: too large; a discrete action is 0 to " + std::to_string(kActionCount - 1));
      }
      discrete.assign(1, v);
      env().CheckDiscrete(discrete.data());
      return;
    }
    py::array a = py::array::ensure(action);
    if (!a) throw std::invalid_argument("action: expected " + std::string(isRaw ? "an array" : "an integer or array") +
                                        " of shape " + ShapeText(shape));
    const char kind = a.dtype().kind();
    if (a.ndim() != static_cast<py::ssize_t>(shape.size()) ||
        !std::equal(shape.begin(), shape.end(), a.shape()))
      throw std::invalid_argument("action: wrong shape " + ShapeText({a.shape(), a.shape() + a.ndim()}) +
                                  "; expected " + ShapeText(shape));
    if (isRaw) {
      if (kind != 'f' && kind != 'i' && kind != 'u')
        throw std::invalid_argument("action: a raw action is numbers (floats), not dtype " +
                                    std::string(py::str(a.dtype())));
      auto f = py::array_t<float, py::array::c_style | py::array::forcecast>::ensure(a);
      raw.assign(f.data(), f.data() + count);
      env().CheckRaw(raw.data());
      return;
    }
    if (kind != 'i' && kind != 'u')
      throw std::invalid_argument("action: discrete actions are integers, not dtype " + std::string(py::str(a.dtype())));
    auto i = py::array_t<std::int64_t, py::array::c_style | py::array::forcecast>::ensure(a);
    discrete.assign(i.data(), i.data() + count);
    env().CheckDiscrete(discrete.data());
  }

  MatchEnv& env() const {
    if (!env_) throw std::logic_error("the environment is closed");
    return *env_;
  }

  std::unique_ptr<MatchEnv> env_;
  EnvConfig config_;
};

}  // namespace
}  // namespace agentenv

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
  for (int a = 0; a < kActionCount; ++a) names.append(std::string(ActionName(a)));
  m.attr("ACTION_NAMES") = py::tuple(names);
  m.attr("COMPUTER") = static_cast<int>(kComputer);
  m.def("asset_root", &DefaultAssetRoot, "The game's data folder the package was built with");
  m.def("scenarios", [](const std::string& assets) { return Scenarios(assets.empty() ? DefaultAssetRoot() : assets); },
        py::arg("assets") = "", "The full match, then the drills, by scene name");

  py::class_<Core>(m, "Core")
      .def(py::init<const std::string&, const std::string&, const std::string&, const std::string&,
                    const std::string&, const std::string&, int, const std::string&, int, int, const std::string&>(),
           py::arg("scenario"), py::arg("team"), py::arg("control"), py::arg("action"), py::arg("observation"),
           py::arg("reward"), py::arg("frame_skip"), py::arg("level"), py::arg("pixels_width"),
           py::arg("pixels_height"), py::arg("assets") = "")
      .def("reset", &Core::Reset, py::arg("seed"))
      .def("start", &Core::Start, py::arg("seed"))
      .def("step", &Core::Step, py::arg("action"))
      .def("info", &Core::Info)
      .def("position_hash", &Core::PositionHash)
      .def("render", &Core::Render)
      .def("close", &Core::Close)
      .def_property_readonly("closed", &Core::closed)
      .def_property_readonly("agents", &Core::agentSides)
      .def_property_readonly("action_shape", [](const Core& c) { return py::tuple(py::cast(c.actionShape())); })
      .def_property_readonly("controlled_players", &Core::controlledPlayers)
      .def_property_readonly("started", &Core::started)
      .def_property_readonly("ended", &Core::ended);
}
