#include "platform/render/frame_capture.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/render/gpu_device.h"
#include "platform/runtime/log.h"

namespace {

int g_frame = 0;
int g_captureFrame = -1;  // -1: not read yet, 0: off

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
      row[x * 3 + 0] = static_cast<uint8_t>(c >> 16);
      row[x * 3 + 1] = static_cast<uint8_t>(c >> 8);
      row[x * 3 + 2] = static_cast<uint8_t>(c);
    }
    std::fwrite(row.data(), 1, row.size(), file);
  }
  std::fclose(file);
}

}  // namespace

void CaptureFrameIfAsked() {
  if (g_captureFrame < 0) {
    const char* frame = std::getenv("KV_CAPTURE_FRAME");
    g_captureFrame = frame && std::getenv("KV_CAPTURE_FILE") ? std::atoi(frame) : 0;
  }
  if (g_captureFrame <= 0 || ++g_frame != g_captureFrame) return;
  int32_t width = 0, height = 0;
  GpuBackBufferSize(&width, &height);
  if (width <= 0 || height <= 0) return;
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  GpuReadPixels(0, 0, width, height, pixels.data());
  WritePpm(std::getenv("KV_CAPTURE_FILE"), width, height, pixels);
  LogInfo("Frame %d captured", g_frame);
}

void ReportFirstFrameIfAsked() {
  static bool reported = false;
  if (reported) return;
  reported = true;
  const char* asked = std::getenv("KV_REPORT_FIRST_FRAME");
  if (asked && asked[0] == '1') {
    std::fputs("first frame presented\n", stderr);
    std::fflush(stderr);
  }
}
