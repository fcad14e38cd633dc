/*
 * Builds a scene from an XML element, runs and draws it, and writes it back. Loading turns child
 * elements into entities in one owning list; the mouse-over and arrow lists only refer to
 * entities, so removal has to clear them as well. Both sorted lists ascend by level, which is also
 * the drawing order. A deleted entity leaves the scene at once but is freed at the start of the
 * next Update, so code still running on it can finish.
 */
#include "game/world/view.h"

#include <algorithm>

#include "engine/assets/batch.h"
#include "engine/math/logical_screen.h"
#include "engine/strings/flag_text.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "game/world/arrow.h"
#include "game/world/clean_entity.h"
#include "game/world/container.h"
#include "game/world/entity.h"
#include "game/world/lua_text.h"
#include "game/world/puzzles/wire_map.h"
#include "game/world/script/quest_host.h"
#include "game/world/world_keywords.h"

namespace {

// The tools that show the entities marked "to_hide" while one of them is held.
bool IsRevealingTool(const std::string& id) {
  static const char* const kTools[] = {"brush", "broom", "rulon", "lather", "paint", "shotka"};
  return std::find(std::begin(kTools), std::end(kTools), id) != std::end(kTools);
}

// Ascending level, stable; a null element is never less than another.
CBaseEntity* Target(CBaseEntity* entity) { return entity; }
// This overload lets the one sort below serve both the raw and the safe pointer lists.
CBaseEntity* Target(const TSafePointer<CEntity*>& pointer) { return pointer.Get(); }

// Entities of equal level keep their list order, so of two at the same level the one listed later
// is drawn on top.
template <class P>
void StableSortByLevel(std::vector<P>& list) {
  std::stable_sort(list.begin(), list.end(), [](const P& a, const P& b) {
    if (!Target(a) || !Target(b)) return false;
    return Target(a)->GetLevel() < Target(b)->GetLevel();
  });
}

}  // namespace

CView::CView() = default;

CView::CView(TXmlNode& element, CQuestHost* quest) : quest_(quest) {
  // The quest is told of the view before any entity or script is created. Virtual calls made
  // during construction, such as LoadView and SetFlag, run CView's own versions, not a derived
  // class's.
  if (quest_) quest_->SetViewUnderConstruction(this);
  SetName(element.GetAttribute("name"));
  type_ = element.GetAttribute("type");
  kind_ = "VIEW";
  if (type_ == "base") {
    SetRect(kScreenRect);
  } else if (type_ == "child") {
    // The child window is 800 x 600 (912 - 112 by 684 - 84), the size of the grey default
    // background.
    SetRect(TRect(112, 84, 912, 684));
  }
  UpdateRect();
  std::string name, value;
  element.ResetAttributes();
  while (element.NextAttribute(name, value)) {
    // Attributes other than the id become flags too, among them name, type and tex, and SaveView
    // writes them out again in the FLAGS child.
    if (name != "id") SetFlag(name, value);
  }
  element.ResetAttributes();
  // The atlas must be set before MakeBackground, whose grey default picture is built on it.
  atlas_ = quest_ ? quest_->GetBatch(GetName()) : nullptr;
  LoadView(element, quest);

  // The pictures are the element's own: a FLAGS child does not choose them.
  MakeBackground(element.GetAttribute("tex"));
  const std::string back = element.GetAttribute("back");
  if (!back.empty()) {
    if (const TBatchImage* layer = GetLayer(back)) layer->CopyWithPic(back_);
  }
  buttonDown_ = false;
}

CView::~CView() {
  // Both lists own their entities. DeleteEntity moves an entity from the first to the second, so
  // it is not freed twice.
  for (CBaseEntity* entity : entities_) delete entity;
  for (CBaseEntity* entity : deferredDelete_) delete entity;
  entities_.clear();
  deferredDelete_.clear();
  script_.reset();
}

// ---- loading and saving -----------------------------------------------------------

void CView::LoadView(TXmlNode& element, CQuestHost* quest) {
  for (TXmlNode& child : ChildElements(element)) {
    // Each child is offered as an entity first; a name that makes none, as CreateEntities allows,
    // adds nothing to the list.
    CreateEntities(child);
    if (child.IsName("SCRIPT")) {
      LoadScript(child, quest);
    } else if (child.IsName("FLAGS")) {
      // These values replace flags of the same name that the constructor took from the attributes.
      std::string name, value;
      child.ResetAttributes();
      while (child.NextAttribute(name, value)) SetFlag(name, value);
    }
  }
  element.ResetChildren();
  // Applied once more after the children are loaded: an "allow_exit" attribute was set while the
  // arrow list was still empty, so that call reached no arrow. A missing flag allows the exit.
  SetAllowExit(FlagFromText(GetFlag("allow_exit"), true));
  SortEntities();
}

void CView::LoadScript(TXmlNode& element, CQuestHost* quest) {
  // The old holder goes before the text changes, because it was given a pointer to that same
  // string.
  script_.reset();
  scriptText_ = element.GetContent();
  script_ = std::make_unique<TMScript<CQuestHost>>(quest, &scriptText_, 1, "view '" + GetName() + "'");
}

