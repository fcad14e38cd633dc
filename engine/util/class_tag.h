#pragma once
// Class tags: a cheap "is this object of that class" test for class families that
// need it (handles, models, particle systems, event items, windows). Each tagged
// class has a static ClassTag() whose address-like value is unique to it, and the
// family's root declares the virtual IsKindOf(tag). A class without a tag of its own
// answers with its base's answer.
//
//   class CHandle {           public: KV_CLASS_TAG_ROOT(CHandle) ... };
//   class CFloatHandle : public CHandle { public: KV_CLASS_TAG(CFloatHandle, CHandle) ... };
//   CFloatHandle* f = CastByTag<CFloatHandle>(handle);   // null unless handle is one

using TClassTag = const void*;

#define KV_CLASS_TAG_ROOT(Class)                                             \
  static TClassTag ClassTag() {                                              \
    static const char tag = 0;                                               \
    return &tag;                                                             \
  }                                                                          \
  virtual bool IsKindOf(TClassTag tag) const { return tag == Class::ClassTag(); }

#define KV_CLASS_TAG(Class, Base)                                            \
  static TClassTag ClassTag() {                                              \
    static const char tag = 0;                                               \
    return &tag;                                                             \
  }                                                                          \
  bool IsKindOf(TClassTag tag) const override { return tag == Class::ClassTag() || Base::IsKindOf(tag); }

// The object when it is not null and is a T, else null; never calls anything on null.
template <class T, class U>
T* CastByTag(U* object) {
  return object != nullptr && object->IsKindOf(T::ClassTag()) ? static_cast<T*>(object) : nullptr;
}

template <class T, class U>
const T* CastByTag(const U* object) {
  return object != nullptr && object->IsKindOf(T::ClassTag()) ? static_cast<const T*>(object) : nullptr;
}
