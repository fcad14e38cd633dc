#pragma once
// Safe pointers: non-owning pointers that the target nulls when it dies.
//
// A target carries a watcher list (a TSafePointerInterface<T*>) listing the safe
// pointers that point at it; its destruction resets every one of them. A target type
// either derives from its watcher list, or has a member function SafePointers()
// returning it (the list may live in a base, as with assets):
//
//   class CEntity { public: TSafePointerInterface<CEntity*>& SafePointers() { return watchers_; } ... };
//   TSafePointer<CEntity*> p(entity);
//   delete entity;            // p.IsNull() from now on
//
// Single-threaded: pointers, lists and targets belong to the main thread.

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/util/class_tag.h"

class ISafePointer {
 public:
  KV_CLASS_TAG_ROOT(ISafePointer)
  virtual ~ISafePointer() = default;
  // Sets the target to null; only a dying target's watcher list calls it.
  virtual void Reset() = 0;
};

// The untyped watcher list; TSafePointerInterface<T*> names it by target type.
class TSafePointerList {
 public:
  TSafePointerList() = default;
  TSafePointerList(const TSafePointerList&) = delete;
  TSafePointerList& operator=(const TSafePointerList&) = delete;
  // Removes the pointer; nothing happens when it is not listed. Asset lists override
  // it to queue the asset for release when the last pointer leaves.
  virtual void Detach(ISafePointer* pointer);
  // Resets every watching pointer, in the order they attached.
  virtual ~TSafePointerList() { ClearAll(); }
  void ClearAll();

  bool Contains(const ISafePointer* pointer) const;
  size_t Count() const { return pointers_.size(); }

 private:
  friend void AttachSafePointer(ISafePointer* pointer, TSafePointerList& list);
  std::vector<ISafePointer*> pointers_;
};

// Appends the pointer unless it is already listed.
void AttachSafePointer(ISafePointer* pointer, TSafePointerList& list);

template <class P>
class TSafePointerInterface;

template <class T>
class TSafePointerInterface<T*> : public TSafePointerList {};

template <class P>
class TSafePointer;

template <class T>
class TSafePointer<T*> : public ISafePointer {
 public:
  KV_CLASS_TAG(TSafePointer, ISafePointer)

  // Null in every instance except texture pointers, where it may point at the source
  // rectangle of an atlas image. Copied only from another safe pointer; Reset leaves it.
  uintptr_t aux = 0;

  TSafePointer() = default;
  TSafePointer(T* target) : target_(target) { Attach(); }  // NOLINT: converts like a raw pointer
  TSafePointer(const TSafePointer& other) : aux(other.aux), target_(other.target_) { Attach(); }
  ~TSafePointer() override { Detach(); }

  T* operator=(T* target) {
    Detach();
    target_ = target;
    Attach();
    aux = 0;
    return target;
  }

  TSafePointer& operator=(const TSafePointer& other) {
    T* target = other.target_;
    uintptr_t otherAux = other.aux;
    Detach();
    target_ = target;
    Attach();
    aux = otherAux;
    return *this;
  }

  void Reset() override { target_ = nullptr; }

  T* Get() const { return target_; }
  T* operator->() const { return target_; }
  bool IsSet() const { return target_ != nullptr; }
  bool IsNull() const { return target_ == nullptr; }

 private:
  static TSafePointerList& ListOf(T* target) {
    if constexpr (std::is_base_of_v<TSafePointerList, T>) {
      return *target;
    } else {
      return target->SafePointers();
    }
  }
  void Attach() {
    if (target_) AttachSafePointer(this, ListOf(target_));
  }
  void Detach() {
    if (target_) ListOf(target_).Detach(this);
  }

  T* target_ = nullptr;
};
