// The options dialog as drawn in the started engine: with both sounds turned full up,
// each slider's knob stands on the cream panel, inside its outline, which is drawn
// whole beside it. A new player's first click on "Full screen" goes to a window at once.

#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/asset_manager.h"
#include "engine/assets/texture.h"
#include "engine/assets/texture_pool.h"
#include "game/screens/dialogs/options.h"
#include "game/screens/dialogs/options_widgets.h"
#include "game/screens/dialogs/pause_menus.h"
#include "game/screens/map/location_panel.h"
#include "platform/window/main_window.h"
#include "tests/support/game/game_start_fixture.h"
#include "tests/support/game/live_dialogs.h"
#include "tests/support/game/map_play_fixture.h"
#include "tests/support/game/screen_input.h"

namespace {

constexpr uint32_t kChocolate = 0xFF5B3A29;  // the panel's outline
constexpr uint32_t kTomato = 0xFFE4572E;     // the sound knob
constexpr int kOutlineX = 447;               // the middle of the panel's right outline

class OptionsDrawn : public GameStart {
 protected:
  void SetUp() override {
    Start(1920, 1080);  // windowed 1024×768: screen pixels are logical pixels
  }
};

TEST_F(OptionsDrawn, KnobsAtFullVolumeStayInsideThePanel) {
  OpenOptions();
  RunFramesUntil([] { return live_dialogs::LiveDialog<COptions>() != nullptr; });
  for (int i = 0; i < 30; ++i) RunEngineFrame();  // faded in
  COptions* options = live_dialogs::LiveDialog<COptions>();
  ASSERT_NE(options, nullptr);
  for (COptionsSlider* slider : {options->GetVolumeSlider(), options->GetMusicSlider()}) slider->SetValue(1.0f);
  for (int i = 0; i < 5; ++i) RunEngineFrame();

  const TRect& panel = options->GetAbsRect();
  for (COptionsSlider* slider : {options->GetVolumeSlider(), options->GetMusicSlider()}) {
    const TVec2 knob = slider->KnobCentre();
    const int y = panel.top + static_cast<int>(knob.y);
    SCOPED_TRACE(slider == options->GetVolumeSlider() ? "the sound slider" : "the music slider");
    // The knob's rim (its radius is 12 px) ends inside the outline.
    EXPECT_LT(knob.x + 13.0f, static_cast<float>(kOutlineX - 2));
    EXPECT_TRUE(screen_input::Near(screen_input::PixelAt(panel.left + kOutlineX, y), kChocolate))
        << std::hex << screen_input::PixelAt(panel.left + kOutlineX, y);
    if (slider == options->GetVolumeSlider()) {
      const int x = panel.left + static_cast<int>(knob.x) - 1;
      EXPECT_TRUE(screen_input::Near(screen_input::PixelAt(x, y), kTomato)) << std::hex << screen_input::PixelAt(x, y);
    }
  }
}

// Mends: the release of a knob dragged off the dialog went to the window under the
// pointer, so the knob kept dragging and jumped to the next click in the dialog.
TEST_F(OptionsDrawn, AKnobReleasedOffTheDialogStopsDraggingAndAMovePastTheTrackIsIgnored) {
  using screen_input::Send;
  OpenOptions();
  RunFramesUntil([] { return live_dialogs::LiveDialog<COptions>() != nullptr; });
  for (int i = 0; i < 30; ++i) RunEngineFrame();  // faded in
  COptions* options = live_dialogs::LiveDialog<COptions>();
  ASSERT_NE(options, nullptr);
  COptionsSlider* slider = options->GetVolumeSlider();
  slider->SetValue(0.5f);
  RunEngineFrame();
  const TRect& panel = options->GetAbsRect();
  const TVec2 start = slider->KnobCentre();
  const int x = panel.left + static_cast<int>(start.x), y = panel.top + static_cast<int>(start.y);

  Send(TInputEvent::MouseMove, x, y);
  Send(TInputEvent::LeftDown, x, y);
  ASSERT_TRUE(slider->IsDragging());
  Send(TInputEvent::MouseMove, x + 20, y);
  const TVec2 dragged = slider->KnobCentre();
  EXPECT_EQ(dragged.x, start.x + 20);
  // Past the track's end and off the dialog: the knob stays where the track let it.
  Send(TInputEvent::MouseMove, panel.right + 60, y + 100);
  EXPECT_EQ(slider->KnobCentre().x, dragged.x);
  Send(TInputEvent::LeftUp, panel.right + 60, y + 100);
  EXPECT_FALSE(slider->IsDragging());

  // The pointer comes back over the dialog and clicks its title three times: the knob stays.
  for (int i = 0; i < 3; ++i) {
    screen_input::Click((panel.left + panel.right) / 2, panel.top + 30);
    screen_input::Click(x - 40, y);  // on the track, off the knob
  }
  EXPECT_EQ(slider->KnobCentre().x, dragged.x);
  EXPECT_FALSE(slider->IsDragging());
  ASSERT_EQ(live_dialogs::LiveDialog<COptions>(), options);
}

// A new player starts full screen: the first click on "Full screen" goes to a window, and
// the box is drawn without its tick at once and on every frame after.
class OptionsFullScreen : public GameStart {
 protected:
  void SetUp() override { Start(1280, 1024, true); }
};

TEST_F(OptionsFullScreen, TheFirstClickOnFullScreenSwitchesToAWindowAndDrawsTheBoxUnticked) {
  OpenOptions();
  RunFramesUntil([] { return live_dialogs::LiveDialog<COptions>() != nullptr; });
  for (int i = 0; i < 30; ++i) RunEngineFrame();  // faded in
  COptions* options = live_dialogs::LiveDialog<COptions>();
  ASSERT_NE(options, nullptr);
  COptionsCheckBox* box = options->GetFullscreenBox();
  ASSERT_TRUE(box->IsChecked());
  const TRect& panel = options->GetAbsRect();
  const TVec2 centre = box->GetHandleVector("check.pos");
  const int x = panel.left + static_cast<int>(centre.x), y = panel.top + static_cast<int>(centre.y);
  const TPoint before = screen_input::WindowPoint(x, y);
  const uint32_t ticked = screen_input::PixelAt(before.x, before.y);

  screen_input::Click(x, y);
  for (int i = 0; i < 10; ++i) RunEngineFrame();
  EXPECT_FALSE(GetSettingsStore()->IsFullscreen());
  EXPECT_FALSE(box->IsChecked());
  const TPoint after = screen_input::WindowPoint(x, y);
  EXPECT_FALSE(screen_input::Near(screen_input::PixelAt(after.x, after.y), ticked))
      << std::hex << ticked << " drawn at the box's middle before and after the click";
}

// Opened from the map's menu, each click on "Full screen" switches at once, however many
// switches came before and whether or not the dialog was closed and opened again between
// them; the dialog stays open through every switch.
class OptionsFullScreenFromMap : public MapPlayStart {
 protected:
  void StartEngine() override { Start(1280, 1024, true); }

