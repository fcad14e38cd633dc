/*
 * Ties four keywords and binary type 2 to the functions that build their models.
 */
#include "anim/models/text_model_keywords.h"

#include "anim/core/model_factory.h"
#include "anim/models/camera.h"
#include "anim/models/sound_model.h"
#include "anim/models/talk_bubble.h"
#include "anim/models/text_model.h"

void RegisterTextSoundCameraModels() {
  RegisterModelKeyword("text", MakeModel<CText>);
  RegisterModelKeyword("sound", MakeModel<CSoundModel>);
  // CCamera is constructed from a name alone, so this lambda takes the animator and leaves it
  // unused.
  RegisterModelKeyword("camera", [](CAnimator*, const std::string& name) -> CHandle* { return new CCamera(name); });
  RegisterModelKeyword("talk_bubble", MakeModel<CTalkBubble>);
  RegisterBinaryModelType(2, MakeModel<CText>);
}
