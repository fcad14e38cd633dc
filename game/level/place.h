#pragma once
// An ingredient place of the table: it spawns an ingredient of its type at its position,
// again each time the player takes one, and watches the one on the table.

#include <string>

#include "engine/safe/safe_pointer.h"
#include "game/level/ingredient.h"

class CGame;
class TBatch;

// Final: a place is always deleted as itself, so it needs no virtual destructor.
class CPlace final {
 public:
  CPlace(float x, float y, int32_t level, const std::string& type, const std::string& id,
         const std::string& textureName, TBatch* atlas, CGame* game);
  CPlace(const CPlace&) = delete;
  CPlace& operator=(const CPlace&) = delete;

  virtual std::string GetId() const { return id_; }
  const std::string& GetType() const { return type_; }
  const std::string& GetTextureName() const { return textureName_; }
  int32_t GetLevel() const { return level_; }
  float GetX() const { return x_; }
  float GetY() const { return y_; }

  // Puts a new ingredient on the table at the place and watches it instead of the old one.
  CIngridient* SpawnIngredient();
  CIngridient* GetIngredient() const { return ingredient_.Get(); }
  // Empty, or its ingredient is on its way out.
  bool NeedsIngredient() const;
  // An ingredient that is not on its way out.
  bool IsVisible() const { return !NeedsIngredient(); }
  // Stops watching its ingredient, which stays on the table by itself.
  void Forget() { ingredient_ = nullptr; }

  int32_t spawnCount = 0;
  bool shown = false;  // shown by a script: no planning hides it

 private:
  std::string type_;
  std::string id_;
  int32_t level_;
  float x_, y_;
  TSafePointer<CIngridient*> ingredient_;
  std::string textureName_;
  TBatch* atlas_;
  CGame* game_;
};
