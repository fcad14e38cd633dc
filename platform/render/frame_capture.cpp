/*
 * Counts presented frames and writes the requested ones out as pictures. The environment is read
 * once, on the first query or present; later changes to the frame list have no effect.
 * CaptureFrameIfAsked advances the counter and must run once per present, after queued draws are
 * flushed and before the swap, while NextPresentIsCaptured only looks one frame ahead.
 */
#include "platform/render/frame_capture.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/render/gpu_device.h"
#include "platform/runtime/log.h"

namespace {

int g_frame = 0;
bool g_read = false;
std::vector<int> g_captureFrames;  // empty: off

void WritePpm(const char* path, int32_t width, int32_t height, const std::vector<uint32_t>& argb) {
  FILE* file = std::fopen(path, "wb");
  if (!file) {
    LogError("Cannot write the frame capture %s", path);
    return;
  }
  std::fprintf(file, "P6\n%d %d\n255\n", width, height);
  std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t c = argb[static_cast<size_t>(y) * width + x];
      // Pixels are 0xAARRGGBB; PPM holds no alpha, so the top byte is dropped and 0x80FF4020 is
      // written as FF 40 20.
      row[x * 3 + 0] = static_cast<uint8_t>(c >> 16);
      row[x * 3 + 1] = static_cast<uint8_t>(c >> 8);
      row[x * 3 + 2] = static_cast<uint8_t>(c);
    }
    std::fwrite(row.data(), 1, row.size(), file);
  }
  std::fclose(file);
}

}  // namespace

std::vector<int> ParseCaptureFrames(const std::string& list) {
  std::vector<int> frames;
  size_t start = 0;
  // With <=, a trailing comma still yields an empty last entry: "30," gives 30 and one logged
  // skip.
  while (start <= list.size()) {
    size_t end = list.find(',', start);
    if (end == std::string::npos) end = list.size();
    const std::string entry = list.substr(start, end - start);
    char* rest = nullptr;
    const long frame = std::strtol(entry.c_str(), &rest, 10);
    // strtol clamps overflowing numbers to the limits of long, which this range refuses; it also
    // keeps the cast to int lossless.
    if (entry.empty() || *rest != '\0' || frame <= 0 || frame > 100000000) {
      LogError("KV_CAPTURE_FRAME: \"%s\" is no frame number, skipped", entry.c_str());
    } else {
      frames.push_back(static_cast<int>(frame));
    }
    start = end + 1;
  }
  return frames;
}

std::string CaptureFileForFrame(const std::string& file, int frame, bool severalFrames) {
  if (!severalFrames) return file;
  const size_t slash = file.find_last_of('/');
  size_t dot = file.find_last_of('.');
  // A dot in a folder name or at the start of the file name begins no extension: "out.d/day"
  // becomes "out.d/day_30" and ".ppm" becomes ".ppm_30".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash) ||
      dot == (slash == std::string::npos ? 0 : slash + 1))
    dot = file.size();
  return file.substr(0, dot) + "_" + std::to_string(frame) + file.substr(dot);
}

namespace {

void ReadCaptureFrames() {
  if (g_read) return;
  g_read = true;
  const char* frames = std::getenv("KV_CAPTURE_FRAME");
  // Frames are listed only when a file is named too, so a non-empty list implies that
  // KV_CAPTURE_FILE was set; CaptureFrameIfAsked relies on this when it reads the variable again.
  if (frames && std::getenv("KV_CAPTURE_FILE")) g_captureFrames = ParseCaptureFrames(frames);
}

}  // namespace

bool NextPresentIsCaptured() {
  ReadCaptureFrames();
  // g_frame holds the number of presents already counted, so the coming one is g_frame + 1.
  for (int frame : g_captureFrames)
    if (frame == g_frame + 1) return true;
  return false;
}

void CaptureFrameIfAsked() {
  ReadCaptureFrames();
  if (g_captureFrames.empty()) return;
  ++g_frame;
  bool asked = false;
  for (int frame : g_captureFrames) asked = asked || frame == g_frame;
  if (!asked) return;
  int32_t width = 0, height = 0;
  GpuBackBufferSize(&width, &height);
  if (width <= 0 || height <= 0) return;
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  GpuReadPixels(0, 0, width, height, pixels.data());
  const std::string file = CaptureFileForFrame(std::getenv("KV_CAPTURE_FILE"), g_frame, g_captureFrames.size() > 1);
  WritePpm(file.c_str(), width, height, pixels);
  LogInfo("Frame %d captured", g_frame);
}

void ReportFirstFrameIfAsked() {
  // The first frame presents an empty screen; the second shows what the first drew.
  static int presented = 0;
  // After two presents the counter stops, and later calls return without reading the environment.
  if (presented >= 2) return;
  ++presented;
  const char* asked = std::getenv("KV_REPORT_FIRST_FRAME");
  if (asked && asked[0] == '1') {
    std::fputs(presented == 1 ? "first frame presented\n" : "frame 2 presented\n", stderr);
    std::fflush(stderr);
  }
}
