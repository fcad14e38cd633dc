#include "game/quest/panel/entity_task.h"

#include <algorithm>

#include "anim/core/animation.h"
#include "anim/models/common_handle.h"
#include "anim/models/sprite_anim_model.h"
#include "engine/assets/batch.h"
#include "engine/strings/flag_text.h"
#include "engine/xml/xml_node.h"
#include "game/world/effects/carried_entity.h"
#include "game/world/effects/item_hint.h"
#include "engine/xml/xml_reads.h"
#include "game/quest/build_tools.h"
#include "game/world/panel.h"
#include "game/world/entity.h"
#include "game/world/script/quest_host.h"
#include "game/world/rotable_entity.h"
#include "game/world/view.h"
#include "platform/runtime/log.h"
#include "ui/cursors.h"

namespace {

constexpr char kLampModel[] = "int.lamp2_p";
constexpr char kLampHint[] = "lamp2_bon";
constexpr float kShowTime = 0.75f;
constexpr float kHoverScale = 1.2f;
constexpr float kHoverTime = 0.3f;

// A picture of the quest's layers, copied; null when the name is no layer image.
std::unique_ptr<TBatchImage> CopyLayer(CQuestHost* quest, const std::string& name) {
  const TBatchImage* layer = quest && !name.empty() ? quest->GetLayer(name) : nullptr;
  return layer ? std::make_unique<TBatchImage>(*layer) : nullptr;
}

void ShowPicture(CSpriteAnimModel* sprite, const TBatchImage* picture) {
  if (!sprite || !picture) return;
  sprite->SetTexture(picture->texture);
  sprite->SetSourceRect(picture->source.left, picture->source.top, picture->source.right, picture->source.bottom);
}

// The model of that name in the animator, made and appended when there is none.
template <class Model>
Model* FindOrAddModel(CAnimator& animator, const std::string& name) {
  if (auto* found = CastByTag<Model>(animator.GetModel(name))) return found;
  auto* made = new Model(&animator, name);
  animator.Models().push_back(made);
  return made;
}

// Binds the path unless a live binding to it exists already.
template <class H>
void BindOnce(CCommonHandle<H>& model, const std::string& path) {
  for (const HandleBinding<H>& binding : model.Targets())
    if (binding.path == path && binding.Live()) return;
  model.BindHandle(path);
}

// A one-dimensional function "name" of the animation, driving the handle from one value
// to another over the time; the animation plays as long as the function runs.
void SetRamp(CAnimator& animator, const std::string& animation, const std::string& name, const std::string& handle,
             float from, float to, float time) {
  CAnimator::CAnim* anim = animator.GetAnimation(animation);
  if (!anim) anim = animator.AddAnimation(animation);
  CAnimFunction* function = anim->GetFunction(name);
  if (!function) function = anim->AddFunction("1d", name);
  auto* ramp = CastByTag<CAnimFunction1D>(function);
  if (!ramp) return;
  ramp->SetTargetPath(handle);
  ramp->spline.ClearKeys();
  ramp->spline.Insert(TSplineKey<float>{0.0f, from, 0.0f});
  ramp->spline.Insert(TSplineKey<float>{time, to, 0.5f});
  anim->SetActiveFunctionName(name);
}

// The view an ITEM's child names by "master_view"; the tools view when no view of the
// quest has that name (the current view while no build has made the tools view): the
// entity was built with a null view.
CView* HeldEntityView(CQuestHost* quest, const std::string& name) {
  if (CView* view = quest->GetView(name)) return view;
  if (CView* tools = GetSharedToolsView()) return tools;
  LogError("Place task: no view '%s' and no tools view; the entity stays in the current view", name.c_str());
  return quest->GetCurrentView();
}

// The entity an ITEM's child describes, built in the view its "master_view" names.
CEntity* BuildHeldEntity(CQuestHost* quest, TXmlNode& child) {
  CView* view = HeldEntityView(quest, child.GetAttribute("master_view"));
  CEntity* entity = child.IsName("ROTABLE") ? new CRotableEntity(child, view) : new CEntity(child, view);
  // Where the panel found it, not a value of its own: a value would be saved with it.
  entity->EraseValue("master_view");
  return entity;
}

}  // namespace

CView* FindHeldEntityView(CQuestHost* quest, const std::string& name) { return HeldEntityView(quest, name); }

TPanelItem::TPanelItem() = default;

TPanelItem::~TPanelItem() {
  // Only an entity no longer in the hand nor in its view is the item's to delete: one
  // given back there belongs to them, and deleting it too freed it twice.
  CEntity* held = entity.Get();
  entity = nullptr;
  DeleteIfCarried(held);
}

