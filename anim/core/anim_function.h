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
  // Steps 1 to 3 of Bind, common to both kinds: the found handle (its other watchers
  // released, the guard on it) or null when the path names nothing.
  CHandle* TakeOver(TSafePointer<CHandle*>& guard);
  // Reads handle, speed_k and timeshift of a FUNC element.
  void LoadCommon(TXmlNode& node, float& timeshift);

  CAnimator* owner_;
  std::string targetPath_;
  CFloatHandle speedK_{"speed_k"};
};

class CAnimFunction1D : public CAnimFunction {
 public:
  KV_CLASS_TAG(CAnimFunction1D, CAnimFunction)

  CAnimFunction1D(CAnimator* owner, const std::string& name) : CAnimFunction(owner, name) {}

  void Load(TXmlNode& node) override;
  CHandle* Bind() override;
  void Update(float dt) override;
  void Reset() override { time = timeshift; }
  bool IsRunning() const override { return target != nullptr; }
  std::string GetKind() const override { return "1d"; }

  TSplineFunc<float> spline;
  float time = 0.0f;
  float value = 0.0f;
  bool cycle = false;
  CFloatHandle* target = nullptr;
  TSafePointer<CHandle*> guard;
  bool linear = false;
  float timeshift = 0.0f;
};

class CAnimFunction2D : public CAnimFunction {
 public:
  KV_CLASS_TAG(CAnimFunction2D, CAnimFunction)

  CAnimFunction2D(CAnimator* owner, const std::string& name) : CAnimFunction(owner, name) {}

  void Load(TXmlNode& node) override;
  CHandle* Bind() override;
  void Update(float dt) override;
  void Reset() override { time = 0.0f; }
  bool IsRunning() const override { return target != nullptr; }
  std::string GetKind() const override { return "2d"; }

  TSplineFunc<TVec2> spline;
  float time = 0.0f;
  TVec2 value;  // always the linear value at time: other code reads it as the position
  bool cycle = false;
  CVectorHandle* target = nullptr;
  TSafePointer<CHandle*> guard;
  float timeshift = 0.0f;
  bool linear = false;
};
