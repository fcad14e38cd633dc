// Full screen in the desktop's own mode, whatever its shape: the whole 1024×768 screen
// is in the window, and a press at the picture's corner pixels lands on its corners
// through the same letterbox. The press is taken at (pixel − offset) / scale truncated:
// on a screen smaller than the logical one a window pixel spans more than one logical
// pixel, and the far corner's pixel lands within that span of it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/image_file.h"
#include "engine/math/float_math.h"
#include "engine/render/render_device.h"
#include "game/quest/build.h"
#include "game/quest/panel/build_panel.h"
#include "game/screens/dialogs/pause_menus.h"
#include "game/screens/map/level_chooser.h"
#include "game/screens/map/level_panel.h"
#include "game/screens/map/location_panel.h"
#include "platform/render/gpu_device.h"
#include "tests/play/joe_build_entry.h"
#include "tests/play/text_fit.h"
#include "tests/support/test_support.h"
#include "ui/buttons/button.h"
#include "ui/buttons/button2.h"

namespace {

// The whole window read back (0xAARRGGBB by rows, made opaque), kept as
// "snapshots/<file>.png" for a person to look at.
struct TWindowPicture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  bool Black(int x, int y) const { return (At(x, y) & 0xFFFFFFu) == 0; }
};

TWindowPicture ReadBackWindow(const std::string& file) {
  TWindowPicture picture;
  GpuBackBufferSize(&picture.width, &picture.height);
  picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height);
  GpuReadPixels(0, 0, picture.width, picture.height, picture.pixels.data());
  TImage image;
  image.width = picture.width;
  image.height = picture.height;
  image.rgba.resize(picture.pixels.size() * 4);
  for (size_t i = 0; i < picture.pixels.size(); ++i) {
    uint32_t& p = picture.pixels[i];
    p |= 0xFF000000u;
    image.rgba[i * 4 + 0] = static_cast<uint8_t>(p >> 16);
    image.rgba[i * 4 + 1] = static_cast<uint8_t>(p >> 8);
    image.rgba[i * 4 + 2] = static_cast<uint8_t>(p);
    image.rgba[i * 4 + 3] = 0xFF;
  }
  const std::filesystem::path folder = testing_support::BuildDir() / "snapshots";
  std::filesystem::create_directories(folder);
  WritePngFile((folder / (file + ".png")).string(), image);
  return picture;
}

bool InWindow(const TPoint& p, const TWindowPicture& picture) {
  return p.x >= 0 && p.y >= 0 && p.x < picture.width && p.y < picture.height;
}

// A screen over everything that keeps the logical point of the last button press.
class PressRecorder : public TWindow {
 public:
  PressRecorder() { SetRect(TRect(0, 0, 1024, 768)); }
  bool OnMouseDown(const TPoint& point) override {
    pressed = LocalToAbsolute(point);
    ++presses;
    return true;
  }
  TPoint pressed;
  int presses = 0;
};

class FullScreenLetterbox : public JoeBuildEntry {
 protected:
  void SetUp() override {}  // each case starts the engine at its own size
  void TearDown() override {
    if (started_) Stop();
  }
  void StartAt(int width, int height) {
    // A fresh data folder: the map greets a new player each time.
    std::filesystem::remove_all(data_.path());
    std::filesystem::create_directories(data_.path());
    setenv("KV_OPEN_MAP", "brooklin", 1);
    started_ = true;
    Start(width, height, true);
  }
  void Stop() {
    started_ = false;
    MapPlayStart::TearDown();
  }
  bool started_ = false;
  // The map's welcome and its tutorial question answered: the map alone on the screen.
  static void ClearTheMap() {
    Dismiss(0, "the map's welcome");
    Dismiss(kEscape, "the tutorial question");
    RunFramesUntil([] { return !TopFader() && !GetSwitchingFlag(); });
  }
};

