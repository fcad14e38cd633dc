#include "game/screens/loaders/loader.h"

#include "anim/core/animator.h"
#include "anim/core/engine_access.h"
#include "anim/core/handle.h"
#include "anim/models/sprite_anim_model.h"
#include "engine/app/application.h"
#include "engine/app/engine_main.h"
#include "engine/assets/asset_manager.h"
#include "engine/math/logical_screen.h"
#include "engine/render/render_device.h"
#include "engine/settings/game_progress.h"
#include "engine/settings/settings.h"
#include "game/quest/quest.h"
#include "game/screens/loaders/map_access.h"
#include "platform/runtime/log.h"
#include "ui/cursors.h"
#include "ui/window_manager.h"

namespace {

constexpr char kMenuLoaderFile[] = "mainmenu/menu_loader.xml";
constexpr char kTextureName[] = "loader";
constexpr char kActiveQuest[] = "active_quest";
constexpr char kActiveMap[] = "active_map";
// The city the game starts in.
constexpr char kStartMap[] = "brooklin";

std::string UserString(const std::string& key) {
  TSettings* settings = GetSettingsStore();
  return settings ? settings->GetUserString(key, "") : std::string();
}

void SetUserString(const std::string& key, const std::string& value) {
  if (TSettings* settings = GetSettingsStore()) settings->SetUserString(key, value);
}

// A quest window the loader has just made has not run yet, and its things take their
// places only on their first update: drawn as it is, the loader's picture of the room
// lacked some of them (the uncle's bush), which then popped in as the room opened.
void PrepareQuestPicture(TWindow* quest) { quest->UpdateTree(0.0f); }

}  // namespace

// A table without the id answers the id itself, which names no location: the first
// step then clears the player's quest and the game resumes on the map.
std::string ChooseActiveQuest(const std::string& localized, const std::string& saved) {
  return localized.empty() ? saved : localized;
}

// ---- CLoader ----------------------------------------------------------------------

CLoader::CLoader(const std::string& animationFile) {
  SetName("loader");
  SetRect(kScreenRect);
  UpdateRect();
  GetAnimator().SetTexturePool(GlobalTexturePool());
  if (!animationFile.empty()) GetAnimator().Load(animationFile, false);
}

CLoader::CLoader(TWindow* menu, const std::string& mapName) : CLoader(kMenuLoaderFile) {
  menu_ = menu;
  if (menu) menu->AddChild(this);
  mapName_ = mapName;
  map_ = MapAccess().Create(mapName, 0);
  activeQuest_ = ChooseActiveQuest(Localize(kActiveQuest), UserString(kActiveQuest));
  GetAnimator().SetAnimation("reset");
  GetAnimator().Update(0.0f);
}

CLoader::~CLoader() { texture_ = nullptr; }

void CLoader::Draw() { GetAnimator().Draw(); }

bool CLoader::AnimationDone() {
  CAnimator::CAnim* current = GetAnimator().GetCurrentAnimation();
  return !current || !current->IsPlaying();
}

void CLoader::SetHandle(const std::string& name, float value) {
  if (CFloatHandle* handle = AsFloatHandle(GetAnimator().GetHandle(name))) handle->SetValue(value);
}

void CLoader::Update(float dt) {
  GetAnimator().Update(dt);
  switch (state_) {
    case kCreated:
      Start();
      state_ = kIntro;
      break;
    case kIntro:
      UpdateIntro();
      break;
    case kBuilding:
      Step();
      break;
    case kRevealing:
      if (RevealDone()) Finish();
      break;
  }
}

void CLoader::UpdateIntro() {
  if (!AnimationDone() || NextIntro()) return;
  state_ = kBuilding;
  Begin();
}

void CLoader::Start() {
  // "progress" fades the picture in; "load" follows once it has played.
  PlayIntro({"progress", "load"});
}

