#include "anim/models/text_model_creators.h"

#include "anim/models/text_model.h"
#include "engine/util/string_util.h"
#include "engine/xml/xml_node.h"

namespace {

// A text model reads colour channels as fractions of full and truncates channel × 255;
// the byte's fraction is written half a step up, so that six decimals bring back the
// same byte. Bytes written here would come back as byte × 255 (a brown label turned
// yellow).
std::string ChannelFraction(uint32_t colour, int shift) {
  const uint32_t byte = (colour >> shift) & 0xFFu;
  return FormatString("%f", (byte + 0.5) / 255.0);
}

CText* MakeTextModel(CAnimator* owner, const std::string& name, const std::string& text, const std::string& font,
                     float size, uint32_t colour, const std::string& alignX, const std::string& alignY,
                     float linePadding, float w, float h, bool ownTexture) {
  TXmlNode element("MODEL");
  element.SetAttribute("w", FormatString("%f", w));
  element.SetAttribute("h", FormatString("%f", h));
  element.SetAttribute("text", text);
  element.SetAttribute("line_padding", FormatString("%f", linePadding));
  element.SetAttribute("size", FormatString("%f", size));
  element.SetAttribute("align_x", alignX);
  element.SetAttribute("align_y", alignY);
  element.SetAttribute("font", font);
  element.SetAttribute("red", ChannelFraction(colour, 16));
  element.SetAttribute("green", ChannelFraction(colour, 8));
  element.SetAttribute("blue", ChannelFraction(colour, 0));
  if (ownTexture) element.SetAttribute("texture_id", "auto");
  auto* model = new CText(owner, name);
  model->Load(element);
  return model;
}

}  // namespace

CText* CreateTextModel(CAnimator* owner, const std::string& name, const std::string& text, const std::string& font,
                       float size, uint32_t colour, const std::string& alignX, const std::string& alignY,
                       float linePadding, float w, float h) {
  return MakeTextModel(owner, name, text, font, size, colour, alignX, alignY, linePadding, w, h, false);
}

CText* CreateTextModelEx(CAnimator* owner, const std::string& name, const std::string& text,
                         const std::string& font, float size, uint32_t colour, const std::string& alignX,
                         const std::string& alignY, float linePadding, float w, float h) {
  return MakeTextModel(owner, name, text, font, size, colour, alignX, alignY, linePadding, w, h, true);
}
