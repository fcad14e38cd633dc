#include "game/screens/map/game_map.h"

#include "engine/math/logical_screen.h"
#include "engine/strings/flag_text.h"
#include "engine/xml/xml_reads.h"
#include "game/screens/map/location_panel.h"
#include "game/screens/menus/main_menu.h"

#include "engine/app/engine_main.h"
#include "engine/assets/asset_path.h"
#include "engine/assets/batch.h"
#include "engine/settings/developer_profile.h"
#include "engine/settings/game_progress.h"
#include "engine/settings/settings.h"
#include "engine/sound/music_player.h"
#include "engine/util/string_util.h"
#include "engine/xml/refused_content.h"
#include "engine/xml/xml_node.h"
#include "game/quest/build_tools.h"
#include "game/quest/left_quest.h"
#include "game/quest/quest.h"
#include "game/screens/dialogs/refused_content_notice.h"
#include "game/screens/dialogs/save_failure_notice.h"
#include "game/screens/map/loc_stats.h"
#include "game/screens/map/loc_switcher.h"
#include "game/screens/map/map_element.h"
#include "game/screens/map/map_location.h"
#include "platform/fs/case_lookup.h"
#include "platform/runtime/log.h"
#include "ui/cursors.h"
#include "ui/window_manager.h"

CGameMap* CurrentGameMap = nullptr;

namespace {

constexpr int32_t kKeyF9 = 120;

// "timed", "relax" or "" for the current player.
std::string GetGameMode() {
  TSettings* settings = GetSettingsStore();
  if (!settings) return std::string();
  return settings->GetString(settings->GetCurrentUser() + "_game_mode", "", "default");
}

// A stage attribute: a decimal truncated toward zero, 0 when missing.
int StageOf(TXmlNode& element) { return IntAttribute(element, "stage"); }

void SetUserString(const std::string& key, const std::string& value) {
  if (TSettings* settings = GetSettingsStore()) settings->SetUserString(key, value);
}

}  // namespace

CGameMap::CGameMap() : pool_(std::make_unique<TTexturePool>()), events_(std::make_unique<MapEventQueue>(this)) {
  events_->SetHandler([this](const TEvent& event) { RunPendingAction(event); });
  CurrentGameMap = this;
}

CGameMap::~CGameMap() {
  SaveState();
  for (CMapElement* element : elements_) delete element;
  elements_.clear();
  locations_.clear();
  background_.reset();
  pictures_.clear();
  atlas_.reset();
  pool_.reset();
  SetCursor("default");
  if (CurrentGameMap == this) CurrentGameMap = nullptr;
  script_.reset();
  events_.reset();
  // The build mode's shared tools are not released here but with the last build
  // (CBuild's destructor): at a quit the map, opened first, goes before an open build,
  // whose tools panel would then reach the tools view freed here.
}

void CGameMap::SetMap(const std::string& name, int defaultStage) {
  mapName_ = name;
  TSettings* settings = GetSettingsStore();
  stage_ = settings ? settings->GetUserInt(name + "_stage", defaultStage) : defaultStage;
  SetRect(kScreenRect);
  UpdateRect();
}

std::string CGameMap::MapFilePathFor(const std::string& name) {
  return "maps/" + name + "/map" + (GetGameMode() == "timed" ? "_timed" : "") + ".xml";
}

bool CGameMap::MapExists(const std::string& name) {
  if (name.empty() || name.find_first_of("/\\") != std::string::npos || name == "." || name == "..") return false;
  const std::string path = kAssetRoot + MapFilePathFor(name);
  return !FindFileIgnoringCase(PrecompiledXmlPath(path)).empty() || !FindFileIgnoringCase(path).empty();
}

int CGameMap::LoadMapFile() {
  mapFilePath_ = MapFilePathFor(mapName_);
  mapFile_ = std::make_unique<TXmlNode>();
  mapRoot_ = TXmlNode::LoadXml(mapFilePath_, *mapFile_) ? FirstChild(*mapFile_) : nullptr;
  if (!mapRoot_) LogError("Map '%s': \"%s\" could not be read", mapName_.c_str(), mapFilePath_.c_str());
  locationCount_ = 0;
  size_t animations = 0;
  if (TXmlNode* root = MapRoot()) {
    for (TXmlNode& child : ChildElements(*root)) {
      if (child.IsName("LOCATION") && StageOf(child) <= stage_) ++locationCount_;
      animations += child.IsName("ANIM") ? 1 : 0;
    }
    root->ResetChildren();
  }
  if (animations > kMaxMapAnimations) {
    LogError("Map '%s': \"%s\" refused: it holds %zu animations, more than %zu", mapName_.c_str(),
             mapFilePath_.c_str(), animations, kMaxMapAnimations);
    NoteRefusedContent(mapFilePath_);
    mapRoot_ = nullptr;
    locationCount_ = 0;
  }
  return locationCount_ + 1;
}

