// Layout of UI items: rectangles from anchors, pivots and sizes, canvas
// scaling, and the shapes of filled images.
#include <gtest/gtest.h>

#include "platform/hud/ui_layout.h"

using namespace engine;
using namespace engine::ui;

namespace {

// One row of the table below: the five RectTransform values that decide a rectangle, copied field
// by field into a fresh transform for each case.
struct Placement {
  Vec2 anchorMin, anchorMax, pivot, pos, size;
};
Placement Rt(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 pos, Vec2 size) {
  return {anchorMin, anchorMax, pivot, pos, size};
}

// The tolerance absorbs float rounding, far below a pixel.
void ExpectRect(const Rect& r, Vec2 min, Vec2 max) {
  EXPECT_NEAR(r.min.x, min.x, 1e-3f);
  EXPECT_NEAR(r.min.y, min.y, 1e-3f);
  EXPECT_NEAR(r.max.x, max.x, 1e-3f);
  EXPECT_NEAR(r.max.y, max.y, 1e-3f);
}

// Whether any triangle of the geometry covers the point.
bool Covers(const std::vector<Vertex>& v, const std::vector<unsigned>& idx, Vec2 p) {
  // An empty index list, or one or two indices left over at the end, form no triangle and are
  // passed over.
  for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
    Vec2 a = v[idx[i]].position, b = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
    // Cross product: positive when q lies to the left of the line from o to d, negative to the
    // right, zero on it.
    auto side = [](Vec2 o, Vec2 d, Vec2 q) { return (d.x - o.x) * (q.y - o.y) - (d.y - o.y) * (q.x - o.x); };
    float s1 = side(a, b, p), s2 = side(b, c, p), s3 = side(c, a, p);
    // Equal signs mean inside, for either winding. A point on an edge gives zero and counts as
    // covered, so a point expected outside must lie clear of the fill's border.
    if ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0)) return true;
  }
  return false;
}

}  // namespace