TEST_F(FullScreenLetterbox, WholeScreenVisibleAndPressesAtItsCornersLandOnThem) {
  struct Case {
    int width, height;
  };
  const Case cases[] = {{1024, 768}, {1280, 1024}, {1920, 1080}, {800, 600}};
  const TPoint corners[] = {{0, 0}, {1023, 0}, {0, 767}, {1023, 767}};
  // Points a little inside each corner, compared with the picture of the 1:1 window.
  const TPoint nearCorners[] = {{6, 6}, {1017, 6}, {6, 761}, {1017, 761}};
  std::vector<uint32_t> reference;
  for (const Case& c : cases) {
    const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
    SCOPED_TRACE(size);
    StartAt(c.width, c.height);
    if (HasFatalFailure()) return;
    ClearTheMap();
    const TWindowPicture picture = ReadBackWindow("letterbox_map_" + size);
    ASSERT_EQ(picture.width, c.width);
    ASSERT_EQ(picture.height, c.height);

    const TLetterbox& box = GetRenderDevice()->Letterbox();
    std::vector<uint32_t> shown;
    for (const TPoint& p : nearCorners) {
      const TPoint pixel = screen_input::WindowPoint(p.x, p.y);
      ASSERT_TRUE(InWindow(pixel, picture)) << p.x << "," << p.y;
      shown.push_back(picture.At(pixel.x, pixel.y));
    }
    if (reference.empty()) {
      reference = shown;
    } else {
      for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_TRUE(screen_input::Near(shown[i], reference[i]))
            << "near corner " << i << ": " << std::hex << shown[i] << " instead of " << reference[i];
    }
    // The bars outside the logical screen stay black.
    const int left = box.offsetX, top = box.offsetY;
    const int right = screen_input::WindowPoint(1023, 767).x + 1, bottom = screen_input::WindowPoint(1023, 767).y + 1;
    if (left > 0) {
      EXPECT_TRUE(picture.Black(left - 1, c.height / 2));
    }
    if (top > 0) {
      EXPECT_TRUE(picture.Black(c.width / 2, top - 1));
    }
    if (right < c.width) {
      EXPECT_TRUE(picture.Black(right, c.height / 2));
    }
    if (bottom < c.height) {
      EXPECT_TRUE(picture.Black(c.width / 2, bottom));
    }

    auto* recorder = new PressRecorder;
    OpenWindow(recorder);
    for (const TPoint& corner : corners) {
      const TPoint pixel = screen_input::WindowPoint(corner.x, corner.y);
      ASSERT_TRUE(InWindow(pixel, picture)) << corner.x << "," << corner.y;
      screen_input::SendAtWindowPixel(TInputEvent::LeftDown, pixel);
      screen_input::SendAtWindowPixel(TInputEvent::LeftUp, pixel);
      const TPoint taken(TruncToInt(static_cast<float>(pixel.x - box.offsetX) / box.scaleX),
                         TruncToInt(static_cast<float>(pixel.y - box.offsetY) / box.scaleY));
      EXPECT_EQ(recorder->pressed.x, taken.x);
      EXPECT_EQ(recorder->pressed.y, taken.y);
      // The corner itself, or a logical pixel of the same window pixel.
      EXPECT_LT(std::abs(recorder->pressed.x - corner.x), std::max(1.0f / box.scaleX, 1.0f)) << corner.x;
      EXPECT_LT(std::abs(recorder->pressed.y - corner.y), std::max(1.0f / box.scaleY, 1.0f)) << corner.y;
      if (box.scaleX >= 1.0f && box.scaleY >= 1.0f) {
        EXPECT_EQ(recorder->pressed.x, corner.x);
        EXPECT_EQ(recorder->pressed.y, corner.y);
      }
    }
    EXPECT_EQ(recorder->presses, 4);
    Stop();
  }
}

// Joe's build at 1280×1024: every panel button is inside the picture and answers a
// click at the window pixel where it is drawn.
class FullScreenBuild : public JoeBuildEntry {
 protected:
  void StartEngine() override { Start(1280, 1024, true); }
};

TEST_F(FullScreenBuild, PanelButtonsInsideThePictureAndClickable) {
  CBuild* build = EnterJoesBuild();
  ASSERT_NE(build, nullptr);
  RunFramesUntil([] { return !GetSwitchingFlag(); });
  const TWindowPicture picture = ReadBackWindow("build_room_fullscreen_1280x1024");
  ASSERT_EQ(picture.width, 1280);
  ASSERT_EQ(picture.height, 1024);
  // Bars of 32 rows above and below, none at the sides.
  for (int x = 0; x < 1280; x += 37) {
    EXPECT_TRUE(picture.Black(x, 0)) << x;
    EXPECT_TRUE(picture.Black(x, 1023)) << x;
  }
  int leftDrawn = 0, rightDrawn = 0;
  for (int y = 40; y < 990; y += 10) {
    leftDrawn += !picture.Black(0, y);
    rightDrawn += !picture.Black(1279, y);
  }
  EXPECT_GT(leftDrawn, 0) << "nothing drawn in the window's left column";
  EXPECT_GT(rightDrawn, 0) << "nothing drawn in the window's right column";

  // The statistics button in the top-left corner and the tools button in the top-right
  // one, clicked where the window shows them.
  const TPoint stats = screen_input::WindowPoint(44, 13);
  ASSERT_TRUE(InWindow(stats, picture));
  screen_input::Click(44, 13);
  RunFramesUntil([build] { return build->IsMiniStatsShown(); });
  EXPECT_TRUE(build->IsMiniStatsShown());

  const TPoint tools = screen_input::WindowPoint(953, 20);
  ASSERT_TRUE(InWindow(tools, picture));
  screen_input::Click(953, 20);
  RunFramesUntil([build] { return build->IsToolsPanelShown(); });
  EXPECT_TRUE(build->IsToolsPanelShown());
}

