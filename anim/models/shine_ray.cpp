/*
 * Moves a sweep over the cell grid, sharing the inherited wave with it. Both loaders run CPlant's
 * first, because that sets the wave's speed from the row count and would overwrite a speed stored
 * earlier.
 */
#include "anim/models/shine_ray.h"

#include "engine/util/string_util.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"

void CShineRay::Update(float dt) {
  // Skips CPlant::Update, which would also step the plain wave over this grid.
  CSpriteAnimModel::Update(dt);
  if (HasGrid()) {
    sweep_.Step(wave_, dt, *GetCellSprite());
  } else {
    wave_.speed = 5.0f * static_cast<float>(sweep_.band);
  }
}

void CShineRay::LoadCells(TXmlNode& node) {
  CPlant::LoadCells(node);
  sweep_.Reset(wave_, *GetCellSprite());
  // Read for the files' sake: every update sets the speed from the band.
  wave_.speed = FloatAttribute(node, "speed");
}

void CShineRay::LoadFromTable(const std::map<std::string, std::string>& table) {
  CPlant::LoadFromTable(table);
  sweep_.Reset(wave_, *GetCellSprite());
  auto it = table.find("speed");
  if (it != table.end()) wave_.speed = StringToFloat(it->second);
}
