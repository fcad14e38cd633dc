#pragma once
// Animation functions: each moves one value (a float or a vector handle, named by a
// path) along a spline over time. They belong to an animation; the animator resets,
// binds and updates them while they run.

#include <string>

#include "anim/core/handle.h"
#include "anim/core/spline.h"

class CAnimator;

class CAnimFunction : public CHandle {
 public:
  KV_CLASS_TAG(CAnimFunction, CHandle)

  CAnimFunction(CAnimator* owner, const std::string& name);

  // Looks the target up in the owner and takes it over; returns it or null.
  virtual CHandle* Bind() = 0;
  virtual void Update(float dt) = 0;
  virtual void Reset() = 0;
  virtual bool IsRunning() const = 0;
  virtual std::string GetKind() const = 0;

  CAnimator* GetOwner() const { return owner_; }
  const std::string& GetTargetPath() const { return targetPath_; }
  void SetTargetPath(const std::string& path) { targetPath_ = path; }
  CFloatHandle& SpeedK() { return speedK_; }

 protected:
  // Finds the target and takes it over: every other safe pointer to it is released and
  // the guard moves onto it. Null when the path names nothing (nothing changes then).
  CHandle* TakeOver(TSafePointer<CHandle*>& guard);
  // "<file> FUNC '<name>'", for the errors about the function's keys.
  std::string KeySource() const;
  // A FUNC attribute that drives the clock (speed_k, timeshift): `fallback` when absent,
  // empty or not finite (logged).
  float FiniteAttribute(TXmlNode& node, const char* name, float fallback) const;

  CAnimator* owner_;
  std::string targetPath_;
  CFloatHandle speedK_{"speed_k"};
};

// What the two kinds share: a spline of their value type driving a handle of their
// kind through a guard.
template <class V, class H>
class TSplineAnimFunction : public CAnimFunction {
 public:
  TSplineAnimFunction(CAnimator* owner, const std::string& name) : CAnimFunction(owner, name) {}

  CHandle* Bind() override {
    CHandle* handle = TakeOver(guard);
    if (handle == nullptr) return nullptr;
    time = timeshift;
    target = CastByTag<H>(handle);
    return target;
  }
  bool IsRunning() const override { return target != nullptr; }

  // Reads a FUNC element: the common attributes, the kind's flags, its POINT keys.
  void Load(TXmlNode& node) override;
  // Reads a binary function record after its name and kind: the handle path, the
  // flags and the keys. speed_k is 1 and the timeshift 0; the curve is never closed.
  void LoadBinary(SBinary& data) override;

  TSplineFunc<V> spline;
  float time = 0.0f;
  V value{};
  bool cycle = false;
  H* target = nullptr;
  TSafePointer<CHandle*> guard;
  bool linear = false;
  float timeshift = 0.0f;

 protected:
  V Evaluate() const { return linear ? spline.GetLinearValue(time) : spline.GetValue(time); }
  // Ends a step: past its last key a cyclic function starts over from 0 (the overshoot
  // dropped), any other lets go of its target and stops running.
  void EndStep() {
    if (!(time > spline.GetLastTime())) return;
    if (cycle) {
      time = 0.0f;
    } else {
      target = nullptr;
      guard = nullptr;
    }
  }
  virtual void LoadFlags(TXmlNode& node) = 0;
  virtual void AddKey(TXmlNode& point) = 0;
};

class CAnimFunction1D : public TSplineAnimFunction<float, CFloatHandle> {
 public:
  KV_CLASS_TAG(CAnimFunction1D, CAnimFunction)

  CAnimFunction1D(CAnimator* owner, const std::string& name) : TSplineAnimFunction(owner, name) {}

  void Update(float dt) override;
  void Reset() override { time = timeshift; }
  std::string GetKind() const override { return "1d"; }

 protected:
  void LoadFlags(TXmlNode& node) override;
  void AddKey(TXmlNode& point) override;
};

class CAnimFunction2D : public TSplineAnimFunction<TVec2, CVectorHandle> {
 public:
  KV_CLASS_TAG(CAnimFunction2D, CAnimFunction)

  CAnimFunction2D(CAnimator* owner, const std::string& name) : TSplineAnimFunction(owner, name) {}

  // Its value field is always the straight-line position, whatever the linear flag:
  // other code reads it as the function's current position.
  void Update(float dt) override;
  void Reset() override { time = 0.0f; }
  std::string GetKind() const override { return "2d"; }

 protected:
  void LoadFlags(TXmlNode& node) override;
  void AddKey(TXmlNode& point) override;
};
