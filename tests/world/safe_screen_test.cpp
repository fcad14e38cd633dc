// The code lock's screen: digits through DispatchMessage, the check after the delay,
// refused codes cleared, "cancel", and the screen hidden until the first digit.

#include <gtest/gtest.h>

#include "anim/models/text_model.h"
#include "game/world/puzzles/safe_screen.h"
#include "tests/support/test_support.h"
#include "tests/world/scene_fixture.h"

using world_test::SceneTest;

namespace {

class SafeScreenTest : public SceneTest {
 protected:
  // The script accepts "1234" and counts its checks in the value "checks".
  CSafeScreen& LoadScreen() {
    Load(R"(<SAFE_SCREEN id="screen" defModel="wide" numbers="4" delay="1.5" draw="false" red="0" green="255" blue="0" size="20">
  <SCRIPT>function CheckCode()
  checks = (checks or 0) + 1
  SetValue(myId, 'checks', '' .. checks)
  if GetValue(myId, 'code') == '1234' then return 'true' end
  return 'false'
end</SCRIPT></SAFE_SCREEN>)");
    auto* screen = CastByTag<CSafeScreen>(quest_->FindEntity("screen"));
    if (!screen) throw std::runtime_error("no screen");
    return *screen;
  }
  void Enter(const std::string& digits) {
    for (char digit : digits) quest_->DispatchMessage("screen", "enter_code", std::string(1, digit));
  }
};

}  // namespace

TEST_F(SafeScreenTest, DigitsCollectUpToTheirNumberAndTheScreenShowsFromTheFirst) {
  CSafeScreen& screen = LoadScreen();
  EXPECT_EQ(screen.GetKind(), "SAFE_SCREEN");
  EXPECT_EQ(screen.GetValue("code"), " ");
  EXPECT_FALSE(screen.IsDrawn());
  // Through the script function as a digit's Pick sends it.
  quest_->RunScriptChunk("DispatchMessage('screen', 'enter_code', '1')");
  EXPECT_TRUE(screen.IsDrawn());
  // Shown, but its value still says hidden: a saved screen comes back hidden.
  EXPECT_EQ(screen.GetValue("draw"), "false");
  for (const char* code : {"12", "123", "1234"}) {
    Enter(std::string(1, code[std::string(code).size() - 1]));
    EXPECT_EQ(screen.GetValue("code"), code);
    EXPECT_EQ(screen.GetText()->GetText(), code);
  }
  Enter("5");
  EXPECT_EQ(screen.GetValue("code"), "1234");
  EXPECT_TRUE(screen.IsComplete());
  quest_->DispatchMessage("box", "enter_code", "1");  // not a screen: ignored
}

TEST_F(SafeScreenTest, TheFirstCheckWaitsOutTheDelayAndARefusedCodeIsCleared) {
  CSafeScreen& screen = LoadScreen();
  Enter("9999");
  for (int update = 1; update <= 3; ++update) {
    screen.Update(0.5f);
    EXPECT_EQ(screen.GetValue("checks"), "") << update;  // 1.5 is not past the delay
  }
  screen.Update(0.5f);
  EXPECT_EQ(screen.GetValue("checks"), "1");
  EXPECT_EQ(screen.GetValue("code"), " ");
  EXPECT_EQ(screen.GetText()->GetText(), " ");
  // Later codes are checked on the next update; an accepted one stays.
  Enter("1234");
  screen.Update(0.01f);
  EXPECT_EQ(screen.GetValue("checks"), "2");
  EXPECT_EQ(screen.GetValue("code"), "1234");
}

TEST_F(SafeScreenTest, CancelDuringTheDelayLeavesTheCheckToRunOnABlank) {
  CSafeScreen& screen = LoadScreen();
  Enter("1234");
  quest_->DispatchMessage("screen", "cancel", "");
  EXPECT_EQ(screen.GetValue("code"), " ");
  EXPECT_TRUE(screen.IsComplete());
  for (int update = 0; update < 4; ++update) screen.Update(0.5f);
  EXPECT_EQ(screen.GetValue("checks"), "1");
  EXPECT_EQ(screen.GetValue("code"), " ");
}

// The digits start at the middle of the picture in whole pixels, halves cut.
TEST_F(SafeScreenTest, TheTextStartsAtThePicturesMiddleInWholePixels) {
  Load(R"(<SAFE_SCREEN id="screen" numbers="4" size="20">
  <MODEL master="room" tex_name="wide" textured="true" x="300" y="400" w="41" h="21" lev="0"/></SAFE_SCREEN>)");
  auto* screen = CastByTag<CSafeScreen>(quest_->FindEntity("screen"));
  ASSERT_NE(screen, nullptr);
  const TVec2 at = screen->GetText()->pos.GetValue();
  EXPECT_EQ(at.x, 320.0f);
  EXPECT_EQ(at.y, 410.0f);
}

// Mends: "nan" or "1e30" in the screen's numbers, size or colour reached an integer cast.
TEST_F(SafeScreenTest, DamagedNumbersAreLoggedAndHeldToTheirRanges) {
  struct Case {
    const char* numbers;
    const char* code;  // after the digits 1 to 5
  };
  const Case cases[] = {{.numbers = "nan", .code = " "},
                        {.numbers = "1e30", .code = "12345"},
                        {.numbers = "-2", .code = " "},
                        {.numbers = "3", .code = "123"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.numbers);
    testing_support::LogCapture log;
    Load(std::string(
             R"(<SAFE_SCREEN id="screen" defModel="wide" red="nan" green="1e30" blue="-4" size="1e30" numbers=")") +
         c.numbers + R"("/>)");
    Enter("12345");
    EXPECT_EQ(quest_->FindEntity("screen")->GetValue("code"), c.code);
    for (const char* damaged : {"red=nan", "green=1e30", "blue=-4", "size=1e30"})
      EXPECT_TRUE(log.Contains(std::string("safe screen ") + damaged + " is damaged")) << damaged;
  }
}
