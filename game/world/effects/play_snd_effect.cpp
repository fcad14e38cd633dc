#include "game/world/effects/play_snd_effect.h"

#include "anim/models/sound_model.h"
#include "engine/assets/asset_manager.h"

CPlaySndEffect::CPlaySndEffect(const std::string& name, bool loop) : name_(name), loop_(loop) {
  // No asset manager (before start-up or after shutdown): no pool, rather than a call
  // through a missing global.
  if (TAssetManager* assets = GetAssetManager()) animator_.SetTexturePool(assets->GetGlobalPool());
  sound_ = new CSoundModel(&animator_, "snd");
  animator_.Models().push_back(sound_);
  sound_->SetSound(name);
  sound_->state.SetValue(loop ? 4.0f : 1.0f);
  finished_ = false;
}

void CPlaySndEffect::Update(float dt) {
  // A play-once sound that cannot play would keep its effect waiting for ever.
  if (!loop_ && !sound_->Handle()) finished_ = true;
  if (!loop_ && sound_->state.GetValue() != 1.0f) finished_ = true;
  animator_.Update(dt);
}
