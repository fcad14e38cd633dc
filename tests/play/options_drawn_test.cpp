// The options dialog as drawn in the started engine: with both sounds turned full up,
// each slider's knob stands on the cream panel, inside its outline, which is drawn
// whole beside it.

#include <gtest/gtest.h>

#include "game/screens/dialogs/options.h"
#include "game/screens/dialogs/options_widgets.h"
#include "tests/support/game/game_start_fixture.h"
#include "tests/support/game/live_dialogs.h"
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

}  // namespace
