#pragma once
// Handles: named value nodes that form trees. Every value an animation can drive is
// reached by a dotted path ("pos", "pos.x", "camera.pos"); the animator resolves the
// first component, FindChild the rest.

#include <string>
#include <vector>

#include "engine/math/vec.h"
#include "engine/safe/safe_pointer.h"
#include "engine/util/class_tag.h"

class SBinary;
class TXmlNode;

class CHandle {
 public:
  KV_CLASS_TAG_ROOT(CHandle)

  CHandle() : CHandle("unnamed") {}
  explicit CHandle(const std::string& name);
  virtual ~CHandle();
  CHandle(const CHandle&) = delete;
  CHandle& operator=(const CHandle&) = delete;

  virtual void LoadBinary(SBinary& data) {}
  virtual void Load(TXmlNode& node) {}

  // Registers a child under its current name; the first registration of a name stays.
  void AddChild(CHandle* child);
  // The handle named by a dotted path below this one, or null.
  CHandle* FindChild(const std::string& path) const;
  std::string GetName() const { return name_; }
  bool HasName(const std::string& name) const { return name_ == name; }

  // The safe pointers that point at this handle; clearing it releases the handle from
  // every function and binding that drives it.
  TSafePointerInterface<CHandle*>& SafePointers() { return watchers_; }

 private:
  // Refers only; never owns. A handle has a few children at most: a list searched by
  // name costs less than a tree, whose nodes each need an allocation.
  std::vector<CHandle*> children_;
  std::string name_;
  TSafePointerInterface<CHandle*> watchers_;
};

class CFloatHandle : public CHandle {
 public:
  KV_CLASS_TAG(CFloatHandle, CHandle)

  explicit CFloatHandle(const std::string& name) : CHandle(name) {}

  // Reads and writes an outside float from now on; its owner must outlive that use.
  virtual void Bind(float* target) { target_ = target; }
  virtual void SetValue(float v) { *target_ = v; }
  virtual float GetValue() const { return *target_; }

 private:
  float storage_ = 0.0f;
  float* target_ = &storage_;
};

// A vector value whose components are the children "x" and "y" of its owner handle.
struct TVectorValue {
  explicit TVectorValue(CHandle& owner);
  CFloatHandle x{"x"};
  CFloatHandle y{"y"};
  TVec2 value;
};

class CVectorHandle : public CHandle {
 public:
  KV_CLASS_TAG(CVectorHandle, CHandle)

  explicit CVectorHandle(const std::string& name) : CHandle(name) {}

  virtual void SetValue(const TVec2& v) { v_.value = v; }
  virtual TVec2 GetValue() const { return v_.value; }
  virtual void SetX(float x) { v_.value.x = x; }
  virtual void SetY(float y) { v_.value.y = y; }

 private:
  TVectorValue v_{*this};
};

// A float that scales both axes (a sprite's "scale"). It is a float handle and not a
// vector handle: code asking for a vector handle does not find it.
class CFloatVectorHandle : public CFloatHandle {
 public:
  KV_CLASS_TAG(CFloatVectorHandle, CFloatHandle)

  explicit CFloatVectorHandle(const std::string& name) : CFloatHandle(name) {}

  void SetValue(float v) override { v_.value = TVec2(v, v); }
  float GetValue() const override { return v_.value.x; }
  virtual void SetVector(const TVec2& v) { v_.value = v; }
  virtual TVec2 GetVector() const { return v_.value; }
  virtual void SetX(float x) { v_.value.x = x; }
  virtual void SetY(float y) { v_.value.y = y; }

 private:
  TVectorValue v_{*this};
};

// Free values of an animation file: MODEL type="float" value=... and
// MODEL type="vector" x=... y=... The animator neither updates nor draws them.
class CFloatAnimModel : public CFloatHandle {
 public:
  explicit CFloatAnimModel(const std::string& name) : CFloatHandle(name) {}
  void Load(TXmlNode& node) override;
};

class CVectorAnimModel : public CVectorHandle {
 public:
  explicit CVectorAnimModel(const std::string& name) : CVectorHandle(name) {}
  void Load(TXmlNode& node) override;
};

inline CFloatHandle* AsFloatHandle(CHandle* h) { return CastByTag<CFloatHandle>(h); }
inline CVectorHandle* AsVectorHandle(CHandle* h) { return CastByTag<CVectorHandle>(h); }

// Splits a path at its first '.': head before it (the whole path without one), rest
// after it (empty when there is none or the '.' ends the path).
void SplitHandlePath(const std::string& path, std::string& head, std::string& rest);
