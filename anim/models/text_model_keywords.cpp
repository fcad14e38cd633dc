#include "anim/models/text_model_keywords.h"

#include "anim/core/model_factory.h"
#include "anim/models/camera.h"
#include "anim/models/sound_model.h"
#include "anim/models/talk_bubble.h"
#include "anim/models/text_model.h"

namespace {

template <class Model>
CHandle* Make(CAnimator* owner, const std::string& name) {
  return new Model(owner, name);
}

}  // namespace

void RegisterTextSoundCameraModels() {
  RegisterModelKeyword("text", Make<CText>);
  RegisterModelKeyword("sound", Make<CSoundModel>);
  RegisterModelKeyword("camera", [](CAnimator*, const std::string& name) -> CHandle* { return new CCamera(name); });
  RegisterModelKeyword("talk_bubble", Make<CTalkBubble>);
  RegisterBinaryModelType(2, Make<CText>);
}