// ---- IEntityTask ----------------------------------------------------------------

IEntityTask::~IEntityTask() = default;

TPanelItem* IEntityTask::FindItem(const std::string& id) const {
  for (const auto& item : items_)
    if (item->id == id) return item.get();
  return nullptr;
}

bool IEntityTask::IsComplete() const {
  return std::all_of(items_.begin(), items_.end(), [](const auto& item) { return item->usedUp; });
}

void IEntityTask::CollectDone(std::vector<std::string>* first, std::vector<std::string>* second,
                              const TPoint* point) {
  for (const auto& item : items_) {
    if (point && !HitItem(*item, *point, false)) continue;
    (item->entity.IsSet() ? second : first)->push_back(item->id);
  }
}

// ---- CEntityTask ----------------------------------------------------------------

CEntityTask::CEntityTask(ICollectPanel* owner, CQuestHost* quest, const std::string& name, int32_t boxWidth,
                         int32_t boxHeight)
    : IEntityTask(owner, quest, name, "PLACE"), boxHeight_(boxHeight), boxWidth_(boxWidth) {
  InitAnimator();
}

void CEntityTask::InitAnimator() {
  FindOrAddModel<CCommonVectorHandle>(*animator_, "pos");
  FindOrAddModel<CCommonFloatHandle>(*animator_, "scale");
  FindOrAddModel<CCommonFloatHandle>(*animator_, "trans");
  SetRamp(*animator_, "show", "transp", "trans.h", 0.0f, 1.0f, kShowTime);
}

void CEntityTask::SetHandle(const std::string& path, float value) {
  if (CFloatHandle* handle = AsFloatHandle(animator_->GetHandle(path))) handle->SetValue(value);
}

CEntityTask::~CEntityTask() {
  // The hint names an item of this card: it goes with the card, not stays on screen.
  if (CItemHint* hint = hint_.Get()) hint->SetFinished();
  items_.clear();
  removed_.clear();
}

TPanelItem* CEntityTask::AddItem(const std::string& entityId, const std::string& model, const std::string& grayName,
                                 bool buildNow) {
  auto item = std::make_unique<TPanelItem>();
  item->id = entityId;
  item->model = model;
  const size_t dot = model.find('.');
  if (dot != std::string::npos && dot >= 1) item->normal = CopyLayer(quest_, model);
  item->grayName = grayName.empty() ? model + "_gray" : grayName;
  item->gray = CopyLayer(quest_, item->grayName);
  if (!item->gray && item->normal) item->gray = std::make_unique<TBatchImage>(*item->normal);
  if (!item->normal) LogError("Place task '%s': the item '%s' names no picture '%s'; it is left out of the card",
                              name_.c_str(), entityId.c_str(), model.c_str());
  auto* sprite = new CSpriteAnimModel(animator_.get(), entityId);
  sprite->trans.SetValue(0.0f);  // its models show it once it is built
  animator_->Models().push_back(sprite);
  item->sprite = sprite;
  TPanelItem* added = item.get();
  items_.push_back(std::move(item));
  if (buildNow) BuildItemModel(*added);
  return added;
}

void CEntityTask::Layout() {
  bool any = false;
  float left = 0, top = 0, right = 0, bottom = 0;
  for (const auto& item : items_) {
    const TBatchImage* picture = item->normal.get();
    if (!picture) continue;
    const float x = static_cast<float>(picture->x), y = static_cast<float>(picture->y);
    const float r = x + static_cast<float>(picture->width), b = y + static_cast<float>(picture->height);
    left = any ? std::min(left, x) : x;
    top = any ? std::min(top, y) : y;
    right = any ? std::max(right, r) : r;
    bottom = any ? std::max(bottom, b) : b;
    any = true;
  }
  const float bw = right - left, bh = bottom - top;
  // No pictures, or pictures of no size: the card keeps scale 1 and only its margin.
  scale_ = 1.0;
  if (bw > 0.0f && bh > 0.0f)
    scale_ = std::min(1.0, std::min(static_cast<double>(boxWidth_) / bw, static_cast<double>(boxHeight_) / bh));
  width_ = static_cast<float>(bw * scale_) + static_cast<float>(margin_);
  height_ = static_cast<float>(bh * scale_);
  centreX_ = static_cast<float>((static_cast<int32_t>(right) + static_cast<int32_t>(left)) / 2);
  centreY_ = static_cast<float>((static_cast<int32_t>(bottom) + static_cast<int32_t>(top)) / 2);
  for (auto& item : items_) BuildItemModel(*item);
  SetHandle("trans.h", 0.0f);
  SetHandle("scale.h", static_cast<float>(scale_));
  animator_->Update(0.0f);
}

