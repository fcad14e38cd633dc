#pragma once
// Float creation functions: each call of Generate yields one value for a new particle
// (lifetime, angle, friction, first age). They are handles, so an animation can drive
// their value or bounds ("cage", "cangle.min", ...).
//
//   <CAGE type="value" val="2"/>                     always 2
//   <CAGE type="range" min="1" max="3"/>             RandomFloat(1, 3)
//   <CAGE type="sequence" min="0" max="1" step_count="4"/>   0, 0.25, ..., 1, 0, ...

#include <memory>
#include <string>

#include "anim/core/handle.h"

// "value": its own value.
class TCreFuncF : public CFloatHandle {
 public:
  explicit TCreFuncF(const std::string& name) : CFloatHandle(name) {}
  void Load(TXmlNode& node) override;
  virtual float Generate() { return GetValue(); }
};

// "range": RandomFloat(min, max) (max when min is above it); the handle keeps the last
// value drawn.
class TCreFuncF_Range : public TCreFuncF {
 public:
  explicit TCreFuncF_Range(const std::string& name);
  void Load(TXmlNode& node) override;
  float Generate() override;

  CFloatHandle max{"max"};
  CFloatHandle min{"min"};
};

// "sequence": step_count + 1 evenly spaced values from min to max, both ends included,
// then from min again. A step_count of 0 gives min every time.
class TCreFuncF_Sequence : public TCreFuncF {
 public:
  explicit TCreFuncF_Sequence(const std::string& name);
  void Load(TXmlNode& node) override;
  float Generate() override;

  CFloatHandle max{"max"};
  CFloatHandle min{"min"};
  CFloatHandle stepCount{"step_count"};

 private:
  int counter_ = 0;
};

// The function for a "type" keyword ("value", "range", "sequence") named name, or null
// for any other keyword.
std::unique_ptr<TCreFuncF> CreateFloatCreFunc(const std::string& type, const std::string& name);