void CLoader::PlayIntro(std::initializer_list<const char*> animations) {
  intro_.assign(animations.begin(), animations.end());
  NextIntro();
}

bool CLoader::NextIntro() {
  if (intro_.empty()) return false;
  GetAnimator().SetAnimation(intro_.front());
  intro_.erase(intro_.begin());
  GetAnimator().Update(0.0f);
  return true;
}

void CLoader::Begin() {
  TWindow* menu = menu_.Get();
  if (GetParent()) GetParent()->RemoveChild(this);
  OpenWindow(this);
  if (menu) CloseWindow(menu);
  total_ = map_ ? MapAccess().LoadFile(map_.get()) : 0;
  done_ = 0;
  if (!activeQuest_.empty()) ++total_;
  SetCursor("none");
  SetSwitchingFlag(true);
}

void CLoader::DrawResult(TWindow* window, std::initializer_list<const char*> models) {
  if (texture_.IsNull()) {
    if (TAssetManager* assets = GetAssetManager())
      texture_ = assets->CreateTexture(kTextureName, kScreenWidth, kScreenHeight, TTexture::kRenderTarget);
  }
  TRenderDevice* device = GetRenderDevice();
  if (window && !texture_.IsNull() && device && device->BeginRenderTarget(texture_.Get())) {
    TWindow* drawing = GetCurrentWindow();
    window->DrawTree();
    device->EndRenderTarget();
    SetCurrentWindow(drawing);
  }
  for (const char* name : models) {
    if (auto* model = CastByTag<CSpriteAnimModel>(GetAnimator().GetModel(name))) {
      model->SetTexture(texture_);
      model->Update(0.0f);
    }
  }
}

CQuest* CLoader::ActiveQuestWindow() const {
  if (activeQuest_.empty() || !map_) return nullptr;
  return MapAccess().LocationQuest(map_.get(), activeQuest_);
}

void CLoader::SettleFirstVisit() {
  if (!map_) return;
  TMapAccess& access = MapAccess();
  const std::string name = access.Name(map_.get());
  if (UserString(name + "_map_visted").empty()) access.CheckFirstVisit(map_.get());
  if (UserString(name + "_price_set").empty()) access.SetPrices(map_.get());
}

void CLoader::Step() { StepMap(); }

void CLoader::GiveChooserToMap() {
  TWindow* panel = MapAccess().LocationPanel();
  if (!map_ || !panel || panel->GetParent() == map_.get()) return;
  if (TWindow* parent = panel->GetParent()) parent->RemoveChild(panel);
  map_->AddChild(panel);
}

bool CLoader::LoadMapStage() {
  if (!MapAccess().LoadStage(map_.get())) state_ = kRevealing;
  ++done_;
  if (done_ != 1) return false;
  GiveChooserToMap();
  return true;
}

void CLoader::StepMap() {
  if (!map_) return;
  TMapAccess& access = MapAccess();
  if (LoadMapStage()) {
    TWindow* shown = map_.get();
    if (!activeQuest_.empty()) {
      if (access.OpenLocation(map_.get(), activeQuest_)) {
        if (CQuest* quest = access.LocationQuest(map_.get(), activeQuest_)) shown = quest;
      } else {
        LogInfo("Loader: the active quest \"%s\" is not on map \"%s\"; the map is shown", activeQuest_.c_str(),
                access.Name(map_.get()).c_str());
        activeQuest_.clear();
        SetUserString(kActiveQuest, "");
      }
    }
    // The map's first picture follows an update by 0; a fresh quest needs the same.
    shown->UpdateTree(0.0f);
    DrawResult(shown, {"karta"});
  }
  SetHandle("karta.trans", 0.0f);
  // Nothing to load counts as done: 0 / 0 would put NaN into the bar's handle.
  SetHandle("loading.degree", total_ > 0 ? std::min(1.0f, static_cast<float>(done_) / static_cast<float>(total_)) : 1.0f);
  GetAnimator().Update(0.0f);
  if (state_ == kRevealing) {
    SetHandle("karta.trans", 1.0f);
    GetAnimator().Update(0.0f);
    Reveal();
  }
}

