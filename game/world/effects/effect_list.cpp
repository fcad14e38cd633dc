#include "game/world/effects/effect_list.h"

#include <algorithm>

void CEffectList::Add(CBaseEffect* effect) {
  if (effect) entries_.push_back(TEntry{effect, false});
}

void CEffectList::Condemn(TEntry& entry) {
  entry.removed = true;
  // Forgotten by whatever route it leaves, or the next modal effect closed a freed one.
  if (entry.effect == modal_) modal_ = nullptr;
}

void CEffectList::Sweep() {
  // Deleted only once no pass walks the list: an effect that left during an update would
  // otherwise be freed while the walk still reads it.
  if (passes_ > 0) return;
  std::vector<CBaseEffect*> condemned;
  for (const TEntry& entry : entries_)
    if (entry.removed) condemned.push_back(entry.effect);
  if (condemned.empty()) return;
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const TEntry& e) { return e.removed; }),
                 entries_.end());
  // Out of the list first: a destructor that adds an effect finds a consistent list.
  for (CBaseEffect* effect : condemned) delete effect;
}

void CEffectList::Update(float dt) {
  ++passes_;
  // By index: entries appended during the pass are reached by it; none is erased
  // before the sweep.
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].removed) continue;
    CBaseEffect* effect = entries_[i].effect;
    effect->Update(dt);
    if (entries_[i].removed) continue;  // taken out by what its update ran
    if (!effect->IsFinished()) continue;
    Condemn(entries_[i]);
    if (rule_ == kFirstFinishedPerFrame) break;
  }
  --passes_;
  Sweep();
}

void CEffectList::Draw(bool skipFinished) {
  for (size_t i = 0; i < entries_.size(); ++i) {
    const TEntry entry = entries_[i];
    if (entry.removed || (skipFinished && entry.effect->IsFinished())) continue;
    entry.effect->Draw();
  }
}

void CEffectList::DrawOver(bool skipFinished) {
  for (size_t i = 0; i < entries_.size(); ++i) {
    const TEntry entry = entries_[i];
    if (entry.removed || (skipFinished && entry.effect->IsFinished())) continue;
    entry.effect->DrawOver();
  }
}

void CEffectList::FinishAll() {
  ++passes_;
  // By index: effects that an OnFinish appends are reached by this walk and end too.
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].removed) continue;
    CBaseEffect* effect = entries_[i].effect;
    if (effect->IsKeptByFinishAll()) continue;
    const bool alreadyFinished = effect->IsFinished();
    // Condemned before OnFinish: a finish-all that OnFinish runs passes it by, or would
    // finish and delete it a second time.
    Condemn(entries_[i]);
    // One that has finished already ran its final side effects: a second OnFinish ran
    // its hook again, handed its entity over twice or counted its star twice.
    if (!alreadyFinished) effect->OnFinish();
  }
  --passes_;
  Sweep();
}

void CEffectList::DeleteAll() {
  for (TEntry& entry : entries_) Condemn(entry);
  Sweep();
}

void CEffectList::Remove(CBaseEffect* effect) {
  for (TEntry& entry : entries_) {
    if (entry.effect == effect && !entry.removed) {
      Condemn(entry);
      break;
    }
  }
  Sweep();
}

bool CEffectList::Contains(const CBaseEffect* effect) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const TEntry& e) { return e.effect == effect && !e.removed; });
}

std::vector<CBaseEffect*> CEffectList::Live() const {
  std::vector<CBaseEffect*> live;
  for (const TEntry& entry : entries_)
    if (!entry.removed) live.push_back(entry.effect);
  return live;
}