void CEntityTask::BuildItemModel(TPanelItem& item) {
  CSpriteAnimModel* sprite = item.sprite;
  if (!sprite) return;
  ShowPicture(sprite, item.gray.get());
  sprite->scale.SetValue(static_cast<float>(scale_));
  // Without its picture the item has no place on the card: it stays hidden.
  if (!item.normal) return;
  const std::string& p = item.id;
  const float px = static_cast<float>(item.normal->x) + static_cast<float>(item.normal->width) * 0.5f;
  const float py = static_cast<float>(item.normal->y) + static_cast<float>(item.normal->height) * 0.5f;
  auto* place = FindOrAddModel<CCommonVectorTransformModel>(*animator_, p + "_pos");
  place->shift.SetValue(TVec2(px - centreX_, py - centreY_));
  BindOnce(*place, p + ".pos");
  auto* fade = FindOrAddModel<CCommonFloatMultipleModel>(*animator_, p + "_trans");
  BindOnce(*fade, p + ".trans");
  auto* grow = FindOrAddModel<CCommonFloatMultipleModel>(*animator_, p + "_scale");
  grow->mult.SetValue(1.0f);
  BindOnce(*grow, p + ".scale");
  if (auto* pos = CastByTag<CCommonVectorHandle>(animator_->GetModel("pos"))) BindOnce(*pos, p + "_pos.h");
  if (auto* scale = CastByTag<CCommonFloatHandle>(animator_->GetModel("scale"))) {
    BindOnce(*scale, p + "_pos.mult");
    BindOnce(*scale, p + "_scale.h");
  }
  if (auto* trans = CastByTag<CCommonFloatHandle>(animator_->GetModel("trans"))) BindOnce(*trans, p + "_trans.mult");
  // The card's handles first, then the items' models, then the sprites they drive.
  CAnimator::MoveSpriteModelsToBack(animator_->Models());
  SetRamp(*animator_, p + "on", "go", p + "_scale.mult", 1.0f, kHoverScale, kHoverTime);
  SetRamp(*animator_, p + "off", "go", p + "_scale.mult", kHoverScale, 1.0f, kHoverTime);
  if (item.usedUp) {
    item.filled = false;
    FillItem(nullptr, item);
    ClearItem(item);
    return;
  }
  SetHandle(p + "_trans.h", 1.0f);
  if (CEntity* held = item.entity.Get()) {
    // The sprite shows the gray picture again until it is filled: a rebuilt card kept the
    // held picture gray.
    item.filled = false;
    FillItem(held, item);
  }
}

void CEntityTask::RemoveItemModels(TPanelItem& item) {
  for (const char* part : {"_pos", "_trans", "_scale"}) animator_->RemoveModel(item.id + part, true);
  if (item.sprite) animator_->RemoveModel(item.sprite->GetName(), true);
  item.sprite = nullptr;
}

void CEntityTask::StartHover(TPanelItem& item, const std::string& suffix, float target) {
  if (!item.filled) return;
  const std::string name = item.id + suffix;
  CAnimator::CAnim* current = animator_->GetCurrentAnimation();
  if (current && current->GetName() == name) return;
  CAnimator::CAnim* hover = animator_->GetAnimation(name);
  if (!hover) return;
  const float from = animator_->GetHandleFloat(item.id + "_scale.mult");
  // The way left to go takes as many seconds as it is long.
  SetRamp(*animator_, name, "go", item.id + "_scale.mult", from, target, target > from ? target - from : from - target);
  animator_->SetAnimation(name);
}

void CEntityTask::SetPos(int32_t x, int32_t y) {
  x_ = x;
  y_ = y;
  if (auto* pos = AsVectorHandle(animator_->GetHandle("pos.h")))
    pos->SetValue(TVec2(static_cast<float>(x) + width_ * 0.5f, static_cast<float>(y) + height_ * 0.5f));
  animator_->Update(0.0f);
}

void CEntityTask::Show() {
  shown_ = true;
  animator_->SetAnimation("show");
  animator_->Update(0.01f);
}

void CEntityTask::FillItem(CEntity* entity, TPanelItem& item) {
  // An item comes back at its resting size: taken while hovered, it kept growing as the
  // pointer left the card for the scene, where the card gets no moves to shrink it.
  if (item.entity.IsNull()) RestItem(item);
  item.entity = entity;
  if (!item.filled) {
    ShowPicture(item.sprite, item.normal.get());
    item.filled = true;
  }
  SetHandle(item.id + "_trans.h", 1.0f);
  animator_->Update(0.0f);
}

