#include "anim/models/cell_tree.h"

#include "anim/core/animator.h"
#include "engine/util/string_util.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"

namespace {

// The model (or running function) a handle path starts at: the handle dies with it.
CHandle* PathBase(const CAnimator& animator, const std::string& path) {
  std::string head, rest;
  SplitHandlePath(path, head, rest);
  return animator.GetHandle(head);
}

}  // namespace

CCellTree::CCellTree(CAnimator* owner, const std::string& name) : CCellSpriteModel(owner, name) {
  sprite->SetLinearFilter();
  arg_.Bind(&sway_.arg);
}

void CCellTree::Update(float dt) {
  if (dt <= 0) return;
  CSpriteAnimModel::Update(dt);
  if (HasGrid()) sway_.Step(dt, *GetCellSprite());
}

void CCellTree::LoadCells(TXmlNode& node) {
  CCellSpriteModel::LoadCells(node);
  sway_.Begin(FloatAttribute(node, "ampl"));
  CAnimator* owner = GetOwner();
  if (!owner) return;  // a tree made outside an animator has no handles for its leaves to look up
  for (TXmlNode& child : ChildElements(node)) {
    if (child.IsName("LEAF")) {
      TLeafRecord leaf;
      const std::string name = child.GetAttribute("name"), angle = child.GetAttribute("angle");
      leaf.position = CastByTag<CVectorHandle>(owner->GetHandle(name));
      leaf.angleHandle = CastByTag<CFloatHandle>(owner->GetHandle(angle));
      leaf.positionOwner = PathBase(*owner, name);
      leaf.angleOwner = PathBase(*owner, angle);
      if (leaf.position) sway_.AttachLeaf(std::move(leaf), *GetCellSprite(), pos.GetValue());
    } else if (child.IsName("FRONT")) {
      owner->MoveModelToBack(child.GetAttribute("name"));
    }
  }
}
