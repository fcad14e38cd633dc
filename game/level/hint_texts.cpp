// The cooking day's shared text models.

#include "anim/core/animator.h"
#include "anim/models/text_model.h"
#include "anim/models/text_model_creators.h"
#include "engine/app/application.h"
#include "engine/math/vertex.h"
#include "game/level/game.h"

CText* CGame::SetHintText(const std::string& textId, const std::string& kind) {
  const bool hint = kind == "hint";
  auto& cache = hint ? hintTexts_ : itemTexts_;
  auto found = cache.find(textId);
  if (found != cache.end()) return found->second.get();
  // The model is made for a passing animator; the cache keeps it for every day.
  CAnimator maker;
  maker.SetTexturePool(pool_.get());
  CText* model = hint ? CreateTextModel(&maker, "text", Localize(textId), "fonts/ag.mvec", 22.0f,
                                        PackColour(94, 49, 0, 255), "center", "center", 0.0f, 250.0f, 48.0f)
                      : CreateTextModel(&maker, "itext", Localize(textId), "fonts/ag.mvec", 20.0f,
                                        PackColour(0, 0, 0, 255), "center", "center", -5.0f, 170.0f, 40.0f);
  model->SetOwner(nullptr);
  cache.emplace(textId, std::unique_ptr<CText>(model));
  return model;
}
