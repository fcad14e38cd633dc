/*
 * Shows a film's subtitles by the film's clock. Load fills a list of messages with start and end
 * times, and Step looks only at the one under index, so entries are taken in file order. The value
 * of text.trans doubles as the state: at 0 the current message is not up yet, at 1 it is. Update
 * and FastForward move the clock before they call Step.
 */
#include "anim/core/engine_access.h"
#include "engine/app/application.h"
#include "engine/strings/flag_text.h"
#include "engine/util/string_util.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "game/screens/films/movie.h"
#include "ui/model_bridge.h"

namespace {

constexpr char kTextFile[] = "effects/film_text.xml";
constexpr float kFastForwardStep = 0.05f;

}  // namespace

CMovie::CSubtitles::CSubtitles() {
  animator_.SetTexturePool(GlobalTexturePool());
  animator_.Load(kTextFile, false);
  text_ = animator_.GetModel("text");
  if (CVectorHandle* pos = AsVectorHandle(animator_.GetHandle("text.pos"))) pos->SetValue(TVec2(512, 718));
  animator_.Update(0.0f);
}

void CMovie::CSubtitles::Load(const std::string& path) {
  TXmlNode file;
  TXmlNode::LoadXml(path, file);
  // The TIMELINE stands at the top of the file.
  for (TXmlNode& timeline : ChildElements(file, "TIMELINE")) {
    play = FlagFromText(timeline.GetAttribute("load"), false);
    for (TXmlNode& message : ChildElements(timeline, "MSG")) {
      entries.push_back({FloatAttribute(message, "t1"), FloatAttribute(message, "t2"),
                         message.GetAttribute("label")});
    }
  }
}

float CMovie::CSubtitles::Shown() const {
  const CFloatHandle* trans = AsFloatHandle(animator_.GetHandle("text.trans"));
  return trans ? trans->GetValue() : 0.0f;
}

void CMovie::CSubtitles::Update(float dt) {
  animator_.Update(dt);
  // A negative clock stands still here.
  if (clock >= 0.0f) clock += dt;
  Step();
}

void CMovie::CSubtitles::Step() {
  if (!play || index >= entries.size()) return;
  CFloatHandle* trans = AsFloatHandle(animator_.GetHandle("text.trans"));
  if (!trans) return;
  const TEntry& entry = entries[index];
  if (entry.t1 <= clock && trans->GetValue() == 0.0f) {
    shownText_ = Localize(entry.label);
    if (text_) SetCaptionText(text_, shownText_);
    trans->SetValue(1.0f);
  }
  // An entry whose two times have both passed is shown and hidden in one call; the next entry
  // waits for the next Step.
  if (entry.t2 <= clock) {
    trans->SetValue(0.0f);
    ++index;
  }
}

void CMovie::CSubtitles::FastForward(float amount) {
  const float end = clock + amount;
  while (clock + kFastForwardStep < end) {
    clock += kFastForwardStep;
    Step();
  }
  clock = end;
  Step();
}
