#pragma once
// The location chooser: the sliding panel along the bottom of the world map. One button
// per restaurant of "locs/layers.xml" (shown only while the player owns it), the
// player's money, the journey button "map" and the pause menu button "menu". A click on
// a restaurant of this city enters it; on one of another city, the journey goes there.
// Hovering a restaurant shows its statistics card above the panel.

#include <memory>
#include <string>
#include <vector>

#include "anim/core/animator.h"
#include "engine/math/rect.h"
#include "game/world/panel.h"

class CLocationPanel;
class TBatch;
class TBatchItem;
class TTexturePool;

// One restaurant's button. Its state is read from the progress by name whenever it is
// needed, so a restaurant bought during the game shows at once.
class TLocationButton {
 public:
  using THandler = void (CLocationPanel::*)(TLocationButton* button);

  TLocationButton(CLocationPanel* owner, const std::string& name, const std::string& mapName, int x, int y);

  std::string GetName() const { return name_; }
  std::string GetMap() const { return mapName_; }
  // True while the player owns the restaurant.
  bool IsOwned() const;
  // Strictly inside: a point on an edge misses.
  bool Contains(const TPoint& point) const;
  bool HasPicture() const { return hasPicture_; }

  THandler onClick;
  THandler onHover;
  CAnimator animator;
  int width = 0;
  int height = 0;
  int x = 0;
  int y = 0;

 private:
  std::string name_;
  std::string mapName_;
  [[maybe_unused]] CLocationPanel* owner_;
  bool hasPicture_ = false;
};

class CLocationPanel : public IPanel {
 public:
  KV_CLASS_TAG(CLocationPanel, IPanel)

  // Becomes CurrentLocationPanel.
  CLocationPanel();
  ~CLocationPanel() override;

  void Draw() override;
  void Update(float dt) override;
  bool OnMouseDown(const TPoint& point) override;
  bool OnMouseMove(const TPoint& point) override;
  void OnCommand(const std::string& name) override;

  void OnLocationClick(TLocationButton* button);
  void OnStatsClick(TLocationButton* button);
  // The item of the "locs/" atlas; null without the atlas or the item.
  TBatchItem* GetSprite(const std::string& name) const;
  TTexturePool* GetPool() const { return pool_; }

  const std::vector<std::unique_ptr<TLocationButton>>& LocationButtons() const { return locations_; }
  const TRect& Area() const { return area_; }
  int MoneyRewriteCount() const { return moneyRewrites_; }
  CAnimator& GetMoneyAnimator() { return money_; }

 private:
  void LoadLayers();
  bool LoaderRuns() const;
  void UpdateMoney();

  CAnimator money_;
  float shownMoney_ = 0.0f;
  int moneyRewrites_ = 0;
  TRect area_{247, 16, 873, 108};
  TTexturePool* pool_ = nullptr;
  TBatch* atlas_ = nullptr;
  std::vector<std::unique_ptr<TLocationButton>> locations_;
};

// The chooser of the loaded game; null before the first one and after it is deleted.
extern CLocationPanel* CurrentLocationPanel;

// Deletes the current chooser (out of its parent first), when there is one.
void DeleteCurrentLocationPanel();

// The city of a restaurant; empty for a name of no city.
std::string CityOfRestaurant(const std::string& restaurant);
