#pragma once

// A notifier calls Call() without arguments, e.g. a sound at the end of its stream.
class ICallBack {
 public:
  virtual ~ICallBack() = default;
  virtual void Call() = 0;
};
