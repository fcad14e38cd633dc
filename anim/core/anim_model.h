/*
 * Adds per-frame Update and Draw to a named handle, so that an animator can keep models in one
 * list with plain handles and reach them by path.
 */
#pragma once
// Base of every drawable model of an animator.

#include <string>

#include "anim/core/handle.h"
#include "engine/math/callback.h"

class CAnimator;

class CAnimModel : public CHandle, public ICallBack {
 public:
  KV_CLASS_TAG(CAnimModel, CHandle)

  CAnimModel() : CHandle("unnamed!") {}
  CAnimModel(CAnimator* owner, const std::string& name) : CHandle(name), owner_(owner) {}

  void Load(TXmlNode& node) override = 0;
  virtual void Draw() = 0;
  virtual void Update(float dt) = 0;
  virtual std::string GetTypeName() const { return "CAnimModel"; }

  void Call() override {}

  CAnimator* GetOwner() const { return owner_; }
  void SetOwner(CAnimator* owner) { owner_ = owner; }

 private:
  // A plain back pointer that is not owned here; it stays null after the default constructor until
  // SetOwner is called.
  CAnimator* owner_ = nullptr;
};
