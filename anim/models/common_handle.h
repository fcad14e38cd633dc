#pragma once
// Combinator models: models that draw nothing. Each computes one value from its own
// handles ("h", and per kind "shift", "mult", "angle") and writes it on every update
// into a list of target handles named by path, so that one animated value moves,
// offsets, scales or turns a group of other models' values together.
//
// Game code may construct one directly, append it to its animator's model list and
// add targets with BindHandle.

#include <list>
#include <string>
#include <utility>

#include "anim/core/anim_model.h"
#include "anim/core/animator.h"
#include "engine/safe/safe_pointer.h"

// One target of a combinator: the handle (null when the path did not resolve to a
// handle of the right kind), the path as written, and a guard that the handle clears
// when it dies.
template <class H>
struct HandleBinding {
  H* target = nullptr;
  std::string path;
  TSafePointer<CHandle*> guard;

  // The target while it lives, else null.
  H* Live() const { return guard.IsSet() ? target : nullptr; }
};

template <class H>
class CCommonHandle : public CAnimModel {
 public:
  KV_CLASS_TAG(CCommonHandle, CAnimModel)
  using Value = decltype(std::declval<const H&>().GetValue());

  CCommonHandle(CAnimator* owner, std::string name) : CAnimModel(owner, name) { AddChild(&h); }

  // Resolves the path in the owning animator and appends the binding (with a null
  // target when the path names no handle of this kind).
  void BindHandle(const std::string& path) {
    // A combinator made without an animator has none to look the path up in: its targets
    // stay null rather than being looked up through a null animator.
    CHandle* found = GetOwner() != nullptr ? GetOwner()->GetHandle(path) : nullptr;
    H* target = CastByTag<H>(found);
    HandleBinding<H>& binding = targets.emplace_back();
    binding.target = target;
    binding.path = path;
    binding.guard = target;
  }

  void Load(TXmlNode& node) override { LoadTargets(node); }
  void Draw() override {}
  void Update(float) override { WriteToTargets(h.GetValue()); }

  const std::list<HandleBinding<H>>& Targets() const { return targets; }

  H h{"h"};

 protected:
  void WriteToTargets(const Value& v) const {
    for (const HandleBinding<H>& binding : targets) {
      if (H* target = binding.Live()) target->SetValue(v);
    }
  }
  // One binding per HNDLE child, in document order.
  void LoadTargets(TXmlNode& node);

  std::list<HandleBinding<H>> targets;
};

// h + shift.
template <class V, class H>
class CCommonShiftModel : public CCommonHandle<H> {
 public:
  KV_CLASS_TAG(CCommonShiftModel, CCommonHandle<H>)

  CCommonShiftModel(CAnimator* owner, std::string name) : CCommonHandle<H>(owner, std::move(name)) {
    this->AddChild(&shift);
  }

  void Update(float) override { this->WriteToTargets(Compute()); }

  H shift{"shift"};

 protected:
  V Compute() const;
};

// h scaled by mult (M, MH: the kind of the factor).
template <class M, class MH, class H, class V>
class CCommonMultipleModel : public CCommonHandle<H> {
 public:
  CCommonMultipleModel(CAnimator* owner, std::string name) : CCommonHandle<H>(owner, std::move(name)) {
    this->AddChild(&mult);
  }

  void Update(float) override { this->WriteToTargets(Compute()); }

  MH mult{"mult"};

 protected:
  V Compute() const;
};

template <>
float CCommonShiftModel<float, CFloatHandle>::Compute() const;
template <>
TVec2 CCommonShiftModel<TVec2, CVectorHandle>::Compute() const;
template <>
float CCommonMultipleModel<float, CFloatHandle, CFloatHandle, float>::Compute() const;
template <>
TVec2 CCommonMultipleModel<float, CFloatHandle, CVectorHandle, TVec2>::Compute() const;

extern template class CCommonHandle<CFloatHandle>;
extern template class CCommonHandle<CVectorHandle>;
extern template class CCommonShiftModel<float, CFloatHandle>;
extern template class CCommonShiftModel<TVec2, CVectorHandle>;
extern template class CCommonMultipleModel<float, CFloatHandle, CFloatHandle, float>;
extern template class CCommonMultipleModel<float, CFloatHandle, CVectorHandle, TVec2>;

// "f_comm_handle": writes h.
class CCommonFloatHandle : public CCommonHandle<CFloatHandle> {
 public:
  KV_CLASS_TAG(CCommonFloatHandle, CCommonHandle<CFloatHandle>)
  CCommonFloatHandle(CAnimator* owner, std::string name) : CCommonHandle(owner, std::move(name)) {}
  void Load(TXmlNode& node) override;
};

// "v2_comm_handle": writes h.
class CCommonVectorHandle : public CCommonHandle<CVectorHandle> {
 public:
  KV_CLASS_TAG(CCommonVectorHandle, CCommonHandle<CVectorHandle>)
  CCommonVectorHandle(CAnimator* owner, std::string name) : CCommonHandle(owner, std::move(name)) {}
  void Load(TXmlNode& node) override;
};

// "v2_sh_comm_handle": writes h + shift.
class CCommonVectorShiftModel : public CCommonShiftModel<TVec2, CVectorHandle> {
 public:
  CCommonVectorShiftModel(CAnimator* owner, std::string name) : CCommonShiftModel(owner, std::move(name)) {}
  void Load(TXmlNode& node) override;
};

// "v2_sh_mul_comm_handle": writes h + mult · shift.
class CCommonVectorShiftMultiplyModel : public CCommonVectorShiftModel {
 public:
  CCommonVectorShiftMultiplyModel(CAnimator* owner, std::string name);
  void Load(TXmlNode& node) override;
  void Update(float) override { WriteToTargets(Compute()); }

  CFloatHandle mult{"mult"};

 protected:
  TVec2 Compute() const;
};

// "v2_trans_comm_handle": writes h + (mult · shift turned by angle radians).
class CCommonVectorTransformModel : public CCommonVectorShiftMultiplyModel {
 public:
  CCommonVectorTransformModel(CAnimator* owner, std::string name);
  void Load(TXmlNode& node) override;
  void Update(float) override { WriteToTargets(Compute()); }

  CFloatHandle angle{"angle"};

 protected:
  TVec2 Compute() const;
};

// "f_sh_comm_handle": writes h + shift.
class CCommonFloatShiftModel : public CCommonShiftModel<float, CFloatHandle> {
 public:
  CCommonFloatShiftModel(CAnimator* owner, std::string name) : CCommonShiftModel(owner, std::move(name)) {}
  void Load(TXmlNode& node) override;
};

// "v2_mul_comm_handle": writes mult · h.
class CCommonVectorMultipleModel : public CCommonMultipleModel<float, CFloatHandle, CVectorHandle, TVec2> {
 public:
  CCommonVectorMultipleModel(CAnimator* owner, std::string name) : CCommonMultipleModel(owner, std::move(name)) {}
  void Load(TXmlNode& node) override;
};

// "f_mul_comm_handle": writes h · mult; h starts at 1.
class CCommonFloatMultipleModel : public CCommonMultipleModel<float, CFloatHandle, CFloatHandle, float> {
 public:
  CCommonFloatMultipleModel(CAnimator* owner, std::string name);
  void Load(TXmlNode& node) override;
};

// Registers the combinator keywords with the model factory.
void RegisterCombinatorModels();
