#pragma once
// Location markers on the world map: restaurants (CLocation, whose window is the
// restaurant's build mode) and quest places (CQuestLocation, whose window is a quest).
// A marker has a state (0 inactive, 1 active or owned, 2 for sale), named values the
// map script sets (in memory: the next start rebuilds the marker from the progress), and
// a picture that is its hit area and its zoom target.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/rect.h"
#include "engine/safe/safe_pointer.h"
#include "game/level/day_host.h"
#include "game/quest/quest_location.h"
#include "game/screens/map/map_element.h"
#include "ui/script/script_holder.h"
#include "ui/window.h"

class CBuild;
class CGameProgressLink;
class CGame;
class CLevel;
class CLevelPanel;
class CQuest;

class CBaseLocation : public CMapElement, public IQuestLocation {
 public:
  KV_CLASS_TAG(CBaseLocation, CMapElement)

  // Name from id, the map picture tex (an empty one when the map lacks it) on a sprite
  // model "location", and the SCRIPT children run once with the map's functions.
  CBaseLocation(TXmlNode& element, CGameMap* map);
  ~CBaseLocation() override;

  void Draw() override { animator_->Draw(); }
  // The animator, then busy is cleared.
  void Update(float dt) override;
  virtual void Reopen() {}
  virtual void Open() {}
  virtual bool OnMouseDown(const TPoint&) { return false; }
  virtual bool OnMouseMove(const TPoint&) { return false; }
  virtual void LoadModel(const std::string& file, const std::string& startAnimation);
  // The location's window: the build mode or the quest.
  virtual CQuest* GetTarget() const { return nullptr; }
  // Stores the value; "state" "active" makes the state 1 (any other value 0), and the
  // progress follows.
  virtual void SetValue(const std::string& key, const std::string& value);

  const std::string& GetName() const override { return name_; }
  std::string GetValue(const std::string& key) const;
  // Bytes of the names and values the location keeps (what the map script may add is capped).
  size_t StoredValueBytes() const { return storedBytes_; }
  // Inside the picture rectangle (edges included) and on an opaque pixel.
  bool HitTest(const TPoint& point) const;
  void SetAnimation(const std::string& name);
  int GetState() const { return state_; }
  bool IsHovered() const { return hovered_; }
  const TBatchImage& GetPicture() const { return *picture_; }
  CAnimator& GetAnimator() { return *animator_; }

 protected:
  // The map's progress record is told the state of a known restaurant.
  void StoreProgressState(int state) const;
  // Hover look for the states that answer: "show" on entering, "hide" on leaving.
  bool HoverFor(const TPoint& point, bool answers);

  CGameMap* map_;
  std::string name_;
  std::unique_ptr<TBatchImage> picture_;
  int state_ = 0;
  bool hovered_ = false;
  std::unique_ptr<CAnimator> animator_;
  bool busy_ = false;
  std::unique_ptr<TMScript<CGameMap>> script_;
  std::string scriptText_;
  std::unordered_map<std::string, std::string> values_;  // looked up only, never listed
  size_t storedBytes_ = 0;  // the names and values in values_
};

// A restaurant: entered when owned, offered for purchase when for sale. Its build mode,
// its cooking days and its day tiles exist from Open until the marker goes.
class CLocation : public CBaseLocation, public IDayHost {
 public:
  KV_CLASS_TAG(CLocation, CBaseLocation)

  CLocation(TXmlNode& element, CGameMap* map, const std::string& animationFile);
  ~CLocation() override;

  void Reopen() override;
  // The build window, a cooking day per level and the day tiles.
  void Open() override;
  bool OnMouseDown(const TPoint& point) override;
  bool OnMouseMove(const TPoint& point) override;
  void LoadModel(const std::string& file, const std::string& startAnimation) override;
  CQuest* GetTarget() const override;
  // Adds "arrow", "price" and "sale" to the base values.
  void SetValue(const std::string& key, const std::string& value) override;

  // The day chooser, made by Open; null before.
  CLevelPanel* GetLevelPanel() const { return levelPanel_; }
  const std::vector<CGame*>& Games() const { return games_; }
  // True when every day tile is passed (an unopened restaurant has none).
  bool AllLevelsPassed() const;

  // ---- the cooking day's host ----
  std::string GetLocationName() const override { return name_; }
  TDayTile* GetSelectedTile() override;
  void OnTileMoneyChanged() override;
  void LevelPlayed(bool passed) override;
  void SwitchBack(CGame* game) override;
  // The build's stage that sent the player into the day is over.
  void SkipTutorial() override;

 private:
  CGame* GameForLevel(const std::string& level);
  void DeleteBuild();
  void DeleteWindows();

  std::unique_ptr<CGameProgressLink> progressLink_;
  CBuild* build_ = nullptr;
  TSafePointer<TWindow*> buildWatch_;
  std::vector<CGame*> games_;
  std::unique_ptr<TXmlNode> element_;
  // The build's day chooser, owned by the build.
  CLevelPanel* levelPanel_ = nullptr;
};

// A quest place: a new quest window on each click in state 1.
class CQuestLocation : public CBaseLocation {
 public:
  KV_CLASS_TAG(CQuestLocation, CBaseLocation)

  CQuestLocation(TXmlNode& element, CGameMap* map) : CBaseLocation(element, map) {}
  // The quest window goes with the place unless the window tree or another owner took it.
  ~CQuestLocation() override;

  void Reopen() override;
  void Open() override;
  bool OnMouseDown(const TPoint& point) override;
  bool OnMouseMove(const TPoint& point) override;
  CQuest* GetTarget() const override;

 private:
  TSafePointer<TWindow*> quest_;
};

// The number a restaurant's day captions carry ("joe" 1 ... "grand_rest" 7); 0 else.
int RestaurantNumber(const std::string& name);
