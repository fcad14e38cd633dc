/*
 * Compares the state handle with what the sound is really doing at each update and sends play,
 * stop or pause only where they differ. The model is also the sound's end callback, through which
 * a finished sound changes the state.
 */
#include "anim/models/sound_model.h"

#include "anim/core/animator.h"
#include "anim/core/engine_access.h"
#include "engine/assets/texture_pool.h"
#include "engine/util/string_util.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "platform/runtime/log.h"

CSoundModel::CSoundModel(CAnimator* owner, const std::string& name) : CAnimModel(owner, name) { AddChild(&state); }

CSoundModel::~CSoundModel() = default;

void CSoundModel::SetSound(const std::string& name) {
  // Released first, so a missing pool or sound leaves the model silent instead of holding the
  // previous sound.
  handle_.reset();
  TTexturePool* pool = GetOwner() != nullptr ? GetOwner()->GetTexturePool() : GlobalTexturePool();
  if (pool == nullptr) return;  // no pool (no asset manager): silent, not a request through null
  handle_ = pool->GetSound(name);
  if (handle_ && !handle_->HasStream()) {
    LogError("Sound model '%s': no sound '%s'", GetName().c_str(), name.c_str());
    handle_.reset();
  }
  if (!handle_) return;
  handle_->SetEndCallback(this);
  handle_->SetKind(TSoundHandle::kEffect);
}

void CSoundModel::Load(TXmlNode& node) {
  state.SetValue(static_cast<float>(IntAttribute(node, "state")));
  SetSound(node.GetAttribute("file"));
}

void CSoundModel::Update(float) {
  if (!handle_) return;
  const float s = state.GetValue();
  // A paused sound set to 0 stays paused.
  if (s == 0 && handle_->IsPlaying()) handle_->Stop();
  handle_->SetLooping(s == 4);
  if ((s == 1 || s == 4) && !handle_->IsPlaying()) handle_->Play();
  if (s == 2 && handle_->IsPlaying()) handle_->Pause();
}

void CSoundModel::Call() {
  // If the state stayed 1, the next update would find the sound not playing and start it again.
  if (state.GetValue() == 1) state.SetValue(0);
}
