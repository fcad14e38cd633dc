/*
 * Checks the two text helpers of frame capture: reading the list of frame numbers and naming the
 * file written for a frame.
 */
#include "platform/render/frame_capture.h"

#include <gtest/gtest.h>

#include "tests/support/test_support.h"

TEST(FrameCapture, AListOfFramesKeepsTheGoodEntriesInOrderAndLogsTheBadOnes) {
  struct Case {
    const char* list;
    std::vector<int> frames;
    bool logged;
  };
  const Case cases[] = {
      {"30", {30}, false},
      {"30,45,90", {30, 45, 90}, false},
      {"90,30", {90, 30}, false},
      {"30,,45", {30, 45}, true},
      {"30,abc,45x,-2,0", {30}, true},
      {"", {}, true},
      {"99999999999", {}, true},
  };
  // A new log for each case keeps one bad list from counting for the next. Entries must be whole
  // positive numbers that fit an int, so "45x" is dropped, not read as 45.
  for (const Case& c : cases) {
    testing_support::LogCapture log;
    EXPECT_EQ(ParseCaptureFrames(c.list), c.frames) << c.list;
    EXPECT_EQ(log.Contains("no frame number"), c.logged) << c.list;
  }
}

TEST(FrameCapture, SeveralFramesPutTheFrameNumberBeforeTheExtension) {
  struct Case {
    const char* file;
    bool several;
    const char* written;
  };
  const Case cases[] = {
      {"out/day.ppm", false, "out/day.ppm"},
      {"out/day.ppm", true, "out/day_30.ppm"},
      {"out/day", true, "out/day_30"},
      {"out.d/day", true, "out.d/day_30"},
      {"out/.hidden", true, "out/.hidden_30"},
      {"day.frame.ppm", true, "day.frame_30.ppm"},
  };
  // Only a dot inside the last path part, and not at its start, begins an extension: "out.d/day"
  // and "out/.hidden" get the number at the end.
  for (const Case& c : cases) EXPECT_EQ(CaptureFileForFrame(c.file, 30, c.several), c.written) << c.file;
}
