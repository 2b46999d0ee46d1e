// A new window, frame included, fits the free part of the screen.
#include <gtest/gtest.h>

#include "platform/window/window_fit.h"

using engine::FitWindow;
using engine::ScreenRect;
using engine::WindowFrame;

TEST(WindowFitTest, TheWindowAndItsTitleBarFitTheScreenWithTheirShapeKept) {
  struct Case {
    const char* what;
    int wantW, wantH;
    ScreenRect usable;
    WindowFrame frame;
  };
  // The small laptop case is an exact fit: 1024 wide at 16:9 is 576 high, and the 24 of the title
  // bar makes 600.
  const Case cases[] = {
      {"a screen of the window's own size", 1280, 720, {0, 0, 1280, 720}, {37, 1, 1, 1}},
      {"a panel at the top", 1280, 720, {0, 32, 1366, 736}, {30, 2, 2, 2}},
      {"a small laptop screen", 1920, 1080, {0, 0, 1024, 600}, {24, 0, 0, 0}},
      {"a second screen to the right", 1280, 720, {1920, 0, 1280, 1024}, {40, 4, 4, 4}},
      {"room to spare", 800, 600, {0, 0, 1920, 1080}, {40, 4, 4, 4}},
  };
  for (const Case& c : cases) {
    ScreenRect r = FitWindow(c.wantW, c.wantH, c.usable, c.frame);
    // The rectangle returned is the window without its frame, so the frame is added on each side
    // before comparing. The screen's own origin counts too: on the second screen the left limit is
    // 1920, not 0.
    EXPECT_GE(r.x - c.frame.left, c.usable.x) << c.what;
    EXPECT_GE(r.y - c.frame.top, c.usable.y) << c.what << ": the title bar is off the screen";
    EXPECT_LE(r.x + r.w + c.frame.right, c.usable.x + c.usable.w) << c.what;
    EXPECT_LE(r.y + r.h + c.frame.bottom, c.usable.y + c.usable.h) << c.what;
    EXPECT_LE(r.w, c.wantW) << c.what;
    EXPECT_NEAR(static_cast<double>(r.w) / r.h, static_cast<double>(c.wantW) / c.wantH, 0.01) << c.what;
  }
  // The checks in the loop would also accept a window shrunk without need, so the full size is
  // checked here.
  ScreenRect spare = FitWindow(800, 600, {0, 0, 1920, 1080}, {40, 4, 4, 4});
  EXPECT_EQ(spare.w, 800);
  EXPECT_EQ(spare.h, 600);
}