TEST(UiLayout, RectanglesFollowAnchorsPivotAndSize) {
  Rect parent{{0.0f, 0.0f}, {1280.0f, 720.0f}};
  // With y up, "top centre" has its anchor at (640, 720). The offset lowers it to 710 and the
  // pivot at the top hangs the box from there: y from 660 to 710, x from 640 - 110 to 640 + 110.
  // For stretched anchors the size is added to the anchors' span: 1280 - 20 = 1260 wide, so x runs
  // from 10 to 1270.
  struct Case {
    const char* what;
    Placement p;
    Vec2 min, max;
  } cases[] = {
      {"centred box", Rt({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}), {590, 335}, {690, 385}},
      {"top centre, hanging down", Rt({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -10}, {220, 50}), {530, 660}, {750, 710}},
      {"bottom left, offset", Rt({0, 0}, {0, 0}, {0, 0}, {20, 20}, {200, 24}), {20, 20}, {220, 44}},
      {"stretched with a margin", Rt({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}), {10, 5}, {1270, 715}},
      {"right half", Rt({0.5f, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0}), {640, 0}, {1280, 720}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RectTransform rt;
    rt.anchorMin = c.p.anchorMin;
    rt.anchorMax = c.p.anchorMax;
    rt.pivot = c.p.pivot;
    rt.anchoredPosition = c.p.pos;
    rt.sizeDelta = c.p.size;
    ExpectRect(LayoutRect(rt, parent), c.min, c.max);
  }
}

TEST(UiLayout, CanvasScalesByWidthHeightOrBoth) {
  Canvas c;
  c.referenceResolution = {1280.0f, 720.0f};
  c.matchWidthOrHeight = 0.0f;
  EXPECT_NEAR(CanvasScale(c, 2560.0f, 720.0f), 2.0f, 1e-4f);
  c.matchWidthOrHeight = 1.0f;
  EXPECT_NEAR(CanvasScale(c, 2560.0f, 720.0f), 1.0f, 1e-4f);
  // Halfway blends by the geometric mean: width asks for 2 and height for 1, giving 1.414, not
  // 1.5.
  c.matchWidthOrHeight = 0.5f;
  EXPECT_NEAR(CanvasScale(c, 2560.0f, 720.0f), std::sqrt(2.0f), 1e-4f);
  // Width and height both ask for a half here, so the match value makes no difference.
  EXPECT_NEAR(CanvasScale(c, 640.0f, 360.0f), 0.5f, 1e-4f);
}

TEST(UiLayout, FilledImagesCoverTheirFillAmount) {
  Rect r{{0.0f, 0.0f}, {100.0f, 40.0f}};
  Image img;
  img.type = ImageType::Filled;
  std::vector<Vertex> v;
  std::vector<unsigned> idx;
  // The origin is a side whose meaning depends on the method: 0 is left and 1 right for horizontal
  // fills, 0 bottom and 1 top for vertical ones, 0 bottom and 2 top for radial ones.
  struct Case {
    FillMethod method;
    int origin;
    float fill;
    Vec2 inside, outside;
  } cases[] = {
      {FillMethod::Horizontal, 0, 0.25f, {10, 20}, {40, 20}},
      {FillMethod::Horizontal, 1, 0.25f, {90, 20}, {60, 20}},
      {FillMethod::Vertical, 0, 0.5f, {50, 10}, {50, 30}},
      {FillMethod::Vertical, 1, 0.5f, {50, 30}, {50, 10}},
      // From the top, clockwise: the top right first (a corner is an eighth).
      {FillMethod::Radial360, 2, 0.375f, {80, 35}, {20, 35}},
      // From the bottom, clockwise: the bottom left first.
      {FillMethod::Radial360, 0, 0.25f, {30, 5}, {70, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "method " << static_cast<int>(c.method) << " origin " << c.origin);
    img.fillMethod = c.method;
    img.fillOrigin = c.origin;
    img.fillAmount = c.fill;
    v.clear();
    idx.clear();
    ImageGeometry(img, r, v, idx);
    // The rectangle has 4000 units of area. The radial cases stop at whole eighths, each a
    // triangle of 50 * 20 / 2 = 500, so a fill of 0.375 covers 1500.
    EXPECT_NEAR(GeometryArea(v, idx), 4000.0f * c.fill, 1.0f);
    EXPECT_TRUE(Covers(v, idx, c.inside));
    EXPECT_FALSE(Covers(v, idx, c.outside));
  }
  // Counter-clockwise from the top goes left first.
  img.fillMethod = FillMethod::Radial360;
  img.fillOrigin = 2;
  img.fillClockwise = false;
  img.fillAmount = 0.3f;
  v.clear();
  idx.clear();
  ImageGeometry(img, r, v, idx);
  // The same point is outside in the clockwise case from the top.
  EXPECT_TRUE(Covers(v, idx, {20, 35}));
  // Nothing at zero, all of it at one; a plain image ignores the fill.
  for (float fill : {0.0f, 1.0f}) {
    img.fillAmount = fill;
    v.clear();
    idx.clear();
    ImageGeometry(img, r, v, idx);
    EXPECT_NEAR(GeometryArea(v, idx), 4000.0f * fill, 1.0f);
  }
  img.type = ImageType::Simple;
  img.fillAmount = 0.1f;
  v.clear();
  idx.clear();
  ImageGeometry(img, r, v, idx);
  EXPECT_NEAR(GeometryArea(v, idx), 4000.0f, 1.0f);
  // Picture coordinates: the top-left corner of the rectangle is (0, 0).
  bool topLeft = false;
  // Positions count y upwards but picture coordinates count it downwards, hence y = 40 pairs with
  // v = 0.
  for (const Vertex& x : v) topLeft |= x.position == Vec2(0, 40) && x.uv == Vec2(0, 0);
  EXPECT_TRUE(topLeft);
}
