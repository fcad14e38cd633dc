#pragma once
// The model factories: a registry from the MODEL element's "type" keyword, and from
// the binary record's type byte, to the function that creates the model. Each model
// family registers its keywords in RegisterBuiltinModels (builtin_models.cpp).

#include <cstdint>
#include <string>

class CAnimator;
class CHandle;

using TModelCreator = CHandle* (*)(CAnimator* owner, const std::string& name);

// The creator of a model class constructed from (owner, name).
template <class Model>
CHandle* MakeModel(CAnimator* owner, const std::string& name) {
  return new Model(owner, name);
}

// A null creator marks a keyword that is recognised and creates nothing.
void RegisterModelKeyword(const std::string& keyword, TModelCreator creator);
void RegisterBinaryModelType(uint8_t type, TModelCreator creator);

// The new model, or null for a keyword or type that creates nothing. A keyword or
// type without a registration is logged once.
CHandle* CreateModel(CAnimator* owner, const std::string& keyword, const std::string& name);
CHandle* CreateModelFromBinary(CAnimator* owner, uint8_t type, const std::string& name);

// Fills the registry with every model family built so far; called once, on first use.
void RegisterBuiltinModels();
