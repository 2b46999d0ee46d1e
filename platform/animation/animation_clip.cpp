/*
 * Turns a clip's JSON into bone tracks, a root curve and events, then answers what the body does
 * at a time or over a span of play. The field readers run first and keep "bones" and "root" as raw
 * JSON; AfterLoad builds them afterwards, because they lean on the skeleton and the shared key
 * times. In play, Sample feeds weighted bone keys to an accumulator, while RootMotion cuts a
 * stretch of play at the loop ends and joins the pieces with Compose. Both find their keys through
 * Locate, which relies on the strictly increasing times that CheckTimes enforces.
 */
#include "platform/animation/animation_clip.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/json_fields.h"
#include "platform/assets/reflect.h"

namespace engine {

namespace {

// Plays of a loop past which a single span stops counting (a step far longer
// than its clip would otherwise spin).
constexpr int kMaxPlaysPerSpan = 64;

// The key segment around t: keys[i] <= t < keys[i + 1], and the share of the way.
void Locate(const std::vector<float>& times, float t, std::size_t& i, float& f) {
  // With fewer than two keys there is no segment and i + 1 must not be read, so callers deal with
  // a lone key themselves. A time at or before the first key holds that key.
  if (times.size() < 2 || t <= times.front()) {
    i = 0;
    f = 0.0f;
    return;
  }
  if (t >= times.back()) {
    // The last segment with a full share yields the last key while i + 1 stays inside the list.
    i = times.size() - 2;
    f = 1.0f;
    return;
  }
  // Keys evenly spread from 0 to 1 (what a generator writes): no search.
  const std::size_t n = times.size();
  const float step = 1.0f / static_cast<float>(n - 1);
  // Just the first, second and last key are compared, so those between may still be uneven; the
  // bracket test below catches that and falls through to the search. With keys 0, 0.25, 0.5, 0.75,
  // 1 and t = 0.6, 0.6 * 4 = 2.4 gives i = 2 and f = 0.1 / 0.25 = 0.4.
  if (times.front() == 0.0f && std::fabs(times[1] - step) < 1e-6f && times.back() == 1.0f) {
    i = std::min(static_cast<std::size_t>(t * static_cast<float>(n - 1)), n - 2);
    if (times[i] <= t && t <= times[i + 1]) {
      f = (t - times[i]) / (times[i + 1] - times[i]);
      return;
    }
  }
  // Here t lies strictly between the first and last key, so the first key above t is neither begin
  // nor end and both i and i + 1 are valid.
  auto it = std::upper_bound(times.begin(), times.end(), t);
  i = static_cast<std::size_t>(it - times.begin()) - 1;
  f = (t - times[i]) / (times[i + 1] - times[i]);
}

Quat RotationAt(const AnimationClip::Track& k, float t) {
  if (k.rotations.size() == 1) return k.rotations[0];
  std::size_t i;
  float f;
  Locate(k.times, t, i, f);
  return math::Nlerp(k.rotations[i], k.rotations[i + 1], f);
}

Vec3 PositionAt(const std::vector<float>& times, const std::vector<Vec3>& p, float t) {
  if (p.empty()) return Vec3(0.0f);
  if (p.size() == 1) return p[0];
  std::size_t i;
  float f;
  Locate(times, t, i, f);
  return p[i] + (p[i + 1] - p[i]) * f;
}

}  // namespace

// The second move is in the frame the first one ended in, so it is turned by the first yaw before
// adding. One metre forward with a 90 degree right turn, done twice, ends at x = 1, z = 1 with yaw
// 180; the order of the arguments matters.
RootDelta Compose(const RootDelta& first, const RootDelta& then) {
  return {first.position + math::AngleAxis(first.yaw, math::kUp) * then.position, first.yaw + then.yaw};
}

// ---- root motion ---------------------------------------------------------------

Vec3 AnimationClip::RootPosition(float t) const { return PositionAt(root_.times, root_.positions, t); }

// Headings are blended as plain numbers, not by the shortest way round: 170 to 190 passes through
// 180, whereas 170 to -170 would swing back through 0. Hence the curve has to be unwrapped.
float AnimationClip::RootHeading(float t) const {
  const auto& h = root_.headings;
  if (h.empty()) return 0.0f;
  if (h.size() == 1) return h[0];
  std::size_t i;
  float f;
  Locate(root_.times, t, i, f);
  return h[i] + (h[i + 1] - h[i]) * f;
}

// Gives the move from a to b within one play, in the body's frame at a: the difference in clip
// space is turned back by the heading at a. If the body faces 90 degrees right at a and the curve
// goes 1 m along x, the result is 1 m forward (z).
RootDelta AnimationClip::Span(float a, float b) const {
  // One search of the keys a time: position and heading share them.
  auto at = [this](float t, Vec3& p, float& h) {
    const auto& ps = root_.positions;
    const auto& hs = root_.headings;
    std::size_t i = 0;
    float f = 0.0f;
    if (root_.times.size() > 1) Locate(root_.times, t, i, f);
    p = ps.empty() ? Vec3(0.0f) : ps.size() == 1 ? ps[0] : ps[i] + (ps[i + 1] - ps[i]) * f;
    h = hs.empty() ? 0.0f : hs.size() == 1 ? hs[0] : hs[i] + (hs[i + 1] - hs[i]) * f;
  };
  Vec3 pa, pb;
  float ha, hb;
  at(a, pa, ha);
  at(b, pb, hb);
  // Straight clips keep heading 0: no turn to undo.
  const Vec3 d = pb - pa;
  return {ha == 0.0f ? d : math::AngleAxis(-ha, math::kUp) * d, hb - ha};
}

RootDelta AnimationClip::RootMotion(double from, double to, bool mirror) const {
  RootDelta d;
  // The negated comparison also turns away NaN, and a span that runs backward yields no move.
  if (!movesRoot_ || !(to > from)) return d;
  if (!loop) {
    d = Span(static_cast<float>(std::clamp(from, 0.0, 1.0)), static_cast<float>(std::clamp(to, 0.0, 1.0)));
  } else {
    double k0 = std::floor(from), k1 = std::floor(to);
    auto f0 = static_cast<float>(from - k0), f1 = static_cast<float>(to - k1);
    if (k0 == k1) {
      d = Span(f0, f1);
    } else {
      // The rest of the first play, the whole plays between and the start of the last are composed
      // in turn, so a turning clip carries its heading into the next play. From 0.75 to 2.25 that
      // is Span(0.75, 1), one whole play and Span(0, 0.25).
      d = Span(f0, 1.0f);
      RootDelta play = Span(0.0f, 1.0f);
      // The cap is applied as a double, before the cast, so that a huge span cannot overflow the
      // int.
      int whole = static_cast<int>(std::min(k1 - k0 - 1.0, static_cast<double>(kMaxPlaysPerSpan)));
      for (int i = 0; i < whole; ++i) d = Compose(d, play);
      d = Compose(d, Span(0.0f, f1));
    }
  }
  if (mirror) {
    d.position = MirrorPosition(d.position);
    d.yaw = -d.yaw;
  }
  return d;
}

// ---- poses ---------------------------------------------------------------------

double AnimationClip::PlayTime(double t) const {
  // A loop maps 2.25 to 0.25 and exactly 1 to 0, so a looping clip shows its first key at the
  // seam; a one-shot holds its last key from 1 on.
  if (loop) return t - std::floor(t);
  return std::clamp(t, 0.0, 1.0);
}

void AnimationClip::Sample(double time, bool mirror, float weight, PoseAccumulator& acc, bool additive) const {
  if (weight <= 0.0f || !skeleton_) return;
  const float t = static_cast<float>(PlayTime(time));
  const auto& bones = skeleton_->bones();
  for (const Track& k : tracks_) {
    // A mirrored pose writes each track to the bone's counterpart, and the value itself is
    // mirrored below; one without the other would give a broken pose.
    int bone = mirror ? bones[static_cast<std::size_t>(k.bone)].mirror : k.bone;
    if (bone >= acc.size()) continue;
    if (!k.rotations.empty()) {
      Quat q = RotationAt(k, t);
      // The change is taken in the bone's own frame, so first * change gives the key back. It is
      // formed before mirroring, which then acts on the change alone.
      if (additive) q = glm::inverse(k.rotations.front()) * q;
      acc.AddRotation(bone, mirror ? MirrorRotation(q) : q, weight);
    }
    if (!k.positions.empty()) {
      Vec3 p = PositionAt(k.times, k.positions, t);
      if (additive) p -= k.positions.front();
      acc.AddPosition(bone, mirror ? MirrorPosition(p) : p, weight);
    }
  }
}

// ---- reading -------------------------------------------------------------------

class AnimationClipReader {
 public:
  // Key times: the track's own, else the file's shared ones.
  static bool ReadTimes(const AnimationClip& c, const Json& j, std::vector<float>& out, LoadContext& ctx) {
    if (!j.contains("times")) {
      if (c.times_.empty()) {
        ctx.Error("no \"times\" here nor for the whole clip");
        return false;
      }
      out = c.times_;
      return true;
    }
    auto g = ctx.Push("times");
    return CheckTimes(j["times"], out, ctx);
  }