void CEntityTask::ClearItem(TPanelItem& item) {
  item.entity = nullptr;
  SetHandle(item.id + "_trans.h", 0.0f);
  animator_->Update(0.0f);
}

void CEntityTask::RestItem(TPanelItem& item) {
  CAnimator::CAnim* current = animator_->GetCurrentAnimation();
  if (current && (current->GetName() == item.id + "on" || current->GetName() == item.id + "off"))
    animator_->StopAnimation();
  SetHandle(item.id + "_scale.mult", 1.0f);
}

bool CEntityTask::TakeEntity(CEntity* entity) {
  TPanelItem* item = entity ? FindItem(entity->GetId()) : nullptr;
  if (!item) return false;
  FillItem(entity, *item);
  return true;
}

TVec2 CEntityTask::GetItemSize(const std::string& id) const {
  const TPanelItem* item = FindItem(id);
  if (!item || !item->normal) return TVec2();
  const float scale = static_cast<float>(scale_);
  return TVec2(static_cast<float>(item->normal->width) * scale, static_cast<float>(item->normal->height) * scale);
}

TVec2 CEntityTask::GetItemPos(const std::string& id) const {
  const TPanelItem* item = FindItem(id);
  if (!item || !item->sprite) return TVec2();
  const TVec2 centre = item->sprite->pos.GetValue();
  const TVec2 size = GetItemSize(id);
  return TVec2(centre.x - size.x * 0.5f, centre.y - size.y * 0.5f);
}

CEntity* CEntityTask::GetItemEntity(const std::string& id) const {
  const TPanelItem* item = FindItem(id);
  return item ? item->entity.Get() : nullptr;
}

void CEntityTask::RemoveItem(const std::string& id) {
  for (auto it = items_.begin(); it != items_.end(); ++it) {
    if ((*it)->id != id) continue;
    ClearItem(**it);
    // The hovered item must not outlive its record: the hover ends with it.
    if (hovered_ == it->get()) StopHover();
    RemoveItemModels(**it);
    items_.erase(it);
    return;
  }
}

bool CEntityTask::HitTest(const TPoint& point) const {
  const float px = static_cast<float>(point.x), py = static_cast<float>(point.y);
  const float x = static_cast<float>(x_), y = static_cast<float>(y_);
  return x <= px && px <= x + width_ && y <= py && py <= y + height_;
}

bool CEntityTask::HitItem(const TPanelItem& item, const TPoint& point, bool alphaTest) const {
  if (!item.sprite || !item.normal) return false;
  const TVec2 centre = item.sprite->pos.GetValue();
  const float scale = item.sprite->scale.GetValue();
  const float w = static_cast<float>(item.normal->width) * scale, h = static_cast<float>(item.normal->height) * scale;
  const float left = centre.x - w * 0.5f, top = centre.y - h * 0.5f;
  const float px = static_cast<float>(point.x), py = static_cast<float>(point.y);
  if (!(left <= px && px < left + w && top <= py && py < top + h)) return false;
  if (!alphaTest) return true;
  const TBatchImage* picture = item.filled ? item.normal.get() : item.gray.get();
  TTexture* texture = picture ? picture->texture.Get() : nullptr;
  if (!texture) return true;
  const float tx = static_cast<float>(picture->source.left) + (px - left) / scale;
  const float ty = static_cast<float>(picture->source.top) + (py - top) / scale;
  return texture->IsOpaqueAt(tx, ty);
}

void CEntityTask::StopHover() {
  hovered_ = nullptr;
  hovering_ = false;
  hoverTime_ = 0.0f;
  // The bubble closes with the hover, or it stayed on screen after the card went.
  if (CItemHint* hint = hint_.Get()) hint->SetFinished();
  hint_ = nullptr;
}

bool CEntityTask::OnMouseMove(const TPoint& point) {
  auto* panel = quest_ ? CastByTag<IPanel>(quest_->GetQuestPanel()) : nullptr;
  const bool panelOpen = !panel || panel->IsShown();
  for (auto& item : items_) {
    if (!HitItem(*item, point, false)) {
      if (takeBackAllowed_) ItemOff(*item);
      continue;
    }
    if (!panelOpen) continue;
    if (takeBackAllowed_) ItemOn(*item);
    if (item->filled && item->entity.IsNull()) {
      StopHover();
    } else if (item.get() != hovered_ && HitItem(*item, point, true)) {
      hovered_ = item.get();
      hoverTime_ = 0.0f;
      hovering_ = true;
    }
  }
  if (!HitTest(point)) StopHover();
  return false;
}

