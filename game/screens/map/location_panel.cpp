/*
 * Runs the restaurant chooser along the bottom of the world map: a button for each restaurant in
 * the layers file, the money counter and the map and menu buttons. The constructor registers the
 * panel as the current one, finds the picture atlas and builds the buttons from the file. Buttons
 * exist for restaurants the player doesn't own too; ownership is asked at each draw, click and
 * hover, so a purchase shows without a rebuild. Clicks go to the current map, which loads another
 * city or opens the location, while hovering shows the statistics card through the parent map.
 */
#include "game/screens/map/location_panel.h"

#include "anim/core/engine_access.h"
#include "anim/models/sprite_anim_model.h"
#include "anim/models/text_model.h"
#include "engine/app/application.h"
#include "engine/assets/asset_manager.h"
#include "engine/assets/batch.h"
#include "engine/math/logical_screen.h"
#include "engine/settings/game_progress.h"
#include "engine/util/content_range.h"
#include "engine/util/string_util.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "game/screens/dialogs/pause_menus.h"
#include "game/screens/map/game_map.h"
#include "platform/runtime/log.h"
#include "ui/buttons/button.h"
#include "ui/window_manager.h"

// Set by the constructor and cleared by the destructor, so it holds the newest living panel or
// null.
CLocationPanel* CurrentLocationPanel = nullptr;

namespace {

constexpr char kAtlasFolder[] = "locs/";
constexpr char kLayersFile[] = "locs/layers.xml";
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;

}  // namespace

// The comparison is exact, and a name outside the table gives an empty string, which LoadLayers
// takes as a reason to make no button. "maldives" is both a restaurant and a map here.
std::string CityOfRestaurant(const std::string& restaurant) {
  struct TCity {
    const char* restaurant;
    const char* map;
  };
  static const TCity kCities[] = {
      {"joe", "brooklin"},   {"western", "brooklin"},       {"grand_rest", "brooklin"}, {"boncafe", "paris"},
      {"franz_rest", "paris"}, {"tropic_bar", "maldives"}, {"maldives", "maldives"},
  };
  for (const TCity& city : kCities)
    if (restaurant == city.restaurant) return city.map;
  return std::string();
}

// Harmless when no panel exists, which lets it serve both as the shutdown hook and for renewal.
// The global is cleared by the destructor.
void DeleteCurrentLocationPanel() {
  CLocationPanel* panel = CurrentLocationPanel;
  if (!panel) return;
  // The parent must let go of the panel before it is deleted, or its child list would keep a
  // dangling pointer.
  if (TWindow* parent = panel->GetParent()) parent->RemoveChild(panel);
  delete panel;
}

// ---- TLocationButton ----------------------------------------------------------------

TLocationButton::TLocationButton(CLocationPanel* owner, const std::string& name, const std::string& mapName, int x,
                                 int y)
    : onClick(&CLocationPanel::OnLocationClick),
      onHover(&CLocationPanel::OnStatsClick),
      x(x),
      y(y),
      name_(name),
      mapName_(mapName),
      owner_(owner) {
  animator.SetTexturePool(owner->GetPool());
  auto* sprite = new CSpriteAnimModel(&animator, "loc");
  animator.Models().push_back(sprite);
  // The button takes its size from the atlas item. Without an item hasPicture_ isn't set, and
  // LoadLayers then drops the button.
  if (TBatchItem* item = owner->GetSprite(name)) {
    sprite->SetTexture(*item);
    sprite->SetSourceRect(item->rect.left, item->rect.top, item->rect.right, item->rect.bottom);
    width = item->rect.right - item->rect.left;
    height = item->rect.bottom - item->rect.top;
    hasPicture_ = true;
  }
  // The sprite is placed by its centre while x and y are the corner: a picture of 100 by 60 at
  // (200, 660) is centred on (250, 690).
  sprite->pos.SetValue(TVec2(static_cast<float>(x + width / 2), static_cast<float>(y + height / 2)));
  animator.Update(0.0f);
}

// False without a progress record, so before any game no restaurant is drawn or can be clicked.
bool TLocationButton::IsOwned() const {
  const TGameProgress* progress = GetGameProgress();
  return hasPicture_ && progress && progress->GetRestaurantState(name_) == 1;
}

