/*
 * Parses one script that mixes good and bad lines, then checks the messages kept and the errors
 * logged.
 */
#include "platform/window/input_script.h"

#include <gtest/gtest.h>

#include "tests/support/test_support.h"

TEST(InputScript, LinesBecomeMessagesAndBadLinesAreSkipped) {
  testing_support::LogCapture log;
  const auto script = ParseInputScript(
      "# frame message a b\n"
      "10 WM_MOUSEMOVE 500 400\n"
      "15 WM_KEYDOWN 0x1B 0x00010001\n"
      "\n"
      "16 0x0102 65\n"
      "17 WM_NOTHING 1 2\n"
      "x WM_CLOSE\n"
      "18 WM_LBUTTONUP 1 2z\n"
      "40 WM_CLOSE\n");
  ASSERT_EQ(script.size(), 4u);
  EXPECT_EQ(script[0].frame, 10);
  EXPECT_EQ(script[0].message.message, WM_MOUSEMOVE);
  // A mouse line's two numbers are packed into lParam, x low and y high; a key line's fill wParam
  // and lParam.
  EXPECT_EQ(LowWord(script[0].message.lParam), 500u);
  EXPECT_EQ(HighWord(script[0].message.lParam), 400u);
  EXPECT_EQ(script[1].message.wParam, 0x1Bu);
  EXPECT_EQ(script[1].message.lParam, 0x00010001);
  EXPECT_EQ(script[2].message.message, WM_CHAR);
  EXPECT_EQ(script[2].message.wParam, 65u);
  EXPECT_EQ(script[3].frame, 40);
  EXPECT_EQ(script[3].message.message, WM_CLOSE);
  // Frames 17, x and 18 fail; the comment and the blank line log nothing.
  EXPECT_EQ(log.errors().size(), 3u);
}
