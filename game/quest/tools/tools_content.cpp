/*
 * Keeps the tools in three lists: kinds read from XML, a shop item for each variant of a kind, and
 * a rack place for each tool the player has. The text "entity id:layer name" ties them together:
 * AddEntity stores it in the entity as "tool_id" and names the place by it, and the shop item is
 * matched by the same text. A press buys, picks up or puts back a tool, and Update drops a
 * worn-out place. SetQuest has to run before LoadTasks, which looks up the tool pictures in the
 * quest.
 */
#include "game/quest/tools/tools_content.h"

#include <cstdlib>

#include "engine/app/engine_main.h"
#include "engine/settings/settings.h"
#include "engine/strings/flag_text.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "game/quest/panel/build_panel.h"
#include "game/quest/quest.h"
#include "game/quest/tools/tool_item.h"
#include "game/quest/tools/tool_place.h"
#include "game/quest/tools/tools_panel.h"
#include "game/world/effects/hand_recycler.h"
#include "game/world/entity.h"
#include "game/world/view.h"
#include "platform/runtime/log.h"
#include "ui/cursors.h"

CToolsContent::CToolsContent(CToolsPanel* panel, CView* tools)
    : ICollectPanel(panel, TRect()), panel_(panel), tools_(tools) {}

// Items are built from raw pointers to variants and scripts that the kinds own, so the kinds go
// last.
CToolsContent::~CToolsContent() {
  places_.clear();
  items_.clear();
  kinds_.clear();
}

TTexturePool* CToolsContent::GetPool() const { return panel_ ? panel_->GetOwnPool() : nullptr; }

// The pointer is borrowed. It survives growth of the list, since the places are held by
// unique_ptr, but not RemoveTool.
CToolPlace* CToolsContent::FindPlace(const std::string& id) const {
  for (const auto& place : places_)
    if (place->GetName() == id) return place.get();
  return nullptr;
}

CToolItem* CToolsContent::FindItem(const std::string& name) const {
  for (const auto& item : items_)
    if (item->GetName() == name) return item.get();
  return nullptr;
}

// ---- what the entity code asks --------------------------------------------------------

bool CToolsContent::TakeEntity(CEntity* entity) {
  for (const auto& place : places_)
    if (place->TakeEntity(entity)) return true;
  return false;
}

// Goes by the stored id, not by what the place holds now, so a tool out in the hand still counts
// as the panel's.
bool CToolsContent::Contains(CEntity* entity) const {
  return entity && FindPlace(entity->GetValue("tool_id")) != nullptr;
}

float CToolsContent::GetItemScale(CEntity* entity) const {
  CToolPlace* place = entity ? FindPlace(entity->GetValue("tool_id")) : nullptr;
  return place ? static_cast<float>(place->GetScale()) : 1.0f;
}

// Gives the position as if the panel stood open, even while it is closed or sliding: the offset
// from the panel's current corner is added to the open corner. With the panel at x 820, the open
// corner at 620 and the item at 900, the result is 900 + 620 - 820 = 700.
TPoint CToolsContent::GetItemPos(CEntity* entity) const {
  CToolPlace* place = entity ? FindPlace(entity->GetValue("tool_id")) : nullptr;
  if (!place || !panel_) return TPoint(0, 0);
  const TVec2 at = place->GetItemPos(entity->GetId());
  const TPoint open = panel_->GetOpenPos();
  return TPoint(static_cast<int32_t>(at.x) + open.x - panel_->GetRect().left,
                static_cast<int32_t>(at.y) + open.y - panel_->GetRect().top);
}

// Null for an unknown id and also for a place that holds no item.
CEntity* CToolsContent::FindEntity(const std::string& id) const {
  CToolPlace* place = FindPlace(id);
  if (!place || place->Items().empty()) return nullptr;
  return place->Items().front()->entity.Get();
}

bool CToolsContent::AddEntity(CEntity* entity) {
  if (!entity || entity->GetLocation() != kEntityInTools) return false;
  const std::string layer = entity->GetModel() ? entity->GetModel()->name : std::string();
  entity->SetValue("tool_model", layer);
  // An entity "brush" showing the layer "brush_2" gets the id "brush:brush_2"; without a picture
  // the id ends in the colon.
  const std::string placeId = entity->GetId() + ":" + layer;
  entity->SetValue("tool_id", placeId);
  auto place = std::make_unique<CToolPlace>(this, quest_, tools_, placeId);
  place->SetTool(entity);
  const TVec2 size = place->GetSize();
  // Centring on the rack cell needs the card's size, so the position is worked out after the tool
  // is bound.
  const TVec2 at = CToolPlace::GetRackPos(*entity, size.x, size.y);
  place->SetPos(static_cast<int32_t>(at.x), static_cast<int32_t>(at.y));
  places_.push_back(std::move(place));
  return true;
}

