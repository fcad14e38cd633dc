/*
 * Builds trees of named handles and resolves dotted paths in them, one component per level of
 * recursion.
 */
#include "anim/core/handle.h"

CHandle::CHandle(const std::string& name) : name_(name) {}

CHandle::~CHandle() {
  children_.clear();
  name_.clear();
  watchers_.ClearAll();
}

void CHandle::AddChild(CHandle* child) {
  if (child == nullptr) return;
  for (CHandle* existing : children_) {
    if (existing->name_ == child->name_) return;
  }
  if (children_.empty()) children_.reserve(4);
  children_.push_back(child);
}

CHandle* CHandle::FindChild(const std::string& path) const {
  std::string head, rest;
  SplitHandlePath(path, head, rest);
  for (CHandle* child : children_) {
    // For "pos.x" head is "pos" and the child looks up "x"; "pos." leaves rest empty and gives
    // "pos" itself.
    if (child->name_ == head) return rest.empty() ? child : child->FindChild(rest);
  }
  return nullptr;
}

void SplitHandlePath(const std::string& path, std::string& head, std::string& rest) {
  const size_t dot = path.find('.');
  if (dot == std::string::npos) {
    head = path;
    rest.clear();
    return;
  }
  head = path.substr(0, dot);
  rest = path.substr(dot + 1);
}

TVectorValue::TVectorValue(CHandle& owner) {
  // Bound to value's components, x and y share its storage: a write through either handle shows in
  // the vector at once.
  x.Bind(&value.x);
  y.Bind(&value.y);
  owner.AddChild(&x);
  owner.AddChild(&y);
}