void CLoader::Reveal() {
  GetAnimator().SetAnimation("go");
  GetAnimator().Update(0.0f);
  CQuest* quest = ActiveQuestWindow();
  if (quest) PrepareQuestPicture(quest);
  DrawResult(quest ? static_cast<TWindow*>(quest) : map_.get(), {"karta", "all"});
  SetCursor("default");
}

std::string ActiveMapName() {
  const std::string map = UserString(kActiveMap);
  return map.empty() ? kStartMap : map;
}

void CLoader::OpenMap() {
  TMapAccess& access = MapAccess();
  TWindow* map = map_.get();
  OpenWindow(map);
  // After the map opens, so that the first visit's dialogs come above it (set up before,
  // they lay under the map, out of reach).
  SettleFirstVisit();
  map_.release();
  CloseWindow(this);
  const std::string name = access.Name(map);
  SetUserString(kActiveMap, name);
  LogInfo("Loader: map \"%s\" opened", name.c_str());
  CQuest* quest = activeQuest_.empty() ? nullptr : access.LocationQuest(map, activeQuest_);
  if (quest) {
    OpenWindow(quest);
    SuspendWindow(map);
    quest->EnterLocation();
  } else {
    access.Activate(map);
  }
  SetSwitchingFlag(false);
}

void CLoader::Finish() {
  if (map_) OpenMap();
}

// ---- CFinalLoader -------------------------------------------------------------------

CFinalLoader::CFinalLoader(CQuest* quest, const std::string& mapName) : CLoader(kMenuLoaderFile) {
  quest_ = quest;
  mapName_ = mapName;
  CAnimator& animator = GetAnimator();
  SetCameraHandles(AsVectorHandle(animator.GetHandle("camera.pos")), AsFloatHandle(animator.GetHandle("camera.scale")),
                   AsFloatHandle(animator.GetHandle("camera.angle")));
  if (quest) quest->AddChild(this);
  if (TSettings* settings = GetSettingsStore()) settings->SetUserInt(mapName + "_stage", 1);
  if (TWindow* panel = MapAccess().LocationPanel()) {
    if (TWindow* parent = panel->GetParent()) parent->RemoveChild(panel);
  }
  GetAnimator().Update(0.0f);
}

void CFinalLoader::Begin() {
  auto* quest = CastByTag<CQuest>(quest_.Get());
  if (GetParent()) GetParent()->RemoveChild(this);
  TMapAccess& access = MapAccess();
  TWindow* oldMap = access.CurrentMap();
  if (oldMap) access.SaveState(oldMap);
  // The left quest is closed through the deferred deletion: deleted here, it was freed
  // inside its own update.
  if (quest) {
    quest->MarkLeft();
    CloseWindow(quest);
  }
  OpenWindow(this);
  if (oldMap) CloseWindow(oldMap);
  map_ = access.Create(mapName_, 1);
  total_ = access.LoadFile(map_.get());
  done_ = 0;
  SetCursor("none");
  SetSwitchingFlag(true);
}

void CFinalLoader::Reveal() {
  CLoader::Reveal();
  if (map_) MapAccess().CallHook(map_.get(), "Grand");
}

// ---- the menu's way into the game ---------------------------------------------------

void StartMenuLoader(TWindow* menu, const std::string& mapName) {
  MapAccess().RenewLocationPanel();  // the last game's goes, when it still exists
  // A save that names a map without a file would open a black map at every start.
  std::string map = mapName;
  if (map != kStartMap && !MapAccess().Exists(map)) {
    LogError("Loader: the saved map \"%.64s\" does not exist; the game opens on \"%s\"", map.c_str(), kStartMap);
    map = kStartMap;
  }
  new CLoader(menu, map);
}
