/*
 * Turns rectangle transforms into canvas rectangles, and images into triangles. ItemRect climbs to
 * the outermost canvas, gets its scale from CanvasScale, then applies LayoutRect level by level
 * back down to the item. ImageGeometry takes a finished rectangle and appends to the caller's
 * lists, through AddQuad for straight shapes and AddRadial for pie shapes. Indices count from the
 * start of the vertex list, so several images can share one pair of lists.
 */
#include "platform/hud/ui_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/core/gameobject.h"

namespace engine::ui {

// Along x, a parent from 0 to 100 with both anchors at 0.5, sizeDelta 20, pivot 0.5 and
// anchoredPosition 10 gives size 20 and the pivot at 60, so the item spans 50 to 70.
Rect LayoutRect(const RectTransform& rt, const Rect& parent) {
  const Vec2 ps = parent.size();
  Vec2 anchorLo = parent.min + rt.anchorMin * ps;
  Vec2 anchorHi = parent.min + rt.anchorMax * ps;
  Vec2 size = (anchorHi - anchorLo) + rt.sizeDelta;
  Vec2 pivotAt = anchorLo + (anchorHi - anchorLo) * rt.pivot + rt.anchoredPosition;
  Rect r;
  r.min = pivotAt - rt.pivot * size;
  r.max = r.min + size;
  return r;
}

float CanvasScale(const Canvas& canvas, float w, float h) {
  // Keeps the divisions below away from zero.
  Vec2 ref = glm::max(canvas.referenceResolution, Vec2(1.0f));
  float m = math::Clamp01(canvas.matchWidthOrHeight);
  // Blended in log space, so that doubling either side counts the same.
  float lw = std::log2(w / ref.x), lh = std::log2(h / ref.y);
  // A screen twice the reference width and equal in height gives lw 1 and lh 0; at m = 0.5 the
  // scale is 2^0.5, about 1.41.
  return std::exp2(lw + (lh - lw) * m);
}

bool ItemRect(const GameObject& item, float w, float h, Rect& out) {
  std::vector<const GameObject*> chain;
  const Canvas* canvas = nullptr;
  for (const GameObject* g = &item; g; g = g->parent()) {
    chain.push_back(g);
    // No break here: a later hit replaces an earlier one, so the outermost canvas wins over nested
    // ones.
    if (const Canvas* c = g->GetComponent<Canvas>()) canvas = c;
  }
  if (!canvas || canvas->renderMode != CanvasMode::ScreenSpace) return false;
  // From the outermost canvas down: it covers the screen, each item lies in its parent.
  const float k = CanvasScale(*canvas, w, h);
  Rect r{Vec2(0.0f), Vec2(w, h) / k};
  bool inside = false;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    // Skips what lies above the canvas and the canvas itself, whose rectangle is already the whole
    // screen.
    if (!inside) {
      inside = *it == canvas->gameObject();
      continue;
    }
    // An object without a rectangle transform hands its parent's rectangle on unchanged.
    if (const RectTransform* rt = (*it)->GetComponent<RectTransform>()) r = LayoutRect(*rt, r);
  }
  out = r;
  return true;
}