  static bool CheckTimes(const Json& j, std::vector<float>& out, LoadContext& ctx) {
    if (!animjson::ReadFiniteList(j, out, ctx)) return false;
    if (out.empty()) {
      ctx.Error("expected at least one key time");
      return false;
    }
    for (std::size_t i = 0; i < out.size(); ++i) {
      // Equal neighbours are refused too: Locate divides by the gap between two keys, so a
      // repeated time would mean a division by zero.
      if (out[i] < 0.0f || out[i] > 1.0f || (i > 0 && !(out[i] > out[i - 1]))) {
        auto gi = ctx.Push(i);
        ctx.Error("key times are normalized (0..1) and increasing");
        return false;
      }
    }
    return true;
  }

  // "rotations" (euler degrees) and "positions", one per key time.
  static bool CountMatches(const Json& j, const char* key, std::size_t n, LoadContext& ctx) {
    // An absent list is fine, since a track may key rotations, positions or both. A present one
    // must match the times exactly, because sampling indexes it with the segment found in the
    // times.
    if (!j.contains(key)) return true;
    if (j[key].is_array() && j[key].size() == n) return true;
    auto g = ctx.Push(key);
    ctx.Error("expected " + std::to_string(n) + " entries, one per key time");
    return false;
  }

  static void ReadBones(AnimationClip& c, LoadContext& ctx) {
    using namespace animjson;
    if (c.bones_.is_null()) return;
    auto g = ctx.Push("bones");
    if (!c.bones_.is_object()) {
      ctx.Error("expected an object of bone names and their keys");
      return;
    }
    if (!c.skeleton_) {
      ctx.Error("keyed bones need the clip's \"skeleton\"");
      return;
    }
    for (auto it = c.bones_.begin(); it != c.bones_.end(); ++it) {
      auto gb = ctx.Push(it.key());
      AnimationClip::Track k;
      k.bone = c.skeleton_->FindBone(it.key());
      if (k.bone < 0) {
        ctx.Error("the skeleton has no bone \"" + it.key() + "\"");
        // Goes on with the next bone, so one load reports the faults of several bones together.
        continue;
      }
      const Json& b = *it;
      if (!CheckKeys(b, {"times", "rotations", "positions"}, "a bone's keys", ctx)) continue;
      if (!ReadTimes(c, b, k.times, ctx)) continue;
      if (!CountMatches(b, "rotations", k.times.size(), ctx) || !CountMatches(b, "positions", k.times.size(), ctx))
        continue;
      if (b.contains("rotations")) {
        auto gr = ctx.Push("rotations");
        std::vector<Vec3> euler;
        if (!ReadFinite3List(b["rotations"], euler, ctx)) continue;
        for (const Vec3& e : euler) k.rotations.push_back(math::Euler(e));
      }
      if (b.contains("positions")) {
        auto gp = ctx.Push("positions");
        if (!ReadFinite3List(b["positions"], k.positions, ctx)) continue;
      }
      c.tracks_.push_back(std::move(k));
    }
    std::sort(c.tracks_.begin(), c.tracks_.end(), [](const auto& a, const auto& b) { return a.bone < b.bone; });
  }

