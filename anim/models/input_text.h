#pragma once
// A text entry field: a text model over one of two pictures (active or inactive), and
// the typed characters that the font can show. Nothing in the game makes one: no
// animation file can (the keyword "input_text" creates nothing).

#include <cstdint>
#include <memory>
#include <string>

#include "anim/models/sprite_anim_model.h"
#include "anim/models/text_model.h"

class CInputText : public CSpriteTransformModel {
 public:
  CInputText(CAnimator* owner, const std::string& name);
  ~CInputText() override;

  // The text model and both pictures read the same element; then "texture_active" and
  // "texture_inactive" name the pictures' textures and "length" the longest text (0 or
  // less: no limit).
  void Load(TXmlNode& node) override;
  void Draw() override;
  void Update(float dt) override;

  // 8 (backspace) takes the last byte off; any other code appends its low byte while the
  // text is shorter than the limit and the text model's font has a glyph for it.
  void OnChar(int32_t code);

  void SetActive(bool active) { active_ = active ? 1 : 0; }
  bool IsActive() const { return active_ != 0; }
  const std::string& GetText() const { return text_; }
  CText& TextModel() { return *textModel_; }
  CSpriteAnimModel& ActivePicture() { return *activePicture_; }
  CSpriteAnimModel& InactivePicture() { return *inactivePicture_; }

 private:
  std::unique_ptr<CText> textModel_;
  std::unique_ptr<CSpriteAnimModel> activePicture_;
  std::unique_ptr<CSpriteAnimModel> inactivePicture_;
  uint8_t active_ = 0;
  std::string text_;
  int16_t maxLength_ = 0;
};
