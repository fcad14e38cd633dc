#pragma once
// A swaying tree (TREE) that carries entities on named points of its animation, its
// handlers: each follows the vector handle "<handler>.h" and, when it can turn, rocks
// with the tree's sway. The handlers are ENTITY children of the element ("id",
// "handler"), linked on the first update, once the view holds all its entities.

#include <map>
#include <memory>
#include <string>

#include "anim/models/cell_tree.h"
#include "game/world/dyn_entity.h"

class CTree : public CDynEntity<CCellTree> {
 public:
  KV_CLASS_TAG(CTree, CEntity)

  // The model comes from the animation file named by "script".
  CTree(TXmlNode& element, CView* view);
  ~CTree() override;

  // The entity's save, then an ENTITY child for every handler still alive.
  void Save(TXmlNode& node) override;
  // Links the handlers once, runs the entity's update and moves and turns them.
  void Update(float dt) override;

  // Degrees; 1 until the sway completes its first full turn, then 0.1 to just under 1.
  float GetAmplitude() const { return amplitude_; }
  bool IsLinked() const { return linked_; }
  const std::map<std::string, TSafePointer<CEntity*>>& Handlers() const { return handlers_; }

 private:
  void LinkHandlers();

  std::map<std::string, TSafePointer<CEntity*>> handlers_;
  std::unique_ptr<TXmlNode> element_;
  bool linked_ = false;
  float amplitude_ = 1.0f;
  float lastPhase_ = 0.0f;
};
