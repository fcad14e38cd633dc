#pragma once
// Test hook for end-to-end runs: with KV_CAPTURE_FRAME=<n> and KV_CAPTURE_FILE=<path>,
// the back buffer of the n-th presented frame (counting from 1) is written to the path
// as a binary PPM picture just before it is shown.

// Called by the present with the back buffer complete.
void CaptureFrameIfAsked();

// Bench hook: with KV_REPORT_FIRST_FRAME=1 the first present writes the line
// "first frame presented" to the standard error once the frame is handed to the window.
void ReportFirstFrameIfAsked();
