#pragma once
// An owner's ordered list of effects. The owner owns every effect in it. Effects may
// run Lua that adds effects, finishes all of them or deletes other objects while the
// list is being walked: an effect appended during a pass is reached by the same pass,
// and an effect taken out during a pass is skipped and deleted once the pass is over.

#include <cstddef>
#include <vector>

#include "game/world/effects/base_effect.h"

class CEffectList {
 public:
  enum TUpdateRule {
    // The quest: the first finished effect is deleted and the pass ends; the effects
    // behind it skip this frame.
    kFirstFinishedPerFrame,
    // The cooking day: every finished effect is deleted and every live one updated.
    kAllFinishedPerFrame,
  };

  explicit CEffectList(TUpdateRule rule) : rule_(rule) {}
  // Deletes every effect, in order, without OnFinish.
  ~CEffectList() { DeleteAll(); }
  CEffectList(const CEffectList&) = delete;
  CEffectList& operator=(const CEffectList&) = delete;

  // Appends; the list owns the effect from now on.
  void Add(CBaseEffect* effect);
  void Update(float dt);
  // Draw of every effect in order; with skipFinished only those not yet finished.
  void Draw(bool skipFinished);
  void DrawOver(bool skipFinished);
  // Ends every effect not kept by finish-all, those appended during the walk included:
  // OnFinish in list order (not for one that has finished already), then the
  // deletions, the kept ones staying in their order.
  void FinishAll();
  // Deletes every effect without OnFinish.
  void DeleteAll();
  // Takes the effect out and deletes it (after the pass when one is running).
  void Remove(CBaseEffect* effect);

  // The modal effect: null or one of the list's effects; forgotten when it leaves.
  void SetModal(CBaseEffect* effect) { modal_ = effect; }
  CBaseEffect* GetModal() const { return modal_; }

  bool Contains(const CBaseEffect* effect) const;
  // The effects that are not on their way out, in order.
  std::vector<CBaseEffect*> Live() const;
  size_t Size() const { return Live().size(); }
  bool Empty() const { return Size() == 0; }

 private:
  struct TEntry {
    CBaseEffect* effect;
    bool removed;
  };
  // Marks the entry as going (it is deleted by the next sweep).
  void Condemn(TEntry& entry);
  // Deletes the condemned entries once no pass runs.
  void Sweep();

  std::vector<TEntry> entries_;
  TUpdateRule rule_;
  CBaseEffect* modal_ = nullptr;
  int passes_ = 0;
};