void CEntityTask::Update(float dt) {
  auto* panel = quest_ ? CastByTag<IPanel>(quest_->GetQuestPanel()) : nullptr;
  if (panel && !panel->IsShown() && takeBackAllowed_) StopHover();
  removed_.clear();
  animator_->Update(dt);
  if (!hovered_) return;
  int mouseX = 0, mouseY = 0;
  GetCursorPosition(&mouseX, &mouseY);
  TPoint mouse(mouseX, mouseY);
  if (panel) mouse = panel->AbsoluteToLocal(mouse);
  // The pointer has left the card (for the scene, another room): the card gets no more
  // moves then, and its name bubble, which never goes by itself, would stay on screen.
  if (!HitTest(mouse)) {
    StopHover();
    return;
  }
  if (!hovering_) return;
  hoverTime_ += dt;
  // The small margin: ten float steps summed to 0.3 fall just short of it, a frame late.
  if (hoverTime_ + 1e-6f < kHintDelay) return;
  if (CItemHint* hint = hint_.Get()) hint->SetFinished();
  hint_ = nullptr;
  if (HitTest(mouse) && quest_) {
    const std::string text = hovered_->model == kLampModel ? kLampHint : hovered_->id;
    auto* hint = new CItemHint(text, quest_->GetPool(), mouseX, mouseY);
    hint_ = hint;
    quest_->AddEffect(hint);
  }
  hovering_ = false;
  hoverTime_ = 0.0f;
}

void CEntityTask::Draw() { animator_->Draw(); }

bool CEntityTask::TakeBack(const TPoint& point) {
  if (!HitTest(point) || !takeBackAllowed_) return false;
  std::vector<TPanelItem*> byRectangle;
  auto tryItem = [&](TPanelItem& item) -> int {
    if (!item.filled) return -1;
    CEntity* held = item.entity.Get();
    if (!held) return 0;
    ClearItem(item);
    held->TakeToHand();
    return 1;
  };
  for (auto& item : items_) {
    if (HitItem(*item, point, true)) {
      const int answer = tryItem(*item);
      if (answer >= 0) return answer == 1;
    } else if (HitItem(*item, point, false)) {
      byRectangle.push_back(item.get());
    }
  }
  for (TPanelItem* item : byRectangle) {
    const int answer = tryItem(*item);
    if (answer >= 0) return answer == 1;
  }
  return false;
}

void CEntityTask::LoadItems(TXmlNode& element) {
  margin_ = FlagFromText(element.GetAttribute("no_space"), false) ? 10 : 20;
  for (TXmlNode& child : ChildElements(element, "ITEM")) {
    TPanelItem* item = AddItem(child.GetAttribute("entity"), child.GetAttribute("model"),
                               child.GetAttribute("gray"), false);
    if (FlagFromText(child.GetAttribute("deleted"), false)) {
      item->usedUp = true;
      item->filled = true;
    }
    if (!FlagFromText(child.GetAttribute("done"), false) || !quest_) continue;
    for (TXmlNode& held : ChildElements(child)) {
      CEntity* entity = BuildHeldEntity(quest_, held);
      entity->SetState(kEntityInPanel);
      // A second saved entity replaces the first, which is deleted, not leaked.
      CEntity* before = item->entity.Get();
      item->entity = entity;
      DeleteIfCarried(before);
    }
  }
  element.ResetChildren();
}

void CEntityTask::Load(TXmlNode& element) { LoadItems(element); }

void CEntityTask::SaveItems(TXmlNode& element) {
  element.SetAttribute("id", name_);
  if (margin_ < 20) element.SetAttribute("no_space", "true");
  for (const auto& item : items_) {
    TXmlNode* child = element.AddChild("ITEM");
    child->SetAttribute("entity", item->id);
    child->SetAttribute("model", item->model);
    child->SetAttribute("gray", item->grayName);
    if (CEntity* held = item->entity.Get()) {
      child->SetAttribute("done", "true");
      TXmlNode* saved = child->AddChild(CastByTag<CRotableEntity>(held) ? "ROTABLE" : "ENTITY");
      held->Save(*saved);
      if (held->GetView()) saved->SetAttribute("master_view", held->GetView()->GetName());
    } else if (item->filled) {
      child->SetAttribute("deleted", "true");
    }
  }
}

void CEntityTask::SaveState(TXmlNode& element) { SaveItems(element); }
