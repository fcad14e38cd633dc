#include "anim/particles/cre_func_color.h"

#include <memory>

#include "engine/xml/xml_reads.h"
#include "platform/runtime/random.h"

uint32_t TCreFuncColor_Rnd::Generate() {
  if (colours.empty()) return 0;
  return colours[static_cast<size_t>(Rand()) % colours.size()];
}

void TCreFuncColor_Rnd::Load(TXmlNode& node) {
  // The cursor of the walk is reused for every child, so the last CCOLOR is copied.
  std::unique_ptr<TXmlNode> last;
  ForEachChild(node, [&](TXmlNode& child) {
    if (!child.IsName("CCOLOR")) return;
    last = std::make_unique<TXmlNode>();
    last->CopyFrom(child);
  });
  if (!last) return;
  ForEachChild(*last, [&](TXmlNode& colour) {
    if (!colour.IsName("COLOR")) return;
    // A value outside a byte would spill into the next channel.
    const auto byte = [&](const char* name) { return static_cast<uint32_t>(IntAttribute(colour, name)) & 0xFFu; };
    colours.push_back((byte("r") << 16) | (byte("g") << 8) | byte("b"));
  });
}
