/*
 * Makes a clickable exit out of plain rectangles and a generated script. The constructor reads the
 * attributes, loads the areas and turns "dest" into a Pick function, which OnClick later runs
 * through CanPick. A shown child view switches the arrow off for clicks, hover and cursor alike,
 * without touching its pick flag.
 */
#include "game/world/arrow.h"

#include "engine/math/float_math.h"
#include "engine/strings/flag_text.h"
#include "engine/util/string_util.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "game/world/lua_text.h"
#include "game/world/script/quest_host.h"

std::string ArrowScript(const std::string& dest) {
  // A quote in the view name would end the string and run the rest as code.
  return "function Pick() OpenView('" + EscapeLuaString(dest) + "');return 'false';end;";
}

CArrow::CArrow(TXmlNode& element, CView* view) {
  view_ = view;
  id_ = element.GetAttribute("id");
  kind_ = "ARROW";
  // Flags and attributes come first, because "type", "pick" and "dest" are read back as values
  // further down.
  ReadFlags(element);
  ReadAttributes(element);
  SetClickMode(true);
  location_ = kEntityInView;
  SetPick(false);
  MakeOwnModel();
  SetValue("cursor", CDrawableEntity::GetValue("type"));
  fresh_ = false;
  draw_ = false;
  CDrawableEntity::SetValue("draw", "false");
  CArrow::LoadElements(element);
  SetScriptText(ArrowScript(CDrawableEntity::GetValue("dest")));
  SyncPosHandle();
}

CArrow::~CArrow() {
  ClearSafePointers();
  areas_.clear();
}

void CArrow::LoadElements(TXmlNode& element) {
  // Loading again replaces the areas instead of adding to them.
  areas_.clear();
  for (TXmlNode& child : ChildElements(element, "AREA")) {
    areas_.emplace_back(IntAttribute(child, "left"), IntAttribute(child, "top"),
                        IntAttribute(child, "right"), IntAttribute(child, "bottom"));
  }
  element.ResetChildren();
  // Without a "pick" value the arrow is on, which overrides the SetPick(false) of the constructor.
  SetPick(FlagFromText(CDrawableEntity::GetValue("pick"), true));
  ApplyDrawValue();
}

bool CArrow::HitTest(const TPoint& point) const {
  // An arrow without AREA children can never be hit.
  for (const TRect& area : areas_)
    if (area.Contains(point)) return true;
  return false;
}

void CArrow::Save(TXmlNode& node) {
  CEntity::Save(node);
  for (const TRect& area : areas_) {
    TXmlNode* element = node.AddChild("AREA");
    element->SetAttribute("left", area.left);
    element->SetAttribute("top", area.top);
    element->SetAttribute("right", area.right);
    element->SetAttribute("bottom", area.bottom);
  }
}

bool CArrow::ChildViewShown() const {
  CQuestHost* quest = GetQuest();
  return quest && quest->GetChildView();
}

bool CArrow::OnClick(const TPoint&) {
  CQuestHost* quest = GetQuest();
  // Without a quest there is no hand to check, so the click is refused like one on a switched-off
  // arrow.
  if (!IsPickable() || !quest || quest->GetHand() || ChildViewShown()) return false;
  CanPick();
  return true;
}

std::string CArrow::GetValue(const std::string& name) const {
  if (name == "cursor" && ChildViewShown()) return std::string();
  return CDrawableEntity::GetValue(name);
}

bool CArrow::OnMouseOver(const TPoint& previous, const TPoint&) {
  return HitTest(previous) && !ChildViewShown();
}
