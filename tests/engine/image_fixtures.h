#pragma once
// Small pictures made in memory for the asset tests.

#include <string>

#include "engine/assets/image_file.h"
#include "tests/support/image_maker.h"

namespace image_fixtures {

using testing_support::MakeImage;

std::string PngBytes(const TImage& image);
// A baseline (or progressive) JPEG of the picture's colours.
std::string JpegBytes(const TImage& image, bool progressive = false);

}  // namespace image_fixtures