namespace {

Vec2 UvOf(const Rect& r, const Vec2& p) {
  Vec2 s = glm::max(r.size(), Vec2(1e-6f));
  return {(p.x - r.min.x) / s.x, 1.0f - (p.y - r.min.y) / s.y};
}

// Picture coordinates come from `full`, so a partial image is cropped, not squeezed: its left half
// has u from 0 to 0.5.
void AddQuad(const Rect& full, const Rect& shown, std::vector<Vertex>& v, std::vector<unsigned>& idx) {
  auto base = static_cast<unsigned>(v.size());
  for (Vec2 p : {shown.min, Vec2(shown.max.x, shown.min.y), shown.max, Vec2(shown.min.x, shown.max.y)})
    v.push_back({p, UvOf(full, p)});
  idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void AddRadial(const Image& img, const Rect& r, float fill, std::vector<Vertex>& v, std::vector<unsigned>& idx) {
  // Angles are those of the rectangle squashed to a square, so a sweep looks
  // even on any shape and each corner is an eighth of the way round.
  const float twoPi = 2.0f * math::kPi;
  const Vec2 c = r.center(), h = r.size() * 0.5f;
  if (h.x <= 0.0f || h.y <= 0.0f) return;
  static const float kOrigins[4] = {-0.5f * math::kPi, 0.0f, 0.5f * math::kPi, math::kPi};
  const float a0 = kOrigins[std::clamp(img.fillOrigin, 0, 3)];
  const float sign = img.fillClockwise ? -1.0f : 1.0f;
  const float sweep = fill * twoPi;
  auto wrap = [&](float a) { return a - twoPi * std::floor(a / twoPi); };
  // The boundary is straight between corners: the start, the corners swept
  // over and the end are all the fan needs.
  std::vector<float> offsets = {0.0f, sweep};
  for (Vec2 corner : {Vec2(1, 1), Vec2(-1, 1), Vec2(-1, -1), Vec2(1, -1)}) {
    // Offsets run from the start in the fill direction. Starting at the top, clockwise, with fill
    // 0.25, the sweep is pi/2 and only corner (1, 1) falls inside, at pi/4, giving two triangles.
    float s = wrap(sign * (std::atan2(corner.y, corner.x) - a0));
    if (s > 0.0f && s < sweep) offsets.push_back(s);
  }
  std::sort(offsets.begin(), offsets.end());
  auto edge = [&](float s) {
    float a = a0 + sign * s;
    Vec2 d(std::cos(a), std::sin(a));
    // Stretches the direction to the edge of the unit square; at 45 degrees it lands on (1, 1),
    // and `h` then fits it to the rectangle.
    float t = 1.0f / std::max(std::fabs(d.x), std::fabs(d.y));
    return c + d * t * h;
  };
  auto centre = static_cast<unsigned>(v.size());
  v.push_back({c, UvOf(r, c)});
  for (float s : offsets) {
    Vec2 p = edge(s);
    v.push_back({p, UvOf(r, p)});
  }
  for (unsigned i = 1; i < offsets.size(); ++i) idx.insert(idx.end(), {centre, centre + i, centre + i + 1});
}

}  // namespace

void ImageGeometry(const Image& img, const Rect& r, std::vector<Vertex>& v, std::vector<unsigned>& idx) {
  if (img.type != ImageType::Filled) {
    AddQuad(r, r, v, idx);
    return;
  }
  const float fill = math::Clamp01(img.fillAmount);
  if (fill <= 0.0f) return;
  Rect shown = r;
  switch (img.fillMethod) {
    case FillMethod::Horizontal:
      // Origin 1 fills from the far edge: a width of 200 at 0.25 shows the last 50. Other values
      // fill from the near edge.
      if (img.fillOrigin == 1)
        shown.min.x = r.max.x - r.size().x * fill;
      else
        shown.max.x = r.min.x + r.size().x * fill;
      AddQuad(r, shown, v, idx);
      break;
    case FillMethod::Vertical:
      if (img.fillOrigin == 1)
        shown.min.y = r.max.y - r.size().y * fill;
      else
        shown.max.y = r.min.y + r.size().y * fill;
      AddQuad(r, shown, v, idx);
      break;
    case FillMethod::Radial360:
      if (fill >= 1.0f)
        AddQuad(r, r, v, idx);
      else
        AddRadial(img, r, fill, v, idx);
      break;
  }
}

float GeometryArea(const std::vector<Vertex>& v, const std::vector<unsigned>& idx) {
  float area = 0.0f;
  for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
    Vec2 a = v[idx[i]].position, b = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
    // The absolute value makes winding irrelevant; overlapping triangles count twice.
    area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return area;
}

}  // namespace engine::ui