// The rack's tools stay in the shared tools view, whose quest becomes this one: moved
// into the quest's scene they would be drawn there and saved with it, and come back
// twice after a reload.
// Null (the quest is going) leaves the rack, its places and the tools view with no quest
// until the next one takes them.
void CToolsContent::SetQuest(CQuestHost* quest) {
  for (const auto& place : places_) {
    place->SetQuest(quest);
    CEntity* tool = place->Items().empty() ? nullptr : place->Items().front()->entity.Get();
    IScript* script = tool ? tool->GetScript() : nullptr;
    // The tool's script now calls the new quest's functions.
    if (quest && script && script->Pool()) RegisterHostScriptFunctions(*script->Pool(), quest);
  }
  if (tools_) tools_->SetQuest(quest);
  // Places added later are built with this quest.
  quest_ = quest;
}

// ---- buying -----------------------------------------------------------------------

TPoint CToolsContent::OnPanelsParent(const TPoint& point) const {
  return panel_ ? panel_->LocalToParent(point) : point;
}

// ---- the list in its panel ----------------------------------------------------------

void CToolsContent::LoadTasks(TXmlNode& element) {
  // Kinds from an earlier call already have their shop items. With 3 kinds before and 2 read now,
  // the loop below makes items for indexes 3 and 4 only.
  const size_t kindsBefore = kinds_.size();
  for (TXmlNode& child : ChildElements(element, "TOOL")) {
    auto kind = std::make_unique<TToolKind>();
    for (TXmlNode& part : ChildElements(child)) {
      if (part.IsName("SCRIPT")) {
        // A copy, because the walked node is valid only while the walk shows it.
        kind->script = CopyOf(part);
      } else if (part.IsName("ENTITY") || part.IsName("ROTABLE")) {
        auto variant = std::make_unique<TToolVariant>();
        variant->type = part.GetAttribute("type");
        variant->layerName = part.GetAttribute("defModel");
        if (variant->layerName.empty()) variant->layerName = part.GetAttribute("id");
        // Stays null when no quest has been set yet.
        variant->layer = quest_ ? quest_->GetLayer("tools." + variant->layerName) : nullptr;
        variant->element = CopyOf(part);
        // The back pointer holds while the list of kinds grows, because only the unique_ptr moves
        // and not the kind.
        variant->kind = kind.get();
        kind->variants.push_back(std::move(variant));
      }
    }
    child.ResetChildren();
    kinds_.push_back(std::move(kind));
  }
  element.ResetChildren();
  for (size_t k = kindsBefore; k < kinds_.size(); ++k)
    for (const auto& variant : kinds_[k]->variants)
      items_.push_back(std::make_unique<CToolItem>(this, variant.get(), kinds_[k]->script.get()));

  TSettings* settings = GetSettingsStore();
  std::vector<uint8_t> bytes;
  if (settings && settings->GetUserBinary("tools", bytes) && !bytes.empty()) {
    TXmlNode saved;
    if (saved.Attach(bytes.data(), bytes.size())) {
      // A child is shown through the walk's cursor, which ends with the walk: each
      // panel is read while it is shown, never kept.
      auto loadPanel = [this](TXmlNode& panel) {
        for (TXmlNode& tool : ChildElements(panel, "TOOL")) {
          CToolItem* item = FindItem(tool.GetAttribute("id"));
          if (!item) continue;
          const size_t placesBefore = places_.size();
          // Saved tools come back through the shop's own purchase, so the items must exist by now.
          // Success is read from the list of places: if it did not grow, back() would be another
          // tool's place and would get this tool's picture and heal.
          item->BuyTool("load");
          if (places_.size() == placesBefore) continue;
          places_.back()->SetVariant(tool.GetAttribute("model"), tool.GetAttribute("heal"));
        }
      };
      // The saved root may be a TOOL_PANEL itself or hold such elements as children; both forms
      // are read.
      if (saved.IsName("TOOL_PANEL")) loadPanel(saved);
      for (TXmlNode& panel : ChildElements(saved, "TOOL_PANEL")) loadPanel(panel);
    }
  }
  if (settings && FlagFromText(settings->GetUserString("tools_open", ""), false) && panel_) panel_->MoveIn();
  // Plays 16 * 0.1 = 1.6 seconds of panel animation at once, so a slide begun above is moved on
  // during loading instead of on screen.
  if (panel_)
    for (int i = 0; i < 16; ++i) panel_->Update(0.1f);
  // No time passes, but a place that was restored worn out can already be dropped.
  Update(0.0f);
}

