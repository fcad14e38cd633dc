/*
 * Loads a message animation, places it in a fader and fills in its text and picture. The shared
 * work calls the virtual Build, so a subclass can change the file and the pool without repeating
 * the layout. Text and picture are set after the message is shown in its fader, because that step
 * loads the animation they go into.
 */
#include "game/screens/dialogs/modal_text_message.h"

#include "anim/core/engine_access.h"
#include "ui/window_fader.h"

CModalTextMessage::CModalTextMessage(const std::string& animationFile) : animationFile_(animationFile) {}

void CModalTextMessage::Build() { GetAnimator().Load(animationFile_, false); }

void CModalTextMessage::Show(TWindowFader* fader, const std::string& name) {
  ShowWithoutSound(fader, name);
  SetHandleFloat("appear_snd.state", 1.0f);
}

void CModalTextMessage::ShowWithoutSound(TWindowFader* fader, const std::string& name) {
  Build();
  const TVec2 okPos = HandleVector("ok_pos");
  // One non-zero coordinate is enough: (0, 40) gives a button, (0, 0) none.
  if (okPos.x != 0.0f || okPos.y != 0.0f) AddButton("ok", "ok");
  PlaceButtons(fader, name, 0, 0);
  // "start" plays at once over the fader's picture, and again once the popup is live.
  if (GetAnimator().GetAnimation("start")) GetAnimator().SetAnimation("start");
}

void CModalTextMessage::SetTextAndPicture(const std::string& textId, const std::string& picture) {
  SetText(textId, "text");
  SetText("press", "press");
  SetPicture(picture, "pic");
}

void CNews::Build() {
  GetAnimator().SetTexturePool(GlobalTexturePool());
  GetAnimator().Load("effects/news.xml", false);
}

TWindowFader* ShowNotice(const std::string& textId) {
  auto* fader = new TWindowFader("effects/window.xml", "effects/fade.xml");
  auto* message = new CModalTextMessage("effects/modal_text_map.xml");
  message->Show(fader, "popup");
  message->SetTextAndPicture(textId, "candy");
  fader->Show();
  return fader;
}
