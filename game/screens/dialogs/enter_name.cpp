#include "game/screens/dialogs/enter_name.h"

#include "anim/core/engine_access.h"
#include "anim/models/text_model.h"
#include "engine/text/font_manager.h"
#include "engine/text/wide_text.h"
#include "game/screens/dialogs/dialog_fader.h"
#include "game/screens/dialogs/info.h"

namespace {

// One code unit of the basic plane as UTF-8.
std::string UnitToUtf8(char16_t unit) {
  std::string out;
  if (unit < 0x80) {
    out += static_cast<char>(unit);
  } else if (unit < 0x800) {
    out += static_cast<char>(0xC0 | (unit >> 6));
    out += static_cast<char>(0x80 | (unit & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (unit >> 12));
    out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (unit & 0x3F));
  }
  return out;
}

}  // namespace

CEnterName::CEnterName(EnterCallBack callback) : callback_(std::move(callback)) {}

void CEnterName::Build() {
  GetAnimator().SetTexturePool(GlobalTexturePool());
  GetAnimator().Load("effects/entername.xml", false);
  SetText("entername", "text");
}

void CEnterName::Setup(TWindowFader* fader, const std::string& name, const std::string& initialText) {
  Build();
  AddTextButton("yes", "def", "yes");
  AddTextButton("no", "def", "cancel");
  PlaceButtons(fader, name, 0, 0);
  name_ = initialText;
  ShowName();
}

void CEnterName::OnButton(const std::string& name) {
  if (name == "no") {
    RequestHide();
  } else if (name == "yes") {
    if (name_.empty()) {
      OpenInfo("pleaseenteraname");
      return;
    }
    // The callback may close what owns this dialog: it is asked over a copy (the member
    // itself was freed with the dialog while it ran).
    EnterCallBack callback = callback_;
    if (callback && callback(name_)) {
      RequestHide();
    } else {
      // Any refusal (a name in use, a ';', a full list) keeps the entry open and says so:
      // closing it would leave a row on screen for a player the list never took.
      OpenInfo("nameinuse");
    }
  }
}

bool CEnterName::OnKey(int32_t code) {
  if (code == 8 && !name_.empty()) {
    // The whole last character: its continuation bytes, then its lead byte.
    while (!name_.empty() && (static_cast<unsigned char>(name_.back()) & 0xC0) == 0x80) name_.pop_back();
    if (!name_.empty()) name_.pop_back();
    ShowName();
  } else if (code == 13) {
    OnButton("yes");
  }
  return true;
}

bool CEnterName::OnChar(int32_t code) {
  const char byte[2] = {static_cast<char>(code & 0xFF), 0};
  const std::u16string wide = AnsiToWide(byte);
  if (wide.size() != 1) return true;
  const char16_t unit = wide[0];
  if (unit <= 32 || unit == 0x7F || (unit >= 0x80 && unit < 0xA0) || unit == u';') return true;
  if (Utf8ToWide(name_.c_str()).size() >= kMaxNameUnits) return true;
  if (g_fontManager && !g_fontManager->HasGlyph(static_cast<uint16_t>(unit), "Cambria")) return true;
  name_ += UnitToUtf8(unit);
  ShowName();
  return true;
}

void CEnterName::ShowName() {
  if (auto* input = CastByTag<CText>(GetAnimator().GetModel("input"))) input->SetText(name_);
  GetAnimator().Update(0.0f);
}

CEnterName* OpenEnterName(const std::string& initialText, EnterCallBack callback) {
  auto* fader = new CDialogFader;
  auto* entry = new CEnterName(std::move(callback));
  entry->Setup(fader, "pop", initialText);
  fader->Show();
  return entry;
}