// Logical pixels free of any box's outline along the screen's sides and bottom.
constexpr int kScreenMargin = 4;
// Logical pixels of a box's fill around a button.
constexpr int kBoxFill = 3;

// A box's outline: the chocolate line of every panel, or the teal rim of the tools panel.
bool IsOutline(uint32_t pixel) {
  const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
  const auto near = [&](int cr, int cg, int cb) {
    return std::abs(r - cr) < 40 && std::abs(g - cg) < 40 && std::abs(b - cb) < 40;
  };
  return near(0x5B, 0x3A, 0x29) || near(0x29, 0xA1, 0x9C);
}

// The logical rectangles of a panel's buttons on the screen.
// The buttons as drawn: a plain button by the inked part of its picture, which may carry
// a clear margin (the day chooser's "Go!" is wider than its pill so that its caption
// centres on it: by its rectangle it reached the screen's edge); a two-state button by
// its rectangle.
std::vector<TRect> ButtonRects(IPanel& panel) {
  const TRect box = panel.GetAbsRect();
  std::vector<TRect> rects;
  const auto add = [&](TVec2 pos, TVec2 size) {
    const int left = box.left + static_cast<int>(pos.x), top = box.top + static_cast<int>(pos.y);
    rects.emplace_back(left, top, left + static_cast<int>(size.x), top + static_cast<int>(size.y));
  };
  for (const auto& held : panel.Buttons()) {
    if (auto* button = dynamic_cast<CButton<IPanel>*>(held.get())) {
      const text_fit::TBox ink = text_fit::InkOf(button->GetAnimator().GetModel("button"));
      if (ink.Empty())
        add(button->GetPos(), button->GetSize());
      else
        rects.emplace_back(box.left + static_cast<int>(std::floor(ink.left)),
                           box.top + static_cast<int>(std::floor(ink.top)),
                           box.left + static_cast<int>(std::ceil(ink.right)),
                           box.top + static_cast<int>(std::ceil(ink.bottom)));  // the ink is the panel's own
    } else if (const auto* button2 = dynamic_cast<const CButton2<IPanel>*>(held.get())) {
      add(button2->GetPos(), button2->GetSize());
    } else {
      ADD_FAILURE() << "a button of unknown kind";
    }
  }
  return rects;
}

// Fails the running test for a box's outline within kScreenMargin of the screen's left
// and right sides between the rows `top` and `bottom`, or of the screen's bottom (when
// `bottom` reaches it); and for every button of `buttons` that comes nearer the screen's
// edges or has less than kBoxFill of its box's fill around it. Judged on the window's
// pixels, through the same letterbox the player sees.
void ExpectBoxesKeepAMarginInsideTheScreen(const TWindowPicture& picture, int top, int bottom,
                                           const std::vector<TRect>& buttons) {
  const auto outlineAt = [&](int x, int y) {
    const TPoint pixel = screen_input::WindowPoint(x, y);
    return InWindow(pixel, picture) && IsOutline(picture.At(pixel.x, pixel.y));
  };
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < kScreenMargin; ++x) {
      EXPECT_FALSE(outlineAt(x, y)) << "an outline at the left edge, " << x << "," << y;
      EXPECT_FALSE(outlineAt(1023 - x, y)) << "an outline at the right edge, " << 1023 - x << "," << y;
    }
  if (bottom >= 768)
    for (int x = kScreenMargin; x < 1024 - kScreenMargin; ++x)
      for (int y = 768 - kScreenMargin; y < 768; ++y)
        EXPECT_FALSE(outlineAt(x, y)) << "an outline at the bottom, " << x << "," << y;
  // A button's own edge is no box outline. Through a scaled letterbox a logical pixel
  // next to a button can show that button's edge: there the fill is looked for one
  // pixel further out.
  const int spill = picture.width == 1024 && picture.height == 768 ? 0 : 1;
  const auto boxOutlineAt = [&](int x, int y) {
    for (const TRect& other : buttons)
      if (x >= other.left - spill && x < other.right + spill && y >= other.top - spill && y < other.bottom + spill)
        return false;
    return outlineAt(x, y);
  };
  for (const TRect& button : buttons) {
    const int left = button.left, top = button.top, right = button.right, bottom = button.bottom;
    SCOPED_TRACE(std::to_string(left) + "," + std::to_string(top));
    EXPECT_GE(left, kScreenMargin);
    EXPECT_LE(right, 1024 - kScreenMargin);
    EXPECT_LE(bottom, 768 - kScreenMargin);
    const int middleX = (left + right) / 2, middleY = (top + bottom) / 2;
    for (int d = 0; d < kBoxFill + spill; ++d) {
      EXPECT_FALSE(boxOutlineAt(right + d, middleY)) << "the box's outline right of the button, " << right + d;
      EXPECT_FALSE(boxOutlineAt(left - 1 - d, middleY)) << "the box's outline left of the button, " << left - 1 - d;
      EXPECT_FALSE(boxOutlineAt(middleX, bottom + d)) << "the box's outline below the button, " << bottom + d;
      EXPECT_FALSE(boxOutlineAt(middleX, top - 1 - d)) << "the box's outline above the button, " << top - 1 - d;
    }
  }
}

