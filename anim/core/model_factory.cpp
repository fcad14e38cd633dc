/*
 * Keeps the tables that map keywords and type bytes to creator functions, and calls the matching
 * creator to build a model. Registration and creation both go through one static registry, which
 * fills itself with the built-in models on first access.
 */
#include "anim/core/model_factory.h"

#include <map>
#include <set>

#include "platform/runtime/log.h"

namespace {

struct TModelRegistry {
  std::map<std::string, TModelCreator> keywords;
  std::map<uint8_t, TModelCreator> types;
  std::set<std::string> reportedKeywords;
  std::set<uint8_t> reportedTypes;
};

TModelRegistry& Registry() {
  static TModelRegistry registry;
  static bool filled = false;
  if (!filled) {
    // Set before the call because RegisterBuiltinModels comes back here through
    // RegisterModelKeyword; set afterwards, it would recurse without end.
    filled = true;
    RegisterBuiltinModels();
  }
  return registry;
}

}  // namespace

// A repeated keyword replaces the earlier creator. The built-ins are entered first, so a later
// registration overrides them.
void RegisterModelKeyword(const std::string& keyword, TModelCreator creator) { Registry().keywords[keyword] = creator; }

void RegisterBinaryModelType(uint8_t type, TModelCreator creator) { Registry().types[type] = creator; }

CHandle* CreateModel(CAnimator* owner, const std::string& keyword, const std::string& name) {
  TModelRegistry& registry = Registry();
  auto it = registry.keywords.find(keyword);
  if (it == registry.keywords.end()) {
    // The insert succeeds only for a keyword not yet reported, which keeps repeated models from
    // flooding the log.
    if (registry.reportedKeywords.insert(keyword).second) {
      LogError("animation model type '%s' creates no model here; such models are skipped", keyword.c_str());
    }
    return nullptr;
  }
  return it->second != nullptr ? it->second(owner, name) : nullptr;
}

CHandle* CreateModelFromBinary(CAnimator* owner, uint8_t type, const std::string& name) {
  TModelRegistry& registry = Registry();
  auto it = registry.types.find(type);
  if (it == registry.types.end()) {
    if (registry.reportedTypes.insert(type).second) {
      // A record carries no length, so the loader cannot step over the model and refuses the file.
      LogError("binary animation model type %u creates no model here; a file that holds one is not loaded",
               static_cast<unsigned>(type));
    }
    return nullptr;
  }
  return it->second != nullptr ? it->second(owner, name) : nullptr;
}