  static void ReadRoot(AnimationClip& c, LoadContext& ctx) {
    using namespace animjson;
    if (c.rootJson_.is_null()) return;
    auto g = ctx.Push("root");
    const Json& r = c.rootJson_;
    if (!CheckKeys(r, {"times", "positions", "headings"}, "a root curve", ctx)) return;
    AnimationClip::RootCurve curve;
    if (!ReadTimes(c, r, curve.times, ctx)) return;
    if (!CountMatches(r, "positions", curve.times.size(), ctx) || !CountMatches(r, "headings", curve.times.size(), ctx))
      return;
    if (r.contains("positions")) {
      auto gp = ctx.Push("positions");
      if (!ReadFinite3List(r["positions"], curve.positions, ctx)) return;
    }
    if (r.contains("headings")) {
      auto gh = ctx.Push("headings");
      if (!ReadFiniteList(r["headings"], curve.headings, ctx)) return;
    }
    // The curve is handed over only once it has been read in full; after an error root_ keeps no
    // half-read lists.
    c.root_ = std::move(curve);
  }

  static void Measure(AnimationClip& c) {
    const auto& p = c.root_.positions;
    const auto& h = c.root_.headings;
    bool moves = false;
    for (const Vec3& v : p) moves = moves || glm::length(v - p.front()) > 1e-6f;
    for (float v : h) moves = moves || std::fabs(v - h.front()) > 1e-6f;
    c.movesRoot_ = moves;
    // The mean velocity along the body's own axes, summed over fine spans.
    constexpr int kSpans = 200;
    // Each short span is measured in the body's frame at its own start, so a clip that walks a
    // full circle still shows forward speed although its end lies on its start.
    Vec3 along(0.0f);
    for (int i = 0; i < kSpans; ++i)
      along += c.Span(static_cast<float>(i) / kSpans, static_cast<float>(i + 1) / kSpans).position;
    float turn = c.RootHeading(1.0f) - c.RootHeading(0.0f);
    // The order must follow ClipMeasure, whose values index this array. With 3 m forward in a clip
    // of 1.5 seconds, Forward is 2.
    c.measures_ = {along.z / c.length, along.x / c.length, turn / c.length, turn};
  }
};

// Tracks and root curve can fall back on the shared times, and bones are looked up in the
// skeleton, so this must run after the fields are read. Measure comes last because it samples the
// finished root curve.
void AnimationClip::AfterLoad(LoadContext& ctx) {
  AnimationClipReader::ReadBones(*this, ctx);
  AnimationClipReader::ReadRoot(*this, ctx);
  AnimationClipReader::Measure(*this);
}

void AnimationClip::Reflect(TypeBuilder<AnimationClip>& b) {
  b.Custom("skeleton",
           [](AnimationClip& c, const Json& j, LoadContext& ctx) {
             if (!ctx.assets()) {
               ctx.Error("asset references cannot be resolved here");
               return;
             }
             ReadValue(c.skeleton_, j, ctx);
           })
      .Custom("length",
              [](AnimationClip& c, const Json& j, LoadContext& ctx) {
                float v = 1.0f;
                if (!animjson::ReadFinite(j, v, ctx)) return;
                // Measure divides by the length, so zero is refused, as are negative numbers and
                // NaN; the clip then keeps its former length.
                if (!(v > 0.0f))
                  ctx.Error("the number must be greater than 0");
                else
                  c.length = v;
              })
      .Field("loop", &AnimationClip::loop)
      .Custom("times", [](AnimationClip& c, const Json& j,
                          LoadContext& ctx) { AnimationClipReader::CheckTimes(j, c.times_, ctx); })
      .Custom("bones", [](AnimationClip& c, const Json& j, LoadContext&) { c.bones_ = j; })
      .Custom("root", [](AnimationClip& c, const Json& j, LoadContext&) { c.rootJson_ = j; })
      .Custom("events",
              [](AnimationClip& c, const Json& evs, LoadContext& ctx) {
                using namespace animjson;
                if (!evs.is_array()) {
                  ctx.Error("expected an array of events");
                  return;
                }
                for (std::size_t i = 0; i < evs.size(); ++i) {
                  auto gi = ctx.Push(i);
                  const Json& e = evs[i];
                  if (!CheckKeys(e, {"time", "call", "argument"}, "an event", ctx)) continue;
                  AnimationEvent ev;
                  if (!e.contains("time")) ctx.Error("an event needs a \"time\"");
                  ReadNumber(e, "time", ev.time, ctx, kUnit);
                  if (!e.contains("call")) ctx.Error("an event needs a \"call\" (the entry point)");
                  ReadString(e, "call", ev.function, ctx);
                  if (e.contains("call") && ev.function.empty()) {
                    auto gc = ctx.Push("call");
                    ctx.Error("the entry point name is empty");
                  }
                  ReadString(e, "argument", ev.argument, ctx);
                  c.events_.push_back(std::move(ev));
                }
                // Events at the same time keep the order they have in the file.
                std::stable_sort(c.events_.begin(), c.events_.end(),
                                 [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
              })
      .Custom("description", [](AnimationClip&, const Json& j, LoadContext& ctx) {
        if (!j.is_string()) ctx.Error("expected a string");
      });
}

std::shared_ptr<AnimationClip> AnimationClip::ReadInline(const Json& j, LoadContext& ctx) {
  auto c = std::make_shared<AnimationClip>();
  if (!j.is_object()) {
    ctx.Error("expected a clip (an object) or the path of a clip file");
    return nullptr;
  }
  // The context may already hold errors of the enclosing file, so success is judged by whether the
  // count grew. AfterLoad is skipped after a field error; otherwise a skeleton that failed to load
  // would also be reported as missing for the bones.
  std::size_t before = ctx.errors().size();
  RecordOf<AnimationClip>().ReadFields(c.get(), j, ctx, {"type"});
  if (ctx.errors().size() == before) c->AfterLoad(ctx);
  return ctx.errors().size() == before ? c : nullptr;
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const Json& j, const std::string& file) {
  LoadContext ctx(file, nullptr, nullptr);
  auto c = ReadInline(j, ctx);
  ctx.ThrowIfErrors();
  return c;
}

}  // namespace engine