// The edges themselves don't count: with x = 200 and a width of 100, the points from 201 to 299
// hit.
bool TLocationButton::Contains(const TPoint& point) const {
  return x < point.x && point.x < x + width && y < point.y && point.y < y + height;
}

// ---- CLocationPanel -----------------------------------------------------------------

CLocationPanel::CLocationPanel() {
  SetName("locations");
  CurrentLocationPanel = this;
  // A chooser that no window holds when the windows go is freed after them (else it leaked).
  AddWindowsShutdownHook(DeleteCurrentLocationPanel);
  SetRect(TRect(0, 646, kScreenWidth, kScreenHeight));
  UpdateRect();
  pool_ = GlobalTexturePool();
  TAssetManager* assets = GetAssetManager();
  // The pool and the atlas have to be in place before LoadLayers, because each button asks its
  // owner for both while it is constructed. Without an atlas every button is rejected there, but
  // the panel still works with its money counter and its two command buttons.
  atlas_ = assets ? assets->FindBatch(kAtlasFolder) : nullptr;
  if (!atlas_) LogError("Location chooser: the atlas \"%s\" is not loaded; no restaurant buttons", kAtlasFolder);
  LoadLayers();
  Show(pool_);

  money_.SetTexturePool(pool_);
  money_.Load("effects/panel_money.xml", false);
  money_.Update(0.0f);

  auto journey = std::make_unique<CButton<IPanel>>(pool_, this, "map", "aeroplane");
  journey->SetPos(910.0f, 20.0f);
  journey->SetHandler(&IPanel::OnCommand);
  AddButton(std::move(journey));
  auto menu = std::make_unique<CButton<IPanel>>(pool_, this, "menu", "small");
  menu->SetPos(923.0f, 75.0f);
  menu->SetHandler(&IPanel::OnCommand);
  menu->SetCaption(Localize("panel_button_menu"), "fonts/buttons_fnt.mvec", 1.0f, 25, kOpaqueWhite);
  AddButton(std::move(menu));

  // The counter starts as if 0 were already shown, so the Update below rewrites the texts only for
  // a balance other than 0.
  shownMoney_ = 0.0f;
  SetBackPicture("images/panel_level.png", 512.0f, 61.0f);
  shown_ = true;
  Update(0.0f);
}

CLocationPanel::~CLocationPanel() {
  // The buttons are destroyed while the panel's other members are still alive.
  locations_.clear();
  // Left set, the global would point at a deleted chooser that the next map calls into.
  if (CurrentLocationPanel == this) CurrentLocationPanel = nullptr;
}

TBatchItem* CLocationPanel::GetSprite(const std::string& name) const {
  return atlas_ ? atlas_->FindItem(name) : nullptr;
}

// A missing file leaves the panel without restaurant buttons, and a bad layer costs only its own
// button; both are logged.
void CLocationPanel::LoadLayers() {
  TXmlNode file;
  if (!TXmlNode::LoadXml(kLayersFile, file)) {
    LogError("Location chooser: \"%s\" is missing; no restaurant buttons", kLayersFile);
    return;
  }
  auto addLayer = [this](TXmlNode& layer) {
    const std::string name = layer.GetAttribute("tex");
    // The button's place and hit test add the panel's corner and the picture's size, so the
    // offsets are held to the pixel range: a damaged "x" near the int limit would overflow.
    auto offset = [&](const char* attribute) {
      return PixelAttribute(layer, attribute, kLayersFile, "LAYER " + name);
    };
    // The file's offsets count from the panel's corner. The button stores the sum, which its
    // drawing and hit test use directly.
    const int x = area_.left + offset("x");
    const int y = area_.top + offset("y");
    const std::string city = CityOfRestaurant(name);
    if (city.empty()) {
      LogError("Location chooser: \"%s\" is no restaurant of a city; it gets no button", name.c_str());
      return;
    }
    auto button = std::make_unique<TLocationButton>(this, name, city, x, y);
    // A button without its picture would be drawn and hit-tested through a null picture.
    if (!button->HasPicture()) {
      LogError("Location chooser: no picture \"%s\" in \"%s\"; it gets no button", name.c_str(), kAtlasFolder);
      return;
    }
    // File order is kept. It is the drawing order, so a later button lies over an earlier one, and
    // also the order in which clicks are tried.
    locations_.push_back(std::move(button));
  };
  for (TXmlNode& layer : ChildElements(file, "LAYER")) addLayer(layer);
}

