#include "game/world/script/quest_host.h"

#include <algorithm>

#include "engine/assets/asset_manager.h"
#include "engine/assets/texture_pool.h"
#include "engine/util/string_util.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "game/world/effects/character_effect.h"
#include "game/world/effects/confirm.h"
#include "game/world/entity.h"
#include "game/world/task_state.h"
#include "game/world/view.h"
#include "game/world/view_back.h"
#include "game/world/world_keywords.h"
#include "platform/runtime/log.h"
#include "ui/buttons/ibutton.h"

namespace {

// Views whose folder was renamed after saves naming them had been written. Such a save
// keeps the old name (its own scripts open and shut the view by it), so its pictures are
// looked for under the new one: without this an older save of the uncle's house showed
// its fish tank, and the food poured into it, with no pictures and no game.
struct TRenamedView {
  const char* quest;
  const char* view;
  const char* folder;
};
constexpr TRenamedView kRenamedViews[] = {{"uncle", "aqua", "lock_vid"}};

}  // namespace

CQuestHost::CQuestHost(const std::string& name) {
  SetName(name);
  // No asset manager (shut down, or a test that made none): no pool, not one loading through null.
  if (GetAssetManager()) pool_ = std::make_unique<TTexturePool>();
}

CQuestHost::~CQuestHost() {
  BeginTeardown();
  effects_.DeleteAll();
  alert_.reset();
  delete hand_;
  hand_ = nullptr;
  for (CBaseEntity* entity : condemned_) delete entity;
  condemned_.clear();
  if (viewBack_ && viewBack_->GetParent() == this) RemoveChild(viewBack_.get());
  viewBack_.reset();
  for (CView* view : views_) {
    if (view->GetParent() == this) RemoveChild(view);
    delete view;
  }
  views_.clear();
  currentView_ = childView_ = viewUnderConstruction_ = recentView_ = nullptr;
  script_.reset();
  layers_.clear();
  atlases_.clear();
}

// ---- loading and saving -----------------------------------------------------------

bool CQuestHost::LoadQuest() {
  TXmlNode document;
  if (!TXmlNode::LoadXml(GetFolder() + GetName() + ".xml", document)) {
    LogError("Quest '%s': no quest file", GetName().c_str());
    return false;
  }
  TXmlNode* root = FirstChild(document);
  if (!root) return false;
  LoadQuestElement(*root);
  return true;
}

void CQuestHost::LoadQuestElement(TXmlNode& quest) {
  for (TXmlNode& child : ChildElements(quest)) {
    if (IsViewKeyword(child.name)) LoadLayers(child, "");
  }
  for (TXmlNode& child : ChildElements(quest)) {
    if (child.IsName("SCRIPT")) LoadScript(child.GetContent());
    LoadViews(child);
  }
  quest.ResetChildren();
  viewUnderConstruction_ = nullptr;
}

void CQuestHost::LoadScript(const std::string& text) {
  // A later script replaces the earlier one, whose holder goes first.
  script_.reset();
  scriptText_ = text;
  script_ = std::make_unique<TMScript<CQuestHost>>(this, &scriptText_, 2, "quest '" + GetName() + "'");
}

TBatch* CQuestHost::LoadLayers(TXmlNode& viewElement, const std::string& folder) {
  const std::string viewName = viewElement.GetAttribute("name");
  const std::string from = folder.empty() ? GetViewFolder(viewName) : folder;
  // The layers already made point into the first atlas: replacing it would free it
  // under them.
  if (auto existing = atlases_.find(viewName); existing != atlases_.end()) {
    LogError("Quest '%s': a second view named '%s'; it keeps the first view's atlas and layers", GetName().c_str(),
             viewName.c_str());
    return existing->second.get();
  }
  auto atlas = std::make_unique<TBatch>();
  atlas->pool = pool_.get();
  atlas->Load(from);
  TBatch* made = atlas.get();
  atlases_[viewName] = std::move(atlas);

  TXmlNode document;
  TXmlNode::LoadXml(from + "layers.xml", document);
  int32_t index = 0;
  for (TXmlNode& layer : ChildElements(document, "LAYER")) {
    const std::string tex = layer.GetAttribute("tex");
    const std::string key = viewName + "." + tex;
    if (layers_.count(key)) continue;
    // Held to the pixel range: a position near the int limit overflowed the centre sums
    // of the entities and buttons that show the layer.
    auto pixels = [&](const char* attribute) {
      return PixelAttribute(layer, attribute, from + "layers.xml", "LAYER " + tex);
    };
    auto image = std::make_unique<TBatchImage>(made, tex, pixels("x"), pixels("y"), pixels("w"), pixels("h"));
    image->level = index++;
    image->master = viewName;
    layers_[key] = std::move(image);
  }
  return made;
}

