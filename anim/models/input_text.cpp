/*
 * Routes loading, updating and drawing to a text model and two pictures, and edits a byte string
 * that goes to the text model after each change. Both pictures are updated whichever is shown, so
 * a change of the active flag needs no catching up at the next draw.
 */
#include "anim/models/input_text.h"

#include <algorithm>

#include "engine/text/font_manager.h"
#include "engine/text/wide_text.h"
#include "engine/util/string_util.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"

CInputText::CInputText(CAnimator* owner, const std::string& name)
    : CSpriteTransformModel(owner, name),
      textModel_(std::make_unique<CText>(owner, name)),
      activePicture_(std::make_unique<CSpriteAnimModel>(owner, name + "active")),
      inactivePicture_(std::make_unique<CSpriteAnimModel>(owner, name + "inactive")) {}

CInputText::~CInputText() = default;

void CInputText::Load(TXmlNode& node) {
  textModel_->Load(node);
  activePicture_->Load(node);
  inactivePicture_->Load(node);
  const std::string active = node.GetAttribute("texture_active");
  const std::string inactive = node.GetAttribute("texture_inactive");
  if (!active.empty()) activePicture_->SetTexture(active);
  if (!inactive.empty()) inactivePicture_->SetTexture(inactive);
  // Kept within 16 bits: a damaged length would wrap.
  maxLength_ = static_cast<int16_t>(std::clamp(IntAttribute(node, "length"), -32768, 32767));
}

void CInputText::Draw() {
  (active_ ? activePicture_ : inactivePicture_)->Draw();
  textModel_->Draw();
}

void CInputText::Update(float dt) {
  activePicture_->Update(dt);
  inactivePicture_->Update(dt);
  textModel_->Update(dt);
}

void CInputText::OnChar(int32_t code) {
  if (code == 8) {
    // The test matters because pop_back on an empty string is undefined. Backspace comes before
    // the length check, so a full field can still be shortened.
    if (!text_.empty()) text_.pop_back();
    textModel_->SetText(text_);
    return;
  }
  if (maxLength_ > 0 && text_.size() >= static_cast<size_t>(maxLength_)) return;
  // Code 0x141 keeps only 0x41, "A". A low byte of 0 makes an empty string, which the next check
  // drops.
  const char byte[2] = {static_cast<char>(code & 0xFF), '\0'};
  const std::u16string wide = Utf8ToWide(byte);
  if (wide.empty() || g_fontManager == nullptr) return;  // no registry: no glyph to look up through null
  if (!g_fontManager->HasGlyph(wide[0], textModel_->Style().font)) return;
  text_ += byte[0];
  textModel_->SetText(text_);
}
