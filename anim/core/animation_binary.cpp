// The binary (".ban") animation form: records of models and animations, read field by
// field with every length checked against what is left of the buffer.

#include <set>

#include "anim/core/animation.h"
#include "anim/core/binary_fields.h"
#include "anim/core/curve_keys.h"
#include "anim/core/model_factory.h"
#include "engine/binary/binary.h"
#include "platform/runtime/log.h"

namespace {

enum : uint8_t { kRecordModel = 1, kRecordAnimation = 2 };
enum : uint8_t { kAnimEnd = 0, kAnimEvent = 1, kAnimFunction = 2 };
enum : uint8_t { kEventEnd = 0, kEventSetValue = 1, kEventSetAnimation = 2, kEventUnhandle = 3 };
enum : uint8_t { kKeyEnd = 0, kKey = 1 };

}  // namespace

template <class V, class H>
void TSplineAnimFunction<V, H>::LoadBinary(SBinary& data) {
  targetPath_ = data.ReadString();
  speedK_.SetValue(1.0f);
  time = timeshift = 0.0f;
  uint8_t flag = 0;
  linear = ReadOptionalByte(data, flag) && flag != 0;
  cycle = ReadOptionalByte(data, flag) && flag != 0;
  for (;;) {  // a list without its end byte runs out of data, which fails the read
    const uint8_t tag = data.ReadByte();
    if (tag == kKeyEnd) break;
    if (tag != kKey) continue;  // a stray tag byte is skipped on its own
    const float t = data.ReadFloat();
    if constexpr (std::is_same_v<V, float>) {
      const float val = data.ReadFloat();
      float k = 0.5f;
      ReadOptionalFloat(data, k);
      if (!data.Failed() && KeepFiniteKey(KeySource(), "key", {{"t", t}, {"val", val}, {"k", k}}))
        spline.AddPoint(t, val, k);
    } else {
      const float x = data.ReadFloat();
      const float y = data.ReadFloat();
      float k = 0.5f;
      ReadOptionalFloat(data, k);
      if (!data.Failed() && KeepFiniteKey(KeySource(), "key", {{"t", t}, {"x", x}, {"y", y}, {"k", k}}))
        spline.AddPoint(t, k, x, y);
    }
  }
}

template void TSplineAnimFunction<float, CFloatHandle>::LoadBinary(SBinary& data);
template void TSplineAnimFunction<TVec2, CVectorHandle>::LoadBinary(SBinary& data);

void CAnimEvent::LoadBinary(SBinary& data) {
  t = data.ReadFloat();
  cycle = false;
  cycle_time = 0.0f;
  ReadOptionalString(data, id);
  for (;;) {  // a list without its end byte runs out of data, which fails the read
    const uint8_t tag = data.ReadByte();
    if (tag == kEventEnd) break;
    std::string itemName;
    if (tag == kEventSetValue) {
      const std::string path = data.ReadString();
      ReadOptionalString(data, itemName);
      const uint8_t dimension = data.ReadByte();
      if (dimension == 1) {
        const float value = data.ReadFloat();
        if (!data.Failed()) AddSetValue(path, value, itemName);
      } else if (dimension == 2) {
        const float x = data.ReadFloat();
        const float y = data.ReadFloat();
        if (!data.Failed()) AddSetValue2d(path, itemName, x, y);
      }
    } else if (tag == kEventSetAnimation) {
      const std::string animation = data.ReadString();
      ReadOptionalString(data, itemName);
      uint8_t noSet = 0;
      ReadOptionalByte(data, noSet);
      if (!data.Failed()) items.push_back(std::make_unique<CSetAnimation>(itemName, animation, noSet != 0));
    } else if (tag == kEventUnhandle) {
      const std::string path = data.ReadString();
      ReadOptionalString(data, itemName);
      if (!data.Failed()) items.push_back(std::make_unique<CUnhandle>(itemName, path));
    }
  }
}

bool CAnimator::CAnim::LoadBinary(SBinary& data) {
  std::string active;
  if (ReadOptionalString(data, active)) activeName_ = active;
  uint8_t noSetCurr = 0;
  if (ReadOptionalByte(data, noSetCurr) && noSetCurr != 0) noSetCurr_ = true;
  for (;;) {  // a list without its end byte runs out of data, which fails the read
    const uint8_t tag = data.ReadByte();
    if (tag == kAnimEnd) break;
    if (tag == kAnimEvent) {
      auto event = std::make_unique<CAnimEvent>();
      event->LoadBinary(data);
      ownedEvents_.push_back(std::move(event));
    } else if (tag == kAnimFunction) {
      const std::string name = data.ReadString();
      const uint8_t kind = data.ReadByte();
      if (data.Failed()) break;
      CAnimFunction* function = AddFunction(kind == 1 ? "1d" : kind == 2 ? "2d" : "", name);
      if (function == nullptr) {
        // Without a layout for the kind, where the record ends is unknown.
        LogError("animation '%s': function '%s' has the unknown kind %u", name_.c_str(), name.c_str(),
                 static_cast<unsigned>(kind));
        return false;
      }
      function->LoadBinary(data);
    }
  }
  SortEvents();
  return !data.Failed();
}

bool CAnimator::LoadBinary(SBinary& data) {
  const size_t firstModel = models_.size();
  std::set<std::string> added;
  bool ok = true;
  while (ok && !data.AtEnd()) {
    const uint8_t tag = data.ReadByte();
    if (tag == kRecordModel) {
      const uint8_t type = data.ReadByte();
      const std::string name = data.ReadString();
      if (data.Failed()) break;
      CHandle* model = CreateModelFromBinary(this, type, name);
      if (model == nullptr) {
        LogError("binary animation: model '%s' of type %u cannot be read", name.c_str(), static_cast<unsigned>(type));
        ok = false;
        break;
      }
      AppendModel(model);
      model->LoadBinary(data);
    } else if (tag == kRecordAnimation) {
      const std::string name = data.ReadString();
      if (data.Failed()) break;
      auto anim = std::make_unique<CAnim>(this, name);
      ok = anim->LoadBinary(data);
      // A name already held keeps its first animation; this body is dropped.
      if (ok && animations_.count(name) == 0) {
        animations_.emplace(name, std::move(anim));
        added.insert(name);
      }
    }
    // Any other tag byte is skipped on its own.
  }
  if (ok && !data.Failed()) return true;

  // A damaged file takes back all it added: models read half-way would play garbage
  // values, and animations would name models that are gone.
  LogError("binary animation %s is damaged or truncated (at byte %d of %d); nothing of it is kept", fileName_.c_str(),
           data.ReadPos(), data.Size());
  for (size_t i = firstModel; i < models_.size(); ++i) delete models_[i];
  models_.resize(firstModel);
  modelIndexValid_ = false;
  for (const std::string& name : added) animations_.erase(name);
  return false;
}