// The map's chooser slid in, windowed and at 1280×1024: its boxes' outlines and its
// buttons keep a margin inside the screen.
TEST_F(FullScreenLetterbox, MapPanelBoxesAndButtonsKeepAMarginInsideTheScreen) {
  for (const TPoint size : {TPoint(1024, 768), TPoint(1280, 1024)}) {
    const std::string name = std::to_string(size.x) + "x" + std::to_string(size.y);
    SCOPED_TRACE(name);
    StartAt(size.x, size.y);
    if (HasFatalFailure()) return;
    ClearTheMap();
    // The map opened straight from the start has no chooser yet: one opens over it.
    CLocationPanel* panel = CurrentLocationPanel;
    if (!panel) OpenWindow(panel = new CLocationPanel);
    panel->MoveIn();
    RunFramesUntil([panel] { return !panel->IsMoving(); });
    const TWindowPicture picture = ReadBackWindow("map_panel_margins_" + name);
    // Below the strip's top edge.
    ExpectBoxesKeepAMarginInsideTheScreen(picture, panel->GetAbsRect().top + 16, 768, ButtonRects(*panel));
    Stop();
  }
}

// Joe's build room, windowed and at 1280×1024: the build panel, the tools panel open
// beside it and then the day chooser slid in keep their boxes' outlines and their buttons
// a margin inside the screen.
TEST_F(FullScreenLetterbox, BuildRoomPanelBoxesAndButtonsKeepAMarginInsideTheScreen) {
  for (const TPoint size : {TPoint(1024, 768), TPoint(1280, 1024)}) {
    const std::string name = std::to_string(size.x) + "x" + std::to_string(size.y);
    SCOPED_TRACE(name);
    StartAt(size.x, size.y);
    if (HasFatalFailure()) return;
    CBuild* build = EnterJoesBuild();
    ASSERT_NE(build, nullptr);
    CBuildPanel* room = build->BuildPanel();
    ASSERT_NE(room, nullptr);
    RunFramesUntil([room] { return !room->IsMoving(); });
    build->OnCommand("tools");
    RunFramesUntil([build] { return build->IsToolsPanelShown(); });
    RunGameTime(800);  // the tools panel's slide
    const TWindow* tools = build->GetToolsPanel();
    ASSERT_NE(tools, nullptr);
    {
      SCOPED_TRACE("the build panel and the tools panel");
      const TWindowPicture picture = ReadBackWindow("build_panel_margins_" + name);
      // The build panel's strip below its top edge (the band above it is empty), and
      // the tools panel down its height.
      ExpectBoxesKeepAMarginInsideTheScreen(picture, room->GetAbsRect().top + 16, 768, ButtonRects(*room));
      ExpectBoxesKeepAMarginInsideTheScreen(picture, tools->GetAbsRect().top, tools->GetAbsRect().bottom, {});
    }
    build->HideToolsPanel();
    build->Switch("level");
    CLevelPanel* chooser = LevelPanelOf(build);
    ASSERT_NE(chooser, nullptr);
    RunFramesUntil([chooser, room] { return !chooser->IsMoving() && !room->IsMoving(); });
    {
      SCOPED_TRACE("the day chooser");
      const TWindowPicture picture = ReadBackWindow("day_chooser_margins_" + name);
      ExpectBoxesKeepAMarginInsideTheScreen(picture, chooser->GetAbsRect().top + 16, 768, ButtonRects(*chooser));
    }
    Stop();
  }
}

}  // namespace
