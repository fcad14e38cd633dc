/*
 * Turns an XML list of names into text models that scroll as one block. ReadCreditLines gives each
 * line an index and a fixed offset, and Build makes a caption and a shift model from each. The
 * effect's "pos" model drives the shifts, and each shift drives its caption.
 */
#include "game/screens/dialogs/credits.h"

#include "anim/core/engine_access.h"
#include "anim/models/common_handle.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "game/screens/dialogs/dialog_fader.h"
#include "platform/runtime/log.h"
#include "ui/model_bridge.h"

namespace {

constexpr int kLineStep = 25;
constexpr int kFirstOffset = -230;

}  // namespace

std::vector<TCreditLine> ReadCreditLines(const std::string& path) {
  std::vector<TCreditLine> lines;
  TXmlNode file;
  if (!TXmlNode::LoadXml(path, file)) {
    LogError("Credits: %s cannot be read; the credits stay empty", path.c_str());
    return lines;
  }
  int n = 0;
  for (TXmlNode& root : ChildElements(file)) {
    for (TXmlNode& section : ChildElements(root, "DEV")) {
      // With two lines in the first section, the title is at -230 and the lines at -205 and -180.
      // Index 3 stays empty, so the next title has index 4 and offset 25 * 4 - 230 = -130.
      lines.push_back({section.GetAttribute("id"), true, n, kLineStep * n + kFirstOffset});
      ++n;
      for (TXmlNode& line : ChildElements(section)) {
        lines.push_back({line.GetAttribute("val"), false, n, kLineStep * n + kFirstOffset});
        ++n;
      }
      ++n;  // an empty line after each section
    }
  }
  return lines;
}

CCredits::CCreditsText::CCreditsText() {
  SetName("credits_text");
  SetRect(TRect(135, 220, 135 + 320, 220 + 360));
}

void CCredits::Build() {
  GetAnimator().SetTexturePool(GlobalTexturePool());
  GetAnimator().Load("effects/credits.xml", false);

  text_ = new CCreditsText;
  AddChild(text_);
  CAnimator& lines = text_->GetAnimator();
  lines.SetTexturePool(GlobalTexturePool());
  lines.Load("effects/credits_text.xml", false);
  // Null when the effect has no such model; the captions are then still made but nothing scrolls
  // them.
  auto* scroll = CastByTag<CCommonVectorHandle>(lines.GetModel("pos"));

  for (const TCreditLine& line : ReadCreditLines("credits.txt")) {
    const std::string name = "text_" + std::to_string(line.index);
    NewCaptionModel(&lines, name, line.title ? 250 : 300, 30, line.title ? "<i>" + line.text + "</i>" : line.text,
                    "fonts/mtcorsiva", 24, line.title ? 0xFF000096u : 0xFF000000u);
    auto* shift = new CCommonVectorShiftModel(&lines, name + "_pos");
    lines.Models().push_back(shift);
    // The shift keeps this line's own distance, while the shared scroll position arrives through
    // its "h" handle.
    shift->shift.SetValue(TVec2(0.0f, static_cast<float>(line.offset)));
    shift->BindHandle(name + ".pos");
    if (scroll) scroll->BindHandle(name + "_pos.h");
  }
  // The loop appended shift models between the captions; this moves the handles ahead in the list.
  CAnimator::MoveCommonHandlesToFront(lines.Models());
  if (lines.GetAnimation("start")) lines.SetAnimation("start");
  // Applies the first positions at once, without advancing the scroll.
  lines.Update(0.0f);
}

void CCredits::Setup(TWindowFader* fader, const std::string& name) {
  Build();
  PlaceButtons(fader, name, 0, 0);
}

CCredits* OpenCredits() {
  auto* fader = new CDialogFader;
  auto* credits = new CCredits;
  credits->Setup(fader, "credits");
  fader->Show();
  return credits;
}
