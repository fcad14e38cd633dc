#pragma once
// Combinator models: only the classes the animator reorders, so far. The full family
// (targets, "h", "shift", "mult", "angle", loading) comes with the combinators.

#include <string>

#include "anim/core/anim_model.h"

class CCommonFloatHandle : public CAnimModel {
 public:
  KV_CLASS_TAG(CCommonFloatHandle, CAnimModel)
  CCommonFloatHandle(CAnimator* owner, std::string name) : CAnimModel(owner, name) {}
  void Load(TXmlNode& node) override {}
  void Draw() override {}
  void Update(float dt) override {}
};

class CCommonVectorHandle : public CAnimModel {
 public:
  KV_CLASS_TAG(CCommonVectorHandle, CAnimModel)
  CCommonVectorHandle(CAnimator* owner, std::string name) : CAnimModel(owner, name) {}
  void Load(TXmlNode& node) override {}
  void Draw() override {}
  void Update(float dt) override {}
};

template <class V, class H>
class CCommonShiftModel : public CAnimModel {
 public:
  KV_CLASS_TAG(CCommonShiftModel, CAnimModel)
  CCommonShiftModel(CAnimator* owner, std::string name) : CAnimModel(owner, name) {}
  void Load(TXmlNode& node) override {}
  void Draw() override {}
  void Update(float dt) override {}
};