bool CGameMap::LoadStage() {
  if (!atlas_) {
    LoadContent();
    return true;
  }
  while (buildCursor_ < locations_.size() && !CastByTag<CLocation>(locations_[buildCursor_])) ++buildCursor_;
  if (buildCursor_ >= locations_.size()) {
    mapRoot_ = nullptr;
    mapFile_.reset();
    return false;
  }
  locations_[buildCursor_]->Open();
  ++buildCursor_;
  return true;
}

TXmlNode* CGameMap::MapRoot() {
  if (!mapFile_) return nullptr;
  if (mapRoot_) mapRoot_->ResetChildren();
  return mapRoot_;
}

void CGameMap::LoadContent() {
  const std::string folder = "maps/" + mapName_ + "/";
  atlas_ = std::make_unique<TBatch>();
  atlas_->pool = pool_.get();
  atlas_->Load(folder);
  // The atlas read the map's layers.xml, its corners held to the pixel range there
  // (the markers' hit tests and centres add the picture's size to them).
  for (const TBatch::Layer& layer : atlas_->Layers()) {
    if (pictures_.count(layer.image)) continue;
    pictures_[layer.image] = std::make_unique<TBatchImage>(atlas_.get(), layer.image, layer.left, layer.top, 0, 0);
  }
  if (TBatchImage* background = GetImage("Background")) {
    background_ = std::make_unique<TBatchImage>(*background);
    background_->MakePic();
  }
  if (TXmlNode* root = MapRoot()) {
    for (TXmlNode& child : ChildElements(*root)) AddElement(child);
    root->ResetChildren();
  }
  for (CMapElement* element : elements_) element->Update(0.0f);
  buildCursor_ = 0;
  LoadSavedEvents();
}

void CGameMap::AddElement(TXmlNode& element) {
  if (element.IsName("SCRIPT")) {
    script_.reset();
    scriptText_ = element.GetContent();
    script_ = std::make_unique<TMScript<CGameMap>>(this, &scriptText_, 1, "map '" + mapName_ + "'");
    return;
  }
  const bool known = element.IsName("ANIM") || element.IsName("LOCATION") || element.IsName("QUEST");
  if (!known || StageOf(element) > stage_) return;
  if (element.IsName("ANIM")) {
    elements_.push_back(new CMapAnim(element, this));
  } else if (element.IsName("LOCATION")) {
    auto* location = new CLocation(element, this, "effects/location.xml");
    locations_.push_back(location);
    elements_.push_back(location);
  } else {
    auto* place = new CQuestLocation(element, this);
    place->SetValue("state", FlagFromText(element.GetAttribute("active"), false) ? "active" : "");
    place->LoadModel("effects/quest_location.xml", "");
    locations_.push_back(place);
    elements_.push_back(place);
  }
}

void CGameMap::LoadSavedEvents() {
  TSettings* settings = GetSettingsStore();
  std::vector<uint8_t> bytes;
  if (!settings || !settings->GetUserBinary(mapName_ + "_events", bytes) || bytes.empty()) return;
  TXmlNode saved;
  // Damaged saved events are dropped: read as they were, they fed the queue half a tree.
  if (!TXmlNode::SetFileContent(saved, bytes.size(), bytes.data())) {
    LogError("Map '%s': the saved events are no XML tree; the map starts without them", mapName_.c_str());
    return;
  }
  for (TXmlNode& element : ChildElements(saved)) events_->Load(element);
}

bool CGameMap::AnyRestaurantOwnedOrForSale() const {
  for (CBaseLocation* location : locations_)
    if (CastByTag<CLocation>(location) && (location->GetState() == 1 || location->GetState() == 2)) return true;
  return false;
}

void CGameMap::Activate() {
  if (GetTopWindow() == this) {
    LogInfo("Screen: map \"%s\"", mapName_.c_str());
    active_ = true;
    struct TCitySound {
      const char* map;
      const char* music;
      const char* ambience;
    };
    static const TCitySound kCities[] = {
        {"brooklin", "brooklin", "city"}, {"paris", "paris", "city"}, {"maldives", "maldives", "city_malibu"}};
    CMusicPlayer* player = GetMusicPlayer();
    for (const TCitySound& city : kCities) {
      if (mapName_ != city.map || !player) continue;
      player->PlayMusic(city.music);
      player->PlayEnvironment(city.ambience);
    }
  }
  events_->Dispatch();
  if (AnyRestaurantOwnedOrForSale()) return;
  CheckFirstVisit();
  SetPrices();
  events_->Dispatch();
}

void CGameMap::CheckFirstVisit() {
  SetUserString(mapName_ + "_map_visted", "true");
  CallHook("OnFirstVisit", FormatString("%d", stage_), "");
}

CBaseLocation* CGameMap::FindElement(const std::string& name) const {
  for (CBaseLocation* location : locations_)
    if (location->GetName() == name) return location;
  return nullptr;
}

TBatchImage* CGameMap::GetImage(const std::string& name) const {
  auto found = pictures_.find(name);
  return found == pictures_.end() ? nullptr : found->second.get();
}

void CGameMap::Draw() {
  if (background_) background_->DrawPic();
  for (CMapElement* element : elements_) element->Draw();
}

