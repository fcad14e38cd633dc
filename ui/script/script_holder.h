#pragma once
// Script holders: a host object's script text and the pool that runs it, with the
// host's methods registered in every state.

#include <initializer_list>
#include <memory>
#include <string>

#include "engine/safe/safe_pointer.h"
#include "ui/script/script_pool.h"

class IScript {
 public:
  // The pool (and its states) goes first, then the safe pointers to the holder are cleared.
  virtual ~IScript() { pool_.reset(); }
  // Builds the pool, runs the text and registers the host's functions (once).
  virtual void Init() = 0;

  TScriptPool* Pool() const { return pool_.get(); }
  // The host's script text; the host owns it and keeps it for the holder's life.
  const std::string& Text() const { return *text_; }
  bool HasHook(const std::string& hook) const { return text_ && ScriptHasHook(*text_, hook); }

  // The hook-calling convention: when the text has the hook, queue the non-empty
  // arguments (an empty one reaches Lua as nil) and call it; otherwise answer
  // `whenMissing` without calling anything.
  std::string CallHook(const std::string& hook, std::initializer_list<std::string> arguments,
                       const std::string& whenMissing = "false");

  // Safe pointers to the holder are cleared when it is destroyed.
  TSafePointerInterface<IScript*>& SafePointers() { return watchers_; }

 protected:
  explicit IScript(const std::string* text) : text_(text) {}

  std::unique_ptr<TScriptPool> pool_;
  const std::string* text_;
  TSafePointerInterface<IScript*> watchers_;
};

// T provides the registrar as a free function found for T*:
//   void RegisterHostScriptFunctions(TScriptPool& pool, T* owner);
template <class T>
class TMScript : public IScript {
 public:
  TMScript(T* owner, const std::string* text, int stateCount = 1, std::string name = "script")
      : IScript(text), owner_(owner), stateCount_(stateCount), name_(std::move(name)) {
    Init();
  }

  void Init() override {
    if (initialised_) return;
    pool_ = std::make_unique<TScriptPool>(stateCount_, name_);
    pool_->Load(text_ ? *text_ : std::string());
    RegisterHostScriptFunctions(*pool_, owner_);
    initialised_ = true;
  }

  T* Owner() const { return owner_; }

 private:
  T* owner_;
  bool initialised_ = false;
  int stateCount_;
  std::string name_;
};
