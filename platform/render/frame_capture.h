#pragma once
// Test hook for end-to-end runs: with KV_CAPTURE_FRAME=<n> and KV_CAPTURE_FILE=<path>,
// the back buffer of the n-th presented frame (counting from 1) is written to the path
// as a binary PPM picture just before it is shown. KV_CAPTURE_FRAME may also list
// several frames ("30,45,90"): each is written to the path with its number inserted
// before the extension ("day.ppm" → "day_30.ppm").

#include <string>
#include <vector>

// Called by the present with the back buffer complete.
void CaptureFrameIfAsked();
// Whether the next present is one of the captured frames.
bool NextPresentIsCaptured();

// The frame numbers of a KV_CAPTURE_FRAME list, in the list's order. Entries that are
// not whole numbers above zero are logged and skipped.
std::vector<int> ParseCaptureFrames(const std::string& list);

// The file a frame is written to: `file` itself for a single frame, otherwise `file`
// with "_<frame>" before its extension (or at its end when it has none).
std::string CaptureFileForFrame(const std::string& file, int frame, bool severalFrames);

// Bench hook: with KV_REPORT_FIRST_FRAME=1 the first present writes the line
// "first frame presented" to the standard error once the frame is handed to the window,
// and the second (the first to show a drawn picture) "frame 2 presented".
void ReportFirstFrameIfAsked();
