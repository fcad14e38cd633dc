#include "anim/core/handle.h"

CHandle::CHandle(const std::string& name) : name_(name) {}

CHandle::~CHandle() {
  children_.clear();
  name_.clear();
  watchers_.ClearAll();
}

void CHandle::AddChild(CHandle* child) {
  if (child == nullptr) return;
  children_.emplace(child->GetName(), child);
}

CHandle* CHandle::FindChild(const std::string& path) const {
  std::string head, rest;
  SplitHandlePath(path, head, rest);
  auto it = children_.find(head);
  if (it == children_.end()) return nullptr;
  return rest.empty() ? it->second : it->second->FindChild(rest);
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
  x.Bind(&value.x);
  y.Bind(&value.y);
  owner.AddChild(&x);
  owner.AddChild(&y);
}