std::string CQuestHost::GetViewFolder(const std::string& viewName) const {
  for (const TRenamedView& renamed : kRenamedViews)
    if (GetName() == renamed.quest && viewName == renamed.view) return GetFolder() + renamed.folder + "/";
  return GetFolder() + viewName + "/";
}

void CQuestHost::LoadViews(TXmlNode& element) {
  if (!IsViewKeyword(element.name)) return;
  const std::string name = element.GetAttribute("name");
  if (!atlases_.count(name)) return;
  CView* view = CreateViewByKeyword(element.name, element, this);
  if (!view) return;
  views_.push_back(view);
  if (!currentView_ && view->GetViewType() == "base") ShowView(view);
}

void CQuestHost::SaveQuest(TXmlNode& quest) {
  FinishEffects();
  for (CView* view : views_) view->SaveView(*quest.AddChild(view->GetType()));
  if (!scriptText_.empty()) quest.AddChild("SCRIPT")->SetContent(scriptText_);
}

// ---- scene ------------------------------------------------------------------------

std::unique_ptr<ITaskList> CQuestHost::CreateTaskList() { return std::make_unique<CKeptTaskList>(); }

CBaseEntity* CQuestHost::FindEntity(const std::string& id) const {
  if (hand_ && hand_->GetId() == id) return hand_;
  for (CView* view : views_)
    if (CBaseEntity* entity = view->FindEntity(id)) return entity;
  for (CBaseEffect* effect : effects_.Live()) {
    CEntity* carried = effect->GetCarriedEntity();
    if (carried && carried->GetId() == id) return carried;
  }
  return nullptr;
}

CView* CQuestHost::GetView(const std::string& name) const {
  for (CView* view : views_)
    if (view->GetName() == name) return view;
  return nullptr;
}

const TBatchImage* CQuestHost::GetLayer(const std::string& key) const {
  auto found = layers_.find(key);
  return found == layers_.end() ? nullptr : found->second.get();
}

TBatch* CQuestHost::GetBatch(const std::string& viewName) const {
  auto found = atlases_.find(viewName);
  return found == atlases_.end() ? nullptr : found->second.get();
}

void CQuestHost::ShowView(CView* view) {
  if (currentView_ && currentView_->GetParent() == this) RemoveChild(currentView_);
  currentView_ = view;
  if (view) AddChild(view);
}

void CQuestHost::DrawScene() {
  if (currentView_) currentView_->Draw();
  if (questPanel_) questPanel_->Draw();
  DrawEffects();
}

void CQuestHost::DrawEffects() {
  for (CBaseEffect* effect : effects_.Live()) {
    if (auto* popup = CastByTag<TConfirm>(effect))
      popup->DrawPlaced();
    else
      effect->Draw();
  }
}

// ---- the hand ---------------------------------------------------------------------

void CQuestHost::TakeIntoHand(CEntity* entity) {
  if (entity == hand_) return;
  if (hand_) DeleteHeldEntity();
  hand_ = entity;
}

CEntity* CQuestHost::ReleaseHand() {
  CEntity* held = hand_;
  hand_ = nullptr;
  // The cleaning spots' hint shine points the held tool at its work: with the tool gone
  // it goes too, or its lit copy of the dirt would stay over the spot, finished or not,
  // until the next start.
  if (held && currentView_ && !tearingDown_) currentView_->ClearCleanHints();
  return held;
}

void CQuestHost::DeleteHeldEntity() {
  CEntity* held = ReleaseHand();
  if (!held) return;
  held->ClearSafePointers();
  condemned_.push_back(held);
}

// ---- effects ----------------------------------------------------------------------

void CQuestHost::AddEffect(CBaseEffect* effect) { effects_.Add(effect); }

void CQuestHost::SetModalEffect(CBaseEffect* effect) {
  CloseModalEffect();
  if (auto* popup = CastByTag<TConfirm>(effect)) AddChild(popup);
  effects_.Add(effect);
  effects_.SetModal(effect);
}

void CQuestHost::CloseModalEffect() {
  auto* popup = CastByTag<TConfirm>(effects_.GetModal());
  if (popup && !popup->IsFinished()) popup->Close();
}

void CQuestHost::FinishEffects() { effects_.FinishAll(); }

// ---- frame ------------------------------------------------------------------------

void CQuestHost::Update(float dt) {
  if (!condemned_.empty()) {
    std::vector<CBaseEntity*> condemned;
    condemned.swap(condemned_);
    for (CBaseEntity* entity : condemned) delete entity;
  }
  clock_ += dt;
  effects_.Update(dt);
  if (hand_) hand_->Update(dt);
  if (alert_) alert_->Update(dt);
  TWindow::Update(dt);
}

void CQuestHost::DrawOver() {
  if (hand_) hand_->Draw();
  DrawEffects();
  for (const auto& button : buttons_) button->Draw();
  if (alert_ && alert_->GetRunningFunction("go")) alert_->Draw();
}
