/*
 * Shows the digits typed into a code lock and lets a script judge them. Messages append to or
 * blank the value "code", which records what was typed, and RefreshDisplay copies it into the
 * text. The digit that fills the code raises a flag, and Update then waits out the delay before
 * calling "CheckCode". A refusal blanks the code; an accepted one stays and, being full, takes no
 * more digits.
 */
#include "game/world/puzzles/safe_screen.h"

#include "anim/models/text_model.h"
#include "anim/models/text_model_creators.h"
#include "engine/math/float_math.h"
#include "engine/util/content_range.h"
#include "engine/util/number_in_range.h"
#include "engine/util/string_util.h"
#include "game/world/script/quest_host.h"

namespace {

constexpr char kEmptyCode[] = " ";

// "nan" or "1e30" in a screen's colour, size or digit count would reach an undefined
// integer cast; such values are held to their range and logged.
uint8_t ColourByte(const std::string& text, const char* what) {
  return static_cast<uint8_t>(ReadWholeNumberInRange(text, 0, 255, what));
}

}  // namespace

CSafeScreen::CSafeScreen(TXmlNode& element, CView* view) : CEntity(element, view) {
  textAnimator_ = std::make_unique<CAnimator>();
  CQuestHost* quest = GetQuest();
  textAnimator_->SetTexturePool(quest ? quest->GetPool() : nullptr);
  // The top byte is full opacity, then come red, green and blue: 255, 128 and 0 give 0xFFFF8000.
  const uint32_t colour = 0xFF000000u | (uint32_t{ColourByte(GetValue("red"), "safe screen red")} << 16) |
                          (uint32_t{ColourByte(GetValue("green"), "safe screen green")} << 8) |
                          ColourByte(GetValue("blue"), "safe screen blue");
  const auto size = static_cast<float>(
      ReadWholeNumberInRange(GetValue("size"), -kMaxContentPixels, kMaxContentPixels, "safe screen size"));
  // The digits are laid out in a box the display's size: a box of no size holds none,
  // and the display stayed dark.
  const float boxWidth = model_ ? static_cast<float>(model_->width) : 0.0f;
  const float boxHeight = model_ ? static_cast<float>(model_->height) : 0.0f;
  text_ = CreateTextModel(textAnimator_.get(), "text", "0", "fonts/arial.mvec", size, colour, "center", "center",
                          0.0f, boxWidth, boxHeight);
  textAnimator_->Models().push_back(text_);
  kind_ = "SAFE_SCREEN";
  digits_ = ReadWholeNumberInRange(GetValue("numbers"), 0, kMaxContentCount, "safe screen numbers");
  delay_ = StringToFloat(GetValue("delay"));
  if (model_)
    text_->pos.SetValue(TVec2(static_cast<float>(model_->x + model_->width / 2),
                              static_cast<float>(model_->y + model_->height / 2)));
  CDrawableEntity::SetValue("code", kEmptyCode);
  text_->SetText("");
  textAnimator_->Update(0.0f);
}

CSafeScreen::~CSafeScreen() {
  ClearSafePointers();
  textAnimator_.reset();
}

void CSafeScreen::OnMessage(const std::string& message, const std::string& argument) {
  if (message == "enter_code") {
    std::string code = GetValue("code");
    // A full code refuses more input, and a digit count of 0 refuses it from the start.
    if (static_cast<int32_t>(code.size()) >= digits_) return;
    draw_ = true;  // the flag only: the value "draw" keeps what the file said
    // The blank stands for no digits and must go before the first one is added, or it would count
    // towards the length.
    if (code == kEmptyCode) code.clear();
    code += argument;
    CDrawableEntity::SetValue("code", code);
    RefreshDisplay();
    // The test is for equality, so a message should carry one character: with four digits, "123"
    // plus "45" makes five and is not checked.
    if (static_cast<int32_t>(code.size()) == digits_) complete_ = true;
  } else if (message == "cancel") {
    CDrawableEntity::SetValue("code", kEmptyCode);
    RefreshDisplay();
  }
}

void CSafeScreen::RefreshDisplay() {
  text_->SetText(GetValue("code"));
  if (model_) {
    const float textWidth = static_cast<float>(text_->Style().measuredWidth);
    // In a picture at x 100 and 200 wide, a text 40 wide is centred at 300 - 25 - 5 = 270, so it
    // ends at 290.
    text_->pos.SetValue(TVec2(model_->x + model_->width - (textWidth + 10.0f) * 0.5f - 5.0f,
                              static_cast<float>(model_->y + model_->height / 2)));
  }
  textAnimator_->Update(0.0f);
}

void CSafeScreen::Draw() {
  CEntity::Draw();
  if (IsDrawn()) textAnimator_->Draw();
}

void CSafeScreen::Update(float dt) {
  CEntity::Update(dt);
  if (!complete_) return;
  if (!checked_) elapsed_ += dt;
  if (elapsed_ > delay_) {
    checked_ = true;
    // The flag falls before the script is asked, so a completed code is checked once and not again
    // on the next frame.
    complete_ = false;
    if (!CallScriptFunction("CheckCode", "", false)) {
      CDrawableEntity::SetValue("code", kEmptyCode);
      RefreshDisplay();
    }
  }
}
