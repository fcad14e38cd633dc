/*
 * Holds the program's single map access object, default-built on first use and replaceable.
 */
#include "game/screens/loaders/map_access.h"

namespace {

std::unique_ptr<TMapAccess>& Installed() {
  static std::unique_ptr<TMapAccess> access = std::make_unique<TMapAccess>();
  return access;
}

}  // namespace

TMapAccess& MapAccess() { return *Installed(); }

void SetMapAccess(std::unique_ptr<TMapAccess> access) {
  // Null becomes a default object, so MapAccess() can always dereference.
  Installed() = access ? std::move(access) : std::make_unique<TMapAccess>();
}
