#pragma once
// One-function callback objects that dialogs call with a text (an entered name, a
// chosen answer).

#include <string>

class IActionCallBack {
 public:
  virtual bool Call(const std::string& text) = 0;

 protected:
  ~IActionCallBack() = default;  // never deleted through this base
};

template <class T>
class EnterCallBack final : public IActionCallBack {
 public:
  using Handler = bool (T::*)(const std::string& text);

  EnterCallBack(T* owner, Handler handler) : owner_(owner), handler_(handler) {}
  // False when there is no owner or handler to ask: calling through a null member
  // pointer would crash.
  bool Call(const std::string& text) override { return owner_ && handler_ ? (owner_->*handler_)(text) : false; }

 private:
  T* owner_;
  Handler handler_;
};
