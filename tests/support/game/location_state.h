#pragma once
// What a player can see and use of a location, written out line by line so that two
// states compare whole: the views (the current one and the child in the frame), every
// entity with its kind, picture, position, flags, values and, for a cleaning spot, the
// dirt on its surface (but the entities of a construct close-up, which each load makes
// afresh from its file); the player's money; the location's saved tree as it would be
// written now (task lists and task stages, events, the tutorial); and in a build mode
// the tools on their rack with their wear.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "anim/core/animation.h"
#include "anim/models/layered_cleaner.h"
#include "engine/settings/game_progress.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "game/quest/build.h"
#include "game/quest/quest.h"
#include "game/quest/tools/tools_content.h"
#include "game/quest/tools/tools_panel.h"
#include "game/world/clean_entity.h"
#include "game/world/entity.h"
#include "game/world/view.h"

namespace location_state {

// The opacity the entity's picture is drawn with: its animator's "entity" part when it
// has one (a fade or a rise runs through it), else fully opaque.
inline float PictureOpacity(const CDrawableEntity& entity) {
  CAnimator* animator = entity.GetAnimator();
  if (!animator || !animator->GetHandle("entity.trans")) return 1.0f;
  return animator->GetHandleFloat("entity.trans");
}

inline std::string DescribeEntity(const std::string& where, CBaseEntity& base) {
  std::string line = where + "/" + base.GetId() + " " + base.GetKind();
  auto* entity = CastByTag<CDrawableEntity>(&base);
  if (!entity) return line;
  char text[160];
  const TBatchImage* model = entity->GetModel();
  std::snprintf(text, sizeof text, " model=%s at=%d,%d draw=%d opacity=%.2f", entity->GetModelName().c_str(),
                model ? model->x : 0, model ? model->y : 0, entity->IsDrawn() ? 1 : 0,
                entity->IsDrawn() ? PictureOpacity(*entity) : 0.0f);
  line += text;
  const bool spot = CastByTag<CCleanEntity>(entity) != nullptr;
  for (const auto& [name, value] : entity->Values()) {
    // A cleaning spot's click mode follows the pointer: the view turns it on and off
    // around every stroke, and a loaded spot starts with its whole rectangle.
    if (spot && name == "clickmode") continue;
    line += " " + name + "=" + value;
  }
  if (auto* cleaner = CastByTag<CCleanEntity>(entity)) {
    if (CLayeredCleaner* surface = cleaner->GetTypedModel()) {
      // The dirt to a tenth of a point: the save keeps the sum to six decimals and the
      // reload replays strokes until it is reached.
      std::snprintf(text, sizeof text, " dirt=%.1f marked=%d", std::round(surface->dirtSum * 10.0f) / 10.0f,
                    static_cast<int>(surface->markedTotal));
      line += text;
    }
  }
  return line;
}

// The tree as indented text, one element a line with its attributes in their order.
// A cleaning spot's click mode is left out, as in DescribeEntity.
inline void AppendTree(TXmlNode& node, const std::string& indent, std::vector<std::string>* lines,
                       const std::string& parent = "") {
  std::string line = indent + node.name;
  std::string attribute, value;
  node.ResetAttributes();
  while (node.NextAttribute(attribute, value)) {
    if (parent == "CLEANER" && attribute == "clickmode") continue;
    line += " " + attribute + "=\"" + value + "\"";
  }
  lines->push_back(line);
  const std::string name = node.name;
  for (TXmlNode& child : ChildElements(node)) AppendTree(child, indent + "  ", lines, name);
  node.ResetChildren();
}

inline std::vector<std::string> Describe(CQuest& quest) {
  // The tree first: saving writes values of its own (a rotating part's "rotable").
  TXmlNode saved("QUEST");
  quest.SaveQuest(saved);  // the build mode writes its own layout
  saved.FlushChildren();
  std::vector<std::string> lines;
  lines.push_back("current view " + std::string(quest.GetCurrentView() ? quest.GetCurrentView()->GetName() : "-"));
  CView* child = quest.GetChildView();
  lines.push_back("child view " + std::string(child ? child->GetName() : "-"));
  for (CView* view : quest.Views()) {
    // A close-up where parts are put together keeps no parts in its save: each load
    // makes them afresh from its file.
    if (view->GetType() == "CONSTRUCT") continue;
    for (CBaseEntity* entity : view->Entities()) lines.push_back(DescribeEntity(view->GetName(), *entity));
  }
  if (TGameProgress* progress = GetGameProgress()) lines.push_back("money " + std::to_string(progress->mMoney));
  if (auto* build = CastByTag<CBuild>(&quest)) {
    if (auto* tools = CastByTag<CToolsPanel>(build->GetToolsPanel())) {
      TXmlNode rack("TOOL_PANEL");
      tools->GetTools().SaveTasks(rack);
      rack.FlushChildren();
      AppendTree(rack, "", &lines);
    }
  }
  AppendTree(saved, "", &lines);
  return lines;
}

// Every line of the saved state must come back, and no other: the lines that differ
// are reported one by one.
inline void ExpectSame(const std::vector<std::string>& saved, const std::vector<std::string>& restored) {
  for (const std::string& line : saved)
    EXPECT_NE(std::find(restored.begin(), restored.end(), line), restored.end()) << "lost: " << line;
  for (const std::string& line : restored)
    EXPECT_NE(std::find(saved.begin(), saved.end(), line), saved.end()) << "not saved: " << line;
  EXPECT_EQ(restored.size(), saved.size());
}

}  // namespace location_state