void CGameMap::Update(float dt) {
  // A dialog takes the pointer from the map, so no move would ever take the card away:
  // it stayed under the pause menu and the report, and came back when they closed.
  if (GetTopFader()) HideLocationStats();
  for (CMapElement* element : elements_) element->Update(dt);
  events_->CheckModal();
  // A save that failed and a content file refused on loading are told on the map, once
  // nothing else is shown over it: untold, the player quit believing the game was kept.
  if (GetTopWindow() != this || GetTopFader() || !events_->GetPending().type.empty()) return;
  TSettings* settings = GetSettingsStore();
  if (!(settings && ShowSaveFailureNotice(*settings))) ShowRefusedContentNotice();
}

bool CGameMap::OnMouseDown(const TPoint& point) {
  for (CBaseLocation* location : locations_) location->OnMouseDown(point);
  return true;
}

bool CGameMap::OnMouseMove(const TPoint& point) {
  for (CBaseLocation* location : locations_) location->OnMouseMove(point);
  HideLocationStats();
  SetCursorPos(point.x, point.y);
  return true;
}

bool CGameMap::OnKey(int32_t code) {
  if (code == kKeyF9 && IsDeveloperProfile(GetSettingsStore())) {
    if (TGameProgress* progress = GetGameProgress()) progress->mMoney += 1000.0f;
  }
  return true;
}

void CGameMap::EnterLocation(CBaseLocation* location) {
  CQuest* target = location ? location->GetTarget() : nullptr;
  // A location without a window is logged and not entered: the zoom switched into null.
  if (!target) {
    LogError("Map '%s': location '%s' has no window to enter", mapName_.c_str(),
             location ? location->GetName().c_str() : "");
    return;
  }
  LogInfo("Screen: location \"%s\"", location->GetName().c_str());
  const TBatchImage& picture = location->GetPicture();
  auto* switcher = new CLocSwitcher(this, target);
  switcher->SetZoomRect(static_cast<float>(picture.x), static_cast<float>(picture.y), static_cast<float>(picture.width),
                        static_cast<float>(picture.height));
}

void CGameMap::OpenLocationByName(const std::string& name) {
  TGameProgress* progress = GetGameProgress();
  // Without progress nothing opens (its state was read through null).
  for (CBaseLocation* location : locations_)
    if (location->GetName() == name && progress && progress->GetRestaurantState(name) == 1) EnterLocation(location);
}

void CGameMap::ShowLocationStats(const std::string& location, const std::string& map, int x, int y) {
  if (auto* shown = CastByTag<CLocStats>(FindChild("stats")); shown && shown->GetLocationName() == location) return;
  HideLocationStats();
  auto* card = new CLocStats(location, map);
  card->Show("stats");
  AddChild(card);
  const TRect& rect = card->GetRect();
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  card->SetPos(x - width / 2, y - height);
}

void CGameMap::HideLocationStats() {
  if (TWindow* stats = FindChild("stats")) {
    RemoveChild(stats);
    delete stats;
  }
}

void CGameMap::GoToMainMenu() {
  if (CMusicPlayer* player = GetMusicPlayer()) {
    player->PlayMusic("mainmenu");
    player->StopEnvironment();
  }
  // A loader running over the map finishes first.
  if (FindChild("loader")) return;
  // The chooser leaves the map and waits: the menu's next game replaces it, and a quit
  // frees it with the windows (left a child of the map, it was freed twice).
  if (CurrentLocationPanel && CurrentLocationPanel->GetParent() == this) RemoveChild(CurrentLocationPanel);
  DetachSharedToolsPanel();
  auto* menu = new TMainMenu;
  OpenWindow(menu);
  CloseWindow(this);
  menu->GetAnimator().SetAnimation("reset");
  menu->Update(0.0f);
}

void CGameMap::SaveState(CQuest* leaving) {
  if (!events_) return;
  TXmlNode saved("EVENT_MANAGER");
  events_->Save(saved);
  const std::vector<uint8_t> bytes = saved.CopyOut();
  TSettings* settings = GetSettingsStore();
  if (settings) settings->SetUserBinary(mapName_ + "_events", static_cast<uint32_t>(bytes.size()), bytes.data());
  if (CQuest* window = GetCurrentLocationWindow()) {
    current_ = nullptr;
    window->SaveQuest();
  }
  // Marked left before the player's file is written, not after: until the next save the
  // file would hold the left visit, and a run that ended before it (a crash, a kill)
  // brought the house back as it was left, a finished quest in its finished state.
  MarkPlainQuestLeft(leaving);
  if (TGameProgress* progress = GetGameProgress()) {
    progress->SaveGame();
    if (settings) MarkSavePending(*settings);
  }
}

void CGameMap::SetCurrentLocationWindow(CQuest* window) { current_ = window; }

CQuest* CGameMap::GetCurrentLocationWindow() const { return CastByTag<CQuest>(current_.Get()); }

void CGameMap::ReloadEvents(CQuest* leaving) {
  ++eventReloads_;
  SaveState(leaving);
}
