#include "anim/models/plant.h"

#include "engine/strings/flag_text.h"
#include "engine/xml/xml_node.h"

CPlant::CPlant(CAnimator* owner, const std::string& name) : CCellSpriteModel(owner, name) { sprite->SetLinearFilter(); }

void CPlant::Start() {
  // The height the grid is cut from: the source rectangle's, else the whole texture's.
  const TRect source = sprite->GetSourceRect();
  wave_.Start(source.bottom - source.top);
}

void CPlant::Load(TXmlNode& node) {
  CCellSpriteModel::Load(node);
  if (auto_load) Start();
}

void CPlant::Update(float dt) {
  CSpriteAnimModel::Update(dt);
  if (HasGrid()) wave_.Step(dt, *GetCellSprite());
}

void CPlant::LoadCells(TXmlNode& node) {
  CCellSpriteModel::LoadCells(node);
  wave_.speed = static_cast<float>(cells_y) * 0.25f;
  replay = FlagFromText(node.GetAttribute("replay"), true);
}

void CPlant::LoadFromTable(const std::map<std::string, std::string>& table) {
  CCellSpriteModel::LoadFromTable(table);
  wave_.speed = static_cast<float>(cells_y) * 0.25f;
  // Unlike the element, a saved table turns replay off with any word but "true";
  // only a missing value leaves it on.
  auto it = table.find("replay");
  replay = it == table.end() || FlagFromText(it->second, false);
}
