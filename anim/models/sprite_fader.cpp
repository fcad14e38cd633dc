#include "anim/models/sprite_fader.h"

#include <algorithm>
#include <cmath>

#include "engine/math/channel_byte.h"
#include "engine/strings/flag_text.h"
#include "engine/util/string_util.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"

void CSpriteFader::Load(TXmlNode& node) {
  CSpriteAnimModel::Load(node);
  if (FlagFromText(node.GetAttribute("auto_load"), false)) {
    auto_load = true;
    LoadCells(node);
  }
  speed_fade = FloatAttribute(node, "speed_fade");
  speed_move = FloatAttribute(node, "speed_move");
  BuildDiagonals();
}

void CSpriteFader::BuildDiagonals() {
  finished = false;
  diagonals.clear();
  for (int32_t d = 0; d <= cells_x + cells_y; ++d) {
    Diagonal diagonal;
    for (int32_t r = 0; r <= std::min(d, cells_y); ++r) {
      if (d - r <= cells_x) diagonal.entries.push_back(Entry{r, d - r, 255.0f});
    }
    diagonals.push_back(std::move(diagonal));
  }
  cursor = 0;
}

void CSpriteFader::Update(float dt) {
  CCellSpriteModel::Update(dt);
  // A fader started before its diagonals were built has no last entry to read.
  if (!active || diagonals.empty()) return;
  if (move >= 1.0f && cursor < diagonals.size()) {
    diagonals[cursor++].active = true;
    move = 0.0f;
  }
  move += speed_move * dt;
  const Entry& last = diagonals.back().entries.back();
  for (Diagonal& diagonal : diagonals) {
    if (!diagonal.active) continue;
    for (Entry& entry : diagonal.entries) {
      if (last.value <= 0.0f) {
        finished = true;
        active = false;
      }
      if (entry.value <= 0.0f) continue;
      entry.value = std::max(entry.value - speed_fade * dt, 0.0f);
      // Without a grid (cells never loaded) there are no points to colour.
      if (TCellPoint* point = GetGridPoint(entry.row, entry.column)) {
        // Held to a byte: a fade speed that is no number, or far below zero, leaves a
        // value no integer holds.
        point->SetColours((ChannelByte(entry.value) << 24) | 0x00FFFFFFu);
      }
    }
  }
}