void CView::CreateEntities(TXmlNode& element) {
  CBaseEntity* entity = CreateEntityByKeyword(element.name, element, this);
  if (!entity) return;
  // The list is left unsorted here; LoadView sorts it once after the last child. An arrow is also
  // noted in the arrow list, which does not own it.
  entities_.push_back(entity);
  if (auto* arrow = CastByTag<CArrow>(entity)) arrows_.push_back(arrow);
}

void CView::SaveView(TXmlNode& element) {
  // Pieces taken from a wire go back before saving: saved loose as well, they would come
  // back as extra entities and the list would grow with every save.
  ReturnWirePieces(entities_);
  element.SetAttribute("name", GetName());
  element.SetAttribute("type", type_);
  if (background_) element.SetAttribute("tex", background_->name);
  if (back_) element.SetAttribute("back", back_->name);
  for (CBaseEntity* entity : entities_) {
    auto* full = CastByTag<CEntity>(entity);
    // Only a "save" value that reads as false leaves an entity out; entities that are not a
    // CEntity are saved without this test.
    if (full && !FlagFromText(full->GetValue("save"), true)) continue;
    entity->Save(*element.AddChild(entity->GetKind()));
  }
  if (!scriptText_.empty()) element.AddChild("SCRIPT")->SetContent(SavedScriptText(scriptText_));
  if (!flags_.empty()) {
    TXmlNode* flags = element.AddChild("FLAGS");
    for (const auto& [name, value] : flags_) flags->SetAttribute(name, value);
  }
}

void CView::MakeBackground(const std::string& layerName) {
  if (const TBatchImage* layer = GetLayer(layerName)) {
    layer->CopyWithPic(background_);
  } else {
    TBatchImage grey(atlas_, "images/back_grey.png", 0, 0, 800, 600);
    grey.textured = true;
    grey.width = 800;
    grey.height = 600;
    grey.CopyWithPic(background_);
  }
}

const TBatchImage* CView::GetLayer(const std::string& name) const {
  return quest_ ? quest_->GetLayer(GetName() + "." + name) : nullptr;
}

// ---- entity lists -----------------------------------------------------------------

void CView::AddEntity(CEntity* entity) {
  // Null is accepted because callers pass the result of a cast. An entity outside the view is
  // refused, and the loop below keeps one from being listed twice.
  if (!entity || entity->GetLocation() != kEntityInView) return;
  for (const TSafePointer<CEntity*>& held : mouseOver_)
    if (held.Get() == entity) return;
  mouseOver_.emplace_back(entity);
  StableSortByLevel(mouseOver_);
}

void CView::RemoveEntity(CEntity* entity) {
  if (!entity) return;
  auto found = std::find_if(mouseOver_.begin(), mouseOver_.end(),
                            [&](const TSafePointer<CEntity*>& p) { return p.Get() == entity; });
  if (found != mouseOver_.end()) mouseOver_.erase(found);
}

std::vector<CEntity*> CView::MouseOverEntities() const {
  // Pointers to dead entities are left out of the result but stay in the list itself.
  std::vector<CEntity*> live;
  for (const TSafePointer<CEntity*>& p : mouseOver_)
    if (p.IsSet()) live.push_back(p.Get());
  return live;
}

void CView::SortEntities() {
  StableSortByLevel(entities_);
  StableSortByLevel(mouseOver_);
}

void CView::PlaceEntity(CBaseEntity* entity) {
  if (!entity) return;
  AppendEntity(entity);
  SortEntities();
}

void CView::AppendEntity(CBaseEntity* entity) {
  entities_.push_back(entity);
  if (auto* drawable = CastByTag<CDrawableEntity>(entity)) drawable->SetView(this);
  // An entity reacts to the mouse if it has a cursor other than "default", is an active cleaning
  // spot or glows. With the cursor "default" and neither of the others it is listed for drawing
  // only.
  const std::string cursor = entity->GetValue("cursor");
  const bool activeSpot = CastByTag<CCleanEntity>(entity) && FlagFromText(entity->GetValue("active"), false);
  if ((!cursor.empty() && cursor != "default") || activeSpot || FlagFromText(entity->GetValue("glow_effect"), false))
    AddEntity(CastByTag<CEntity>(entity));
}

void CView::DeleteEntity(CBaseEntity* entity) {
  if (!entity) return;
  // The lists that do not own the entity drop it first, so none of the branches below leaves it
  // there.
  ForgetArrow(entity);
  RemoveEntity(CastByTag<CEntity>(entity));
  if (quest_ && entity == quest_->GetHand()) {
    // Out of the hand and unreachable at once, freed by the quest a frame later: the
    // held entity may be deleted by its own hook, whose code and Lua state are still
    // running.
    quest_->DeleteHeldEntity();
    return;
  }
  for (CBaseEntity* listed : entities_) {
    if (listed == entity) {
      // The erase invalidates the loop's iterators, so the method must return without another
      // step. An entity found neither in the hand, in the list nor in a container is not freed.
      entities_.erase(std::find(entities_.begin(), entities_.end(), entity));
      deferredDelete_.push_back(entity);
      return;
    }
    auto* container = CastByTag<CContainer>(listed);
    if (container && container->FindChild(entity->GetId())) {
      container->DeleteChild(entity);
      return;
    }
  }
}

