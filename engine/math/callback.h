#pragma once

// A notifier calls Call() without arguments, e.g. a sound at the end of its stream.
class ICallBack {
 public:
  virtual void Call() = 0;

 protected:
  // Notifiers only call; nothing deletes through this interface.
  ~ICallBack() = default;
};
