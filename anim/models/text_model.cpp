#include "anim/models/text_model.h"

#include <algorithm>
#include <cmath>

#include "anim/core/binary_fields.h"
#include "engine/app/application.h"
#include "engine/binary/binary.h"
#include "engine/math/channel_byte.h"
#include "engine/strings/flag_text.h"
#include "engine/text/font_manager.h"
#include "engine/util/replace_all.h"
#include "engine/util/string_util.h"
#include "engine/xml/xml_node.h"
#include "platform/runtime/log.h"

namespace {

// The attribute's text in value; false when it is absent or empty.
bool Read(const TXmlNode& node, const char* name, std::string& value) {
  value = node.GetAttribute(name);
  return !value.empty();
}

// Kept within 16 bits: a damaged value past them would wrap to a negative or wrong size.
int16_t ToInt16(const std::string& text) {
  return static_cast<int16_t>(std::clamp(StringToInt(text), -32768, 32767));
}

// "true" 1, "false" 0, anything else leaves the flag.
template <typename T>
void ReadFlag(const TXmlNode& node, const char* name, T& flag) {
  const std::string value = node.GetAttribute(name);
  if (IsFlagText(value)) flag = FlagFromText(value, false) ? 1 : 0;
}

template <typename T>
void ReadChoice(const TXmlNode& node, const char* name, const char* const (&choices)[3], T& field) {
  const std::string value = node.GetAttribute(name);
  for (int i = 0; i < 3; ++i) {
    if (value == choices[i]) field = i;
  }
}

}  // namespace

CText::CText(CAnimator* owner, const std::string& name)
    : CSpriteTransformModel(owner, name), sprite_(std::make_unique<TSprite>()) {
  pos.SetValue(TVec2(0, 0));
}

CText::~CText() = default;

bool CText::SetText(const std::string& text) {
  text_ = text;
  ApplyText(text_);
  return true;
}

void CText::ApplyText(const std::string& text) {
  if (text.find("<b>") != std::string::npos) style_.bold = 1;
  if (text.find("<i>") != std::string::npos) style_.italic = 1;
  std::string plain = text;
  for (const char* tag : {"<b>", "</b>", "<i>", "</i>"}) ReplaceAll(plain, tag, "");
  // No registry before start-up or after shutdown: nothing to render with.
  if (g_fontManager != nullptr) g_fontManager->RenderText(texture_, plain.c_str(), style_);
  sprite_->SetTexture(texture_);
}

void CText::Load(TXmlNode& node) {
  std::string value;
  style_.textureName = node.GetAttribute("texture_id");
  style_.colour = 0xFF000000u;
  const std::pair<const char*, int> channels[] = {{"alpha", 24}, {"red", 16}, {"green", 8}, {"blue", 0}};
  for (auto [name, shift] : channels) {
    if (!Read(node, name, value)) continue;
    style_.colour = (style_.colour & ~(0xFFu << shift)) | (ChannelByte(StringToFloat(value) * 255.0f) << shift);
  }
  ReadFlag(node, "debug", style_.debug);
  ReadFlag(node, "wrap", style_.wrap);
  ReadFlag(node, "auto_size", style_.autoSize);
  if (Read(node, "font", value)) style_.font = value;
  static const char* const kVertical[3] = {"top", "center", "bottom"};
  static const char* const kHorizontal[3] = {"left", "center", "right"};
  ReadChoice(node, "align_y", kVertical, style_.verticalAlign);
  ReadChoice(node, "align_x", kHorizontal, style_.horizontalAlign);
  text_ = node.GetAttribute("text");
  if (Read(node, "label", value)) text_ = Localize(value);
  if (Read(node, "size", value)) style_.size = ToInt16(value);
  if (Read(node, "width", value) || Read(node, "w", value)) style_.boxWidth = ToInt16(value);
  if (Read(node, "height", value) || Read(node, "h", value)) style_.boxHeight = ToInt16(value);
  if (Read(node, "x", value)) pos.SetX(StringToFloat(value));
  if (Read(node, "y", value)) pos.SetY(StringToFloat(value));
  if (Read(node, "angle", value)) angle.SetValue(StringToFloat(value));
  if (Read(node, "scale", value)) scale.SetValue(StringToFloat(value));
  if (Read(node, "trans", value)) trans.SetValue(StringToFloat(value));
  ApplyText(text_);
  PlaceSprite();
}

void CText::LoadBinary(SBinary& data) {
  text_ = "Temp";
  float number = 0;
  int16_t whole = 0;
  uint8_t ignored = 0;
  ReadOptionalString(data, text_);
  if (ReadOptionalFloat(data, number)) pos.SetX(number);
  if (ReadOptionalFloat(data, number)) pos.SetY(number);
  if (ReadOptionalFloat(data, number)) scale.SetValue(number);
  if (ReadOptionalFloat(data, number)) angle.SetValue(number);
  if (ReadOptionalFloat(data, number)) trans.SetValue(number);
  if (ReadOptionalI16(data, whole)) style_.boxWidth = whole;
  if (ReadOptionalI16(data, whole)) style_.boxHeight = whole;
  if (ReadOptionalI16(data, whole)) style_.size = whole;
  ReadOptionalByte(data, ignored);
  ReadOptionalByte(data, ignored);
  // A record cut short leaves defaults in the fields it lacks: said in the log, or the
  // damage would pass unseen.
  if (data.Failed()) LogError("Text model '%s': its record ends early", GetName().c_str());
  ApplyText(text_);
  PlaceSprite();
}

void CText::PlaceSprite() {
  const TVec2 p = pos.GetValue();
  sprite_->position = TVec3(p.x, p.y, 0);
  sprite_->angle = angle.GetValue();
  sprite_->scale = scale.GetVector();
  sprite_->SetAlpha(trans.GetValue());
  sprite_->UpdateTransform();
}

void CText::Update(float) {
  if (!sprite_->GetTexture().IsSet() && !text_.empty()) ApplyText(text_);
  // Whole pixels keep the text's texels sharp. Comparing the truncated position also
  // rounds a position that loading left unrounded, and rebuilds nothing while it stays:
  // compared unrounded, such a position would rebuild the text every frame.
  const TVec2 p(std::trunc(pos.GetValue().x), std::trunc(pos.GetValue().y));
  const TVec2 s = scale.GetVector();
  const float a = angle.GetValue();
  if (p.x != sprite_->position.x || p.y != sprite_->position.y || a != sprite_->angle || s != sprite_->scale) {
    sprite_->position = TVec3(p.x, p.y, 0);
    sprite_->scale = s;
    sprite_->angle = a;
    sprite_->UpdateTransform();
  }
  if (trans.GetValue() != sprite_->GetAlpha()) sprite_->SetAlpha(trans.GetValue());
}

void CText::Draw() { sprite_->Draw(); }