void CView::DetachEntity(CBaseEntity* entity) {
  if (!entity) return;
  ForgetArrow(entity);
  if (quest_ && entity == quest_->GetHand()) {
    // Unlike DeleteEntity, this frees nothing on any path in this method: the entity is only taken
    // out of its holder, and the caller has to see to it from here.
    quest_->ReleaseHand();
  } else {
    for (CBaseEntity* listed : entities_) {
      if (listed == entity) {
        entities_.erase(std::find(entities_.begin(), entities_.end(), entity));
        break;
      }
      auto* container = CastByTag<CContainer>(listed);
      if (container && container->FindChild(entity->GetId())) {
        container->RemoveChild(entity);
        break;
      }
    }
  }
  RemoveEntity(CastByTag<CEntity>(entity));
}

// An arrow that left the scene must leave the arrow list too, or SetAllowExit would
// write to it after it was freed.
void CView::ForgetArrow(const CBaseEntity* entity) {
  arrows_.erase(std::remove_if(arrows_.begin(), arrows_.end(),
                               [&](const CEntity* arrow) { return static_cast<const CBaseEntity*>(arrow) == entity; }),
                arrows_.end());
}

CBaseEntity* CView::FindEntity(const std::string& id) const {
  for (CBaseEntity* entity : entities_) {
    // The first match in list order wins, and a container is compared before its children.
    if (entity->GetId() == id) return entity;
    auto* container = CastByTag<CContainer>(entity);
    if (CBaseEntity* child = container ? container->FindChild(id) : nullptr) return child;
  }
  return nullptr;
}

// ---- flags and hooks --------------------------------------------------------------

void CView::SetFlag(const std::string& name, const std::string& value) {
  auto [flag, added] = flags_.try_emplace(name);
  // The old entry's bytes are taken off before the new ones are added. Setting "door" to "open"
  // counts 4 + 4 = 8; changing it to "closed" takes off 8 and adds 10.
  if (!added) flagBytes_ -= name.size() + flag->second.size();
  flag->second = value;
  flagBytes_ += name.size() + value.size();
  // This flag acts at once on the arrows already listed.
  if (name == "allow_exit") SetAllowExit(FlagFromText(value, true));
}

std::string CView::GetFlag(const std::string& name) const {
  // An unset flag and one set to empty text give the same answer.
  auto found = flags_.find(name);
  return found == flags_.end() ? std::string() : found->second;
}

void CView::SetAllowExit(bool allowed) {
  for (CEntity* arrow : arrows_) {
    arrow->SetPick(allowed);
    // An open arrow shows the cursor named by its "type" value, a blocked one the plain "default".
    arrow->SetValue("cursor", allowed ? arrow->GetValue("type") : "default");
  }
}

bool CView::CallScriptFunction(const std::string& name, const std::string& argument) {
  // False can mean that there is no script or that the hook did not answer true; OnOpen and
  // OnClose ignore the difference.
  if (!script_) return false;
  return IsTrueAnswer(script_->CallHook(name, {argument}));
}

void CView::OnOpen() { CallScriptFunction("OnOpen", ""); }

void CView::OnClose() { CallScriptFunction("OnClose", ""); }

// ---- frame ------------------------------------------------------------------------

void CView::Update(float dt) {
  if (!deferredDelete_.empty()) {
    std::vector<CBaseEntity*> condemned;
    // The swap empties the member list before anything is destroyed: a DeleteEntity call made by a
    // destructor then adds to the fresh list for the next frame instead of changing the one being
    // walked.
    condemned.swap(deferredDelete_);
    for (CBaseEntity* entity : condemned) delete entity;
  }
  // By index over the live list: an entity placed or removed by another's update (a
  // script, a put) would leave an iterator reading past the list.
  for (size_t i = 0; i < entities_.size(); ++i) entities_[i]->Update(dt);
  clickedThisFrame_ = false;
}

void CView::DrawScene() {
  if (background_) background_->DrawPic();
  if (back_) back_->DrawPic();
  const CEntity* held = quest_ ? quest_->GetHand() : nullptr;
  // The test is on the held entity's id, so with an empty hand the "to_hide" entities stay hidden.
  const bool revealing = held && IsRevealingTool(held->GetId());
  for (CBaseEntity* entity : entities_) {
    auto* drawable = CastByTag<CDrawableEntity>(entity);
    // A puzzle without a picture of its own (the wire map) draws what it holds; skipped
    // as undrawable, the puzzle would be invisible.
    if (!drawable) {
      entity->Draw();
      continue;
    }
    if (!FlagFromText(drawable->GetValue("to_hide"), false) || revealing) drawable->Draw();
  }
}
