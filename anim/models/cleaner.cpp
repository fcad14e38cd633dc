#include "anim/models/cleaner.h"

CCleaner::CCleaner(CAnimator* owner, const std::string& name)
    : CCellSpriteModel(owner, name), TCleaningSurface(GetCellSprite()) {
  AddChild(&shine);
}

void CCleaner::DrawShine() {
  HighlightPoints(shine.GetValue());
  sprite->SetBlendMode(1);
  sprite->Draw();
  sprite->SetBlendMode(0);
}

void CCleaner::Draw() {
  sprite->Draw();
  if (shine.GetValue() == 0) return;
  DrawShine();
  RestorePoints();
}

void CCleaner::Update(float dt) {
  CSpriteAnimModel::Update(dt);
  RunFade();
}

void CCleaner::Rebuild() {
  CCellSpriteModel::Rebuild();
  // The brush measures to the points where they are drawn: put the sprite at "pos"
  // before the saved progress is replayed onto it.
  CSpriteAnimModel::Update(0);
  ResetPoints();
}

void CCleaner::LoadFromTable(const TTable& table) {
  ReadTable(table);
  CCellSpriteModel::LoadFromTable(table);
}

void CCleaner::LoadCells(TXmlNode& node) {
  ReadElement(node);
  CCellSpriteModel::LoadCells(node);
}