// Only the rack is written; LoadTasks rebuilds the shop from its own element and then buys these
// tools again.
void CToolsContent::SaveTasks(TXmlNode& element) {
  for (const auto& place : places_) place->SaveState(*element.AddChild("TOOL"));
}

// The panel swallows the press in every case. A press can buy a tool and pick it up in one go,
// pick up a tool from the rack, or put back what the hand holds.
bool CToolsContent::OnMouseDown(const TPoint& point) {
  if (panel_ && panel_->IsMoving()) return true;
  TPoint at = point;
  for (const auto& item : items_) {
    if (!item->IsVisible()) continue;
    IButton& buy = item->GetBuyButton();
    if (!buy.OnMouseDown(at)) continue;
    const size_t before = places_.size();
    // Press and release are sent together, so the purchase happens on the press itself.
    buy.OnMouseUp(at);
    if (places_.size() > before)
      if (CToolPlace* place = FindPlace(item->GetName())) at = place->GetPos();
    break;
  }
  for (const auto& place : places_) {
    if (quest_) quest_->CloseModalEffect();
    if (!place->OnMouseDown(at)) continue;
    CEntity* held = quest_ ? quest_->GetHand() : nullptr;
    // The place took the press but its tool did not end up in the hand, so cursor, panel and view
    // stay as they are.
    if (!held || held->GetValue("tool_id") != place->GetName()) return true;
    const std::string cursor = held->GetValue("cursor");
    if (!cursor.empty() && cursor != GetCursor()) SetCursor(cursor);
    // The panel slides away to free the view in which the tool will be used.
    if (panel_) panel_->Hide();
    if (CView* view = quest_->GetCurrentView()) {
      view->RefreshCleanerShine(held->GetId());
      const std::string id = held->GetId();
      if (id == "kolokolchik" || id == "roza" || id == "romashka") view->ShowApplyTargets(id);
    }
    return true;
  }
  // The press hit no place: whatever the hand holds goes back.
  if (CEntity* held = quest_ ? quest_->GetHand() : nullptr) held->PutBack();
  return true;
}

bool CToolsContent::OnMouseMove(const TPoint& point) {
  for (const auto& place : places_) place->OnMouseMove(point);
  return true;
}

// Shop items are drawn after the places and so lie over them.
void CToolsContent::Draw() {
  for (const auto& place : places_) place->Draw();
  for (const auto& item : items_) item->GetAnimator().Draw();
}

void CToolsContent::Update(float dt) {
  for (const auto& place : places_) {
    if (place->IsWornOut()) {
      RemoveTool(place->GetName());
      // RemoveTool erases from the list being walked, so the walk must end here. One worn-out tool
      // goes per call, and the places behind it wait for the next update.
      break;
    }
    place->Update(dt);
  }
  for (const auto& item : items_) item->GetAnimator().Update(dt);
}

void CToolsContent::RemoveTool(const std::string& id) {
  // The id may be the name of the very place erased below, as in the call from Update, so it must
  // not be read after the erase.
  if (CToolItem* item = FindItem(id)) item->SetVisible(true);
  for (auto it = places_.begin(); it != places_.end(); ++it) {
    if ((*it)->GetName() != id) continue;
    places_.erase(it);
    break;
  }
  CEntity* held = quest_ ? quest_->GetHand() : nullptr;
  if (!held) return;
  // The recycler draws the tool about its corner: the tool moves back by half its size.
  if (const TBatchImage* layer = held->GetModel()) {
    // A 60 x 40 picture centred at (300, 200) is moved to (270, 180).
    const TPoint centre = held->ModelCentre();
    held->MoveCentreTo(static_cast<float>(centre.x) - static_cast<float>(layer->width) * 0.5f,
                       static_cast<float>(centre.y) - static_cast<float>(layer->height) * 0.5f);
  }
  const std::string recycler = held->GetValue("recycler");
  CEntity* released = quest_->ReleaseHand();
  if (!released) return;
  // Out of the hand the tool belongs to its view again, hidden, so that the recycler's
  // end can delete it there.
  released->SetDraw(false);
  if (CView* view = released->GetView()) view->AdoptEntity(released);
  // A tool with its own recycler effect is deleted when that ends; the others play the common
  // effect and are only hidden.
  if (!recycler.empty()) {
    quest_->AddEffect(new CHandRecycler2(released, recycler, "delete"));
  } else {
    quest_->AddEffect(new CHandRecycler2(released, "effects/entity_show.xml", "hide"));
  }
}
