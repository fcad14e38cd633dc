/*
 * Evaluates small formulas over a model's own handles and pushes the result into other models'
 * handles. Load fills the input handles from the element's attributes and binds the targets; on
 * later updates Compute combines the current inputs and WriteToTargets hands the result to each
 * target still alive. Compute is not virtual, so a class that changes the formula needs its own
 * Update as well.
 */
#include "anim/models/common_handle.h"

#include "anim/core/model_factory.h"
#include "engine/math/vec.h"
#include "engine/util/string_util.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"

// Paths are looked up once, here, and BindHandle only appends: an unresolved path keeps its entry
// with a null target, and a second Load would bind the same targets again.
template <class H>
void CCommonHandle<H>::LoadTargets(TXmlNode& node) {
  for (TXmlNode& child : ChildElements(node, "HNDLE")) BindHandle(child.GetAttribute("name"));
}

template <>
float CCommonShiftModel<float, CFloatHandle>::Compute() const {
  // The sum is formed in double and rounded to float once.
  return static_cast<float>(h.GetValue() + static_cast<double>(shift.GetValue()));
}

template <>
TVec2 CCommonShiftModel<TVec2, CVectorHandle>::Compute() const {
  return h.GetValue() + shift.GetValue();
}

template <>
float CCommonMultipleModel<float, CFloatHandle, CFloatHandle, float>::Compute() const {
  return static_cast<float>(h.GetValue() * static_cast<double>(mult.GetValue()));
}

template <>
TVec2 CCommonMultipleModel<float, CFloatHandle, CVectorHandle, TVec2>::Compute() const {
  return h.GetValue() * mult.GetValue();
}

// The header declares these instantiations extern, and the template members defined above exist
// only here, so a new combination needs a line in both places.
template class CCommonHandle<CFloatHandle>;
template class CCommonHandle<CVectorHandle>;
template class CCommonShiftModel<float, CFloatHandle>;
template class CCommonShiftModel<TVec2, CVectorHandle>;
template class CCommonMultipleModel<float, CFloatHandle, CFloatHandle, float>;
template class CCommonMultipleModel<float, CFloatHandle, CVectorHandle, TVec2>;

// ---- the keyword classes ----

void CCommonFloatHandle::Load(TXmlNode& node) {
  // A non-empty def_val wins over val: def_val "0" with val "5" starts h at 0.
  const std::string defaultValue = node.GetAttribute("def_val");
  h.SetValue(StringToFloat(!defaultValue.empty() ? defaultValue : node.GetAttribute("val")));
  LoadTargets(node);
}

void CCommonVectorHandle::Load(TXmlNode& node) {
  LoadTargets(node);
  h.SetValue(VectorAttributes(node, "x", "y"));
}

void CCommonVectorShiftModel::Load(TXmlNode& node) {
  LoadTargets(node);
  shift.SetValue(VectorAttributes(node, "shift_x", "shift_y"));
  h.SetValue(VectorAttributes(node, "x", "y"));
}

CCommonVectorShiftMultiplyModel::CCommonVectorShiftMultiplyModel(CAnimator* owner, std::string name)
    : CCommonVectorShiftModel(owner, std::move(name)) {
  AddChild(&mult);
  mult.SetValue(1.0f);
}

void CCommonVectorShiftMultiplyModel::Load(TXmlNode& node) {
  CCommonVectorShiftModel::Load(node);
  const float m = FloatAttribute(node, "mult");
  // A mult that reads as 0 becomes 1, so an element cannot switch the shift off this way; setting
  // the handle later can.
  mult.SetValue(m != 0.0f ? m : 1.0f);
}

// Hides the base Compute instead of overriding it. With h (10, 20), shift (4, 0) and mult 0.5 the
// result is (12, 20).
TVec2 CCommonVectorShiftMultiplyModel::Compute() const {
  const float m = mult.GetValue();
  const TVec2 base = h.GetValue();
  const TVec2 offset = shift.GetValue();
  return TVec2(base.x + m * offset.x, base.y + m * offset.y);
}

CCommonVectorTransformModel::CCommonVectorTransformModel(CAnimator* owner, std::string name)
    : CCommonVectorShiftMultiplyModel(owner, std::move(name)) {
  AddChild(&angle);
  angle.SetValue(0.0f);
}

void CCommonVectorTransformModel::Load(TXmlNode& node) {
  CCommonVectorShiftMultiplyModel::Load(node);
  const float a = FloatAttribute(node, "angle");
  if (a != 0.0f) angle.SetValue(a);
}

// Only the scaled shift is turned, before h is added, so the result circles around h and not
// around the origin.
TVec2 CCommonVectorTransformModel::Compute() const {
  TVec2 offset = shift.GetValue() * mult.GetValue();
  RotateVec2(offset, angle.GetValue());
  return h.GetValue() + offset;
}

void CCommonFloatShiftModel::Load(TXmlNode& node) {
  LoadTargets(node);
  shift.SetValue(FloatAttribute(node, "shift"));
}

void CCommonVectorMultipleModel::Load(TXmlNode& node) {
  h.SetValue(VectorAttributes(node, "x", "y"));
  mult.SetValue(FloatAttribute(node, "mult"));
  LoadTargets(node);
}

CCommonFloatMultipleModel::CCommonFloatMultipleModel(CAnimator* owner, std::string name)
    : CCommonMultipleModel(owner, std::move(name)) {
  // Load never reads h, so until something drives it the targets receive mult itself.
  h.SetValue(1.0f);
}

void CCommonFloatMultipleModel::Load(TXmlNode& node) {
  LoadTargets(node);
  mult.SetValue(FloatAttribute(node, "mult"));
}

// ---- factory ----

void RegisterCombinatorModels() {
  RegisterModelKeyword("f_comm_handle", MakeModel<CCommonFloatHandle>);
  RegisterModelKeyword("v2_comm_handle", MakeModel<CCommonVectorHandle>);
  RegisterModelKeyword("v2_sh_comm_handle", MakeModel<CCommonVectorShiftModel>);
  RegisterModelKeyword("v2_sh_mul_comm_handle", MakeModel<CCommonVectorShiftMultiplyModel>);
  RegisterModelKeyword("v2_trans_comm_handle", MakeModel<CCommonVectorTransformModel>);
  RegisterModelKeyword("f_sh_comm_handle", MakeModel<CCommonFloatShiftModel>);
  RegisterModelKeyword("f_mul_comm_handle", MakeModel<CCommonFloatMultipleModel>);
  RegisterModelKeyword("v2_mul_comm_handle", MakeModel<CCommonVectorMultipleModel>);
}
