#include "anim/models/cell_tree.h"

#include "anim/core/animator.h"
#include "engine/util/string_util.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"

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
  if (!owner) return;
  for (TXmlNode& child : ChildElements(node)) {
    if (child.IsName("LEAF")) {
      TLeafRecord leaf;
      leaf.position = CastByTag<CVectorHandle>(owner->GetHandle(child.GetAttribute("name")));
      leaf.angleHandle = CastByTag<CFloatHandle>(owner->GetHandle(child.GetAttribute("angle")));
      if (leaf.position.IsSet()) sway_.AttachLeaf(std::move(leaf), *GetCellSprite(), pos.GetValue());
    } else if (child.IsName("FRONT")) {
      owner->MoveModelToBack(child.GetAttribute("name"));
    }
  }
}