// A loader is recognized by its window name among the parent's children. A panel without a parent
// counts as having none.
bool CLocationPanel::LoaderRuns() const {
  const TWindow* parent = GetParent();
  return parent && parent->FindChild("loader");
}

void CLocationPanel::Draw() {
  IPanel::Draw();
  for (auto& button : locations_)
    if (button->IsOwned()) button->animator.Draw();
  money_.Draw();
}

void CLocationPanel::Update(float dt) {
  IPanel::Update(dt);
  // Buttons of restaurants not owned are updated as well, though Draw skips them.
  for (auto& button : locations_) button->animator.Update(dt);
  // The text is changed before the counter's own update, so a new balance is already in this
  // frame's picture.
  UpdateMoney();
  money_.Update(dt);
}

void CLocationPanel::UpdateMoney() {
  const TGameProgress* progress = GetGameProgress();
  const float money = progress ? progress->mMoney : 0.0f;
  // Setting text is skipped while the balance stands still. The comparison uses the full float and
  // the text drops the fraction: going from 150.2 to 150.7 rewrites "150" with the same digits.
  if (money == shownMoney_) return;
  const std::string text = FormatString("<b>%d</b>", static_cast<int>(money));
  // Both models get the text, so either one can be shown with the right amount. A model missing
  // from the animation is skipped.
  for (const char* name : {"money", "money_red"})
    if (auto* model = CastByTag<CText>(money_.GetModel(name))) model->SetText(text);
  shownMoney_ = money;
  ++moneyRewrites_;
}

bool CLocationPanel::OnMouseDown(const TPoint& point) {
  // While a loader runs the click is swallowed, so neither the command buttons nor the restaurants
  // react.
  if (LoaderRuns()) return true;
  IPanel::OnMouseDown(point);
  for (auto& button : locations_) {
    if (!button->IsOwned() || !button->Contains(point)) continue;
    (this->*button->onClick)(button.get());
    // One click reaches one restaurant at most; where two overlap, the earlier one in the file
    // takes it.
    break;
  }
  return true;
}

bool CLocationPanel::OnMouseMove(const TPoint& point) {
  SetLastMousePoint(point);
  // The panel's buttons get the move directly, and moves aren't held back while a loader runs.
  for (const auto& button : Buttons()) button->OnMouseMove(point);
  bool overRestaurant = false;
  for (auto& button : locations_)
    if (button->IsOwned() && button->Contains(point)) {
      (this->*button->onHover)(button.get());
      overRestaurant = true;
    }
  // The map takes the card away on its own moves, and a pointer over the chooser never
  // reaches the map: the card stayed over the Menu button and under the menu it opened.
  if (!overRestaurant)
    if (auto* map = CastByTag<CGameMap>(GetParent())) map->HideLocationStats();
  return true;
}

// The loader is checked again although OnMouseDown has done so, because the panel's own buttons
// are served in between and one of them may have started a map change.
void CLocationPanel::OnLocationClick(TLocationButton* button) {
  // Without a map (the chooser outlives it) the click is skipped: it called into a null map.
  if (LoaderRuns() || !CurrentGameMap) return;
  // A restaurant in another city only brings up that city's map; opening the restaurant takes a
  // further click there.
  if (button->GetMap() != CurrentGameMap->GetMapName()) {
    CurrentGameMap->LoadMap(button->GetMap());
  } else {
    CurrentGameMap->OpenLocationByName(button->GetName());
  }
}

void CLocationPanel::OnStatsClick(TLocationButton* button) {
  auto* map = CastByTag<CGameMap>(GetParent());
  if (!map) return;
  // The card is anchored at the middle of the button but at the panel's top edge, so it appears at
  // one height whichever button is hovered. For x = 300 and a width of 80 the anchor starts from
  // 340.
  const TPoint local = ToScreen(TPoint(button->x + button->width / 2, area_.top));
  const TRect& rect = GetRect();
  map->ShowLocationStats(button->GetName(), button->GetMap(), local.x + rect.left, local.y + rect.top);
}

// Receives the names given to the two buttons in the constructor; other names are ignored. "map"
// does nothing without a current map, while the menu opens regardless.
void CLocationPanel::OnCommand(const std::string& name) {
  if (name == "map") {
    if (CurrentGameMap) CurrentGameMap->LoadMap("");
  } else if (name == "menu") {
    OpenMapMenu();
  }
}
