// Bitmap font files (".bft" payloads): any input must load as a bounded font or be
// refused, and laying a text out with every size that loaded must stay in bounds.

#include <cstdint>

#include "engine/text/font.h"
#include "engine/text/text_layout.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TExactInput exact(data, size);
  SBinary& buffer = exact.binary;
  TFont font;
  if (!font.Load(buffer, "fuzz")) return 0;
  for (const auto& [fontSize, record] : font.sizeRecords) {
    TTextStyle style;
    style.boxWidth = 200;
    style.boxHeight = 100;
    style.size = static_cast<int16_t>(fontSize);
    style.autoSize = 1;
    font.ChooseLayout(style, "Ab <br>c<t>d \xC3\xA9 ");
  }
  return 0;
}