  static COptions* OpenOptionsFromMapMenu() {
    CLocationPanel* panel = CurrentLocationPanel;
    if (!panel) OpenWindow(panel = new CLocationPanel);  // the map opened straight from the start
    panel->MoveIn();
    RunFramesUntil([panel] { return !panel->IsMoving(); });
    for (const auto& held : panel->Buttons()) {
      const auto* button = dynamic_cast<const CButton<IPanel>*>(held.get());
      if (!button || button->GetName() != "menu") continue;
      const TPoint at = live_dialogs::ButtonCentre(*button, panel->GetAbsRect());
      screen_input::Click(at.x, at.y);
    }
    RunFramesUntil([] { return live_dialogs::LiveDialog<CMapMenu>() != nullptr; });
    RunGameTime(600);
    live_dialogs::ClickButton(live_dialogs::LiveDialog<CMapMenu>(), "options");
    RunFramesUntil([] { return live_dialogs::LiveDialog<COptions>() != nullptr; });
    RunGameTime(600);
    return live_dialogs::LiveDialog<COptions>();
  }
  // The options from the map's menu, the map's welcome and the tutorial question answered
  // first, as a new player meets them.
  COptions* OpenOptionsPastTheMapsWelcome() {
    Dismiss(0, "the map's welcome");
    Dismiss(kEscape, "the tutorial question");
    RunFramesUntil([] { return !TopFader() && !GetSwitchingFlag(); });
    return OpenOptionsFromMapMenu();
  }
  // The middle of the full-screen box, on the screen.
  static TPoint BoxMiddle(COptions* options) {
    const TVec2 centre = options->GetFullscreenBox()->GetHandleVector("check.pos");
    const TRect& panel = options->GetAbsRect();
    return TPoint(panel.left + static_cast<int>(centre.x), panel.top + static_cast<int>(centre.y));
  }
  static uint32_t DrawnAt(const TPoint& at) {
    const TPoint pixel = screen_input::WindowPoint(at.x, at.y);
    return screen_input::PixelAt(pixel.x, pixel.y);
  }
  // The dialog as the screen shows it: the colour at each point of a grid over the dialog,
  // read through the letterbox of the moment, but for the full-screen box's row (its tick changes).
  static std::vector<uint32_t> DialogAsShown(COptions* options) {
    const TRect& panel = options->GetAbsRect();
    const int boxTop = BoxMiddle(options).y - 16, boxBottom = BoxMiddle(options).y + 16;
    std::vector<uint32_t> shown;
    for (int y = panel.top + 4; y < panel.bottom - 4; y += 12) {
      if (y >= boxTop && y <= boxBottom) continue;  // the box changes its tick
      for (int x = panel.left + 4; x < panel.right - 4; x += 12) shown.push_back(DrawnAt(TPoint(x, y)));
    }
    return shown;
  }
  // One click on the box, then a second and a half of frames as a player waits.
  static void ClickBoxAndWait(COptions* options) {
    const TPoint at = BoxMiddle(options);
    screen_input::Click(at.x, at.y);
    RunFramesWhileSwitching();
    RunGameTime(1500);
  }
  // A real click through the window's message queue, as the display server hands it over:
  // the press starts the switch, which runs while the press is handled, and the release,
  // made at the same pixel of the old picture, comes out of the queue after the switch.
  static void ClickBoxThroughTheQueueAndWait(COptions* options, const TPoint& offset) {
    const TPoint at(BoxMiddle(options).x + offset.x, BoxMiddle(options).y + offset.y);
    const TPoint pixel = screen_input::WindowPoint(at.x, at.y);
    const TLParam where = MakeLParam(static_cast<uint32_t>(pixel.x), static_cast<uint32_t>(pixel.y));
    PostWindowMessage(WM_MOUSEMOVE, 0, where);
    PostWindowMessage(WM_LBUTTONDOWN, MK_LBUTTON, where);
    PostWindowMessage(WM_LBUTTONUP, 0, where);
    TMessage message;
    while (PeekWindowMessage(&message)) DispatchWindowMessage(GetMainWindow(), message);
    RunEngineFrame();
    RunFramesWhileSwitching();
    RunGameTime(1500);
  }
};

TEST_F(OptionsFullScreenFromMap, EveryClickOnFullScreenSwitchesAndTheBoxIsDrawnInTheNewState) {
  COptions* options = OpenOptionsPastTheMapsWelcome();
  ASSERT_NE(options, nullptr);
  ASSERT_TRUE(GetSettingsStore()->IsFullscreen());
  const uint32_t ticked = DrawnAt(BoxMiddle(options));
  uint32_t unticked = 0;

  for (const char* round : {"first opening", "opened again"}) {
    SCOPED_TRACE(round);
    for (const bool full : {false, true}) {
      SCOPED_TRACE(full ? "back to full screen" : "to a window");
      ClickBoxAndWait(options);
      ASSERT_EQ(live_dialogs::LiveDialog<COptions>(), options) << "the dialog closed; on top: " << DescribeTop();
      EXPECT_EQ(GetSettingsStore()->IsFullscreen(), full);
      EXPECT_EQ(options->GetFullscreenBox()->IsChecked(), full);
      const uint32_t drawn = DrawnAt(BoxMiddle(options));
      if (!full && unticked == 0) unticked = drawn;
      EXPECT_TRUE(screen_input::Near(drawn, full ? ticked : unticked)) << std::hex << drawn;
      EXPECT_FALSE(screen_input::Near(drawn, full ? unticked : ticked)) << std::hex << drawn;
    }
    screen_input::Key(27);
    RunFramesUntil([] { return live_dialogs::LiveDialog<CMapMenu>() != nullptr; });
    RunGameTime(600);
    live_dialogs::ClickButton(live_dialogs::LiveDialog<CMapMenu>(), "options");
    RunFramesUntil([] { return live_dialogs::LiveDialog<COptions>() != nullptr; });
    RunGameTime(600);
    options = live_dialogs::LiveDialog<COptions>();
    ASSERT_NE(options, nullptr);
  }
}

// Mends: each switch decoded every picture of the game again from its file before the
// window took its new size, seconds in which the screen kept its old picture at the old
// size. The pictures keep their textures through the switch, and the frame after the
// click shows the dialog as it shows once it has settled at the new size.
TEST_F(OptionsFullScreenFromMap, EachSwitchKeepsThePicturesAndItsNextFrameShowsTheDialogAtTheNewSize) {
  COptions* options = OpenOptionsPastTheMapsWelcome();
  ASSERT_NE(options, nullptr);
  // Pictures on the screen: the map panel's strip and buttons, and the dialog's own.
  std::vector<std::pair<TSafePointer<TTexture*>, TGpuTexture*>> pictures;
  for (const char* name : {"images/panel_level", "buttons/small", "buttons/aeroplane", "backgrounds/black"}) {
    TSafePointer<TTexture*> texture = GetAssetManager()->GetGlobalPool()->GetTexture(name);
    ASSERT_TRUE(texture.IsSet() && texture->GetDeviceTexture()) << name;
    pictures.emplace_back(texture, texture->GetDeviceTexture());
  }
  for (const bool full : {false, true}) {
    SCOPED_TRACE(full ? "back to full screen" : "to a window");
    const TPoint at = BoxMiddle(options);
    screen_input::Click(at.x, at.y);
    ASSERT_EQ(GetSettingsStore()->IsFullscreen(), full);
    for (const auto& [texture, device] : pictures)
      EXPECT_EQ(texture->GetDeviceTexture(), device) << texture->GetName() << " was made again";
    const std::vector<uint32_t> first = DialogAsShown(options);
    RunGameTime(1500);
    const std::vector<uint32_t> settled = DialogAsShown(options);
    int differ = 0;
    for (size_t i = 0; i < settled.size(); ++i) differ += !screen_input::Near(first[i], settled[i]);
    EXPECT_EQ(differ, 0) << differ << " of " << settled.size() << " points of the dialog show other colours";
  }
}

// The click's release, made before the switch at the box's pixel of the old picture, is read
// after it through the new size, where that pixel is somewhere else in the dialog: it must
// neither close the dialog nor leave the next click without its switch.
TEST_F(OptionsFullScreenFromMap, AClicksReleaseHandedOverAfterItsSwitchLeavesTheNextClickItsOwnSwitch) {
  COptions* options = OpenOptionsPastTheMapsWelcome();
  ASSERT_NE(options, nullptr);
  ASSERT_TRUE(GetSettingsStore()->IsFullscreen());
  // Clicks on the box and along its caption, which takes clicks as the box does.
  const TPoint offsets[] = {{0, 0}, {0, 9}, {60, 9}, {120, 9}, {170, 9}, {170, 0}, {120, -9}, {60, -9}};
  bool full = true;
  for (const TPoint& offset : offsets) {
    SCOPED_TRACE("a click " + std::to_string(offset.x) + ", " + std::to_string(offset.y) + " from the box's middle");
    full = !full;
    ClickBoxThroughTheQueueAndWait(options, offset);
    ASSERT_EQ(live_dialogs::LiveDialog<COptions>(), options) << "the dialog closed; on top: " << DescribeTop();
    EXPECT_EQ(GetSettingsStore()->IsFullscreen(), full);
    EXPECT_EQ(options->GetFullscreenBox()->IsChecked(), full);
  }
}

}  // namespace
