#pragma once
// A sound of an animation file (MODEL type="sound"), steered only through its "state"
// handle so that animations and timed events can play it: 0 stop, 1 play once, 2 pause,
// 4 play in a loop; other values change nothing. Effects also make one directly for a
// one-shot sound: construct, SetSound, then "state" := 1.

#include <memory>
#include <string>

#include "anim/core/anim_model.h"
#include "engine/sound/sound_handle.h"

class CSoundModel : public CAnimModel {
 public:
  KV_CLASS_TAG(CSoundModel, CAnimModel)

  CSoundModel(CAnimator* owner, const std::string& name);
  ~CSoundModel() override;

  // Releases the current play handle and takes a new one of the named sound (".ogg" and
  // the asset folder are added) from the owner's pool, as a sound effect. A name that
  // gives no playable stream leaves the model without a handle: it then does nothing.
  void SetSound(const std::string& name);

  // "state" (its integer part), then the sound "file".
  void Load(TXmlNode& node) override;
  // Brings the play handle in line with "state".
  void Update(float dt) override;
  void Draw() override {}
  // The end of the sound: a sound played once goes back to "state" 0.
  void Call() override;

  const TSoundHandle* Handle() const { return handle_.get(); }

  CFloatHandle state{"state"};

 private:
  std::unique_ptr<TSoundHandle> handle_;
};
