#pragma once
// Several captured frames of one run, checked by pixels and kept as PNG beside their
// PPM for a person to look at: the checks "<frame>@<x>,<y>,<RRGGBB>" grouped by frame.

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/assets/image_file.h"
#include "tests/e2e/captured_frame.h"

inline bool KeepAsPng(const TCapturedFrame& frame, const std::string& path) {
  TImage image;
  image.width = frame.width;
  image.height = frame.height;
  image.rgba.reserve(frame.rgb.size() / 3 * 4);
  for (size_t k = 0; k < frame.rgb.size(); k += 3) {
    image.rgba.insert(image.rgba.end(), {frame.rgb[k], frame.rgb[k + 1], frame.rgb[k + 2], 255});
  }
  if (WritePngFile(path, image)) return true;
  std::fprintf(stderr, "cannot write %s\n", path.c_str());
  return false;
}

// Reads frame n, keeps it as PNG beside its PPM and checks its "<x>,<y>,<RRGGBB>" pixels.
inline int CheckFrame(const std::string& capture, const std::string& number, const std::vector<std::string>& checks) {
  TCapturedFrame frame;
  if (!frame.Read(NumberedFrameFile(capture, number).c_str())) return 1;
  int failures = KeepAsPng(frame, NumberedFrameFile(capture, number, ".png")) ? 0 : 1;
  for (const std::string& check : checks) {
    std::printf("frame %s: ", number.c_str());
    failures += CheckPixel(frame, check.c_str()) == 0 ? 0 : 1;
  }
  return failures;
}

// The checks "<frame>@<x>,<y>,<RRGGBB>" by frame, in frame order; false (said on
// stderr) when one cannot be read.
inline bool GroupChecksByFrame(int count, char** checks, std::map<int, std::vector<std::string>>& frames) {
  for (int k = 0; k < count; ++k) {
    const std::string check = checks[k];
    const size_t at = check.find('@');
    const int frame = std::atoi(check.c_str());
    if (at == std::string::npos || frame <= 0) {
      std::fprintf(stderr, "cannot read the check %s\n", checks[k]);
      return false;
    }
    frames[frame].push_back(check.substr(at + 1));
  }
  return true;
}

// Checks every frame of the list; answers the number of failures.
inline int CheckFrames(const std::string& capture, const std::map<int, std::vector<std::string>>& frames) {
  int failures = 0;
  for (const auto& [frame, checks] : frames) failures += CheckFrame(capture, std::to_string(frame), checks);
  return failures;
}
