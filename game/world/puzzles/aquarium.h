#pragma once
// The aquarium (AQUA): a fishing game in a water tank. A magnet on a thread follows the
// cursor sideways and dives on a click; keys it touches stick to it and are sent home
// once lifted above the ready line. Hungry fish and the crab bite the thread through;
// the food box ("fish_meal") feeds the fish, who then leave the thread alone. The
// game's geometry comes from the layers "_free", "_magnet_free", "_magnet_pos",
// "_agro" and "_ready"; without them the view shows its scene with no game.

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "anim/core/animator.h"
#include "game/world/view.h"

class CFish;
class CRotableEntity;

// A portion of fish food sinking through the water.
struct TFoodPortion {
  std::unique_ptr<CAnimator> animator;  // its sprite "korm" shows the food
  float x = 0.0f, y = 0.0f;
  int32_t speed = 0;  // pixels per second
  bool eaten = false;
  TSafePointer<CEntity*> fish;  // the fish that goes for it
};

class CAquarium : public CView {
 public:
  CAquarium(TXmlNode& element, CQuestHost* quest);
  ~CAquarium() override;

  // The view as an aquarium, or null: only an aquarium is built as "AQUA" (it has no
  // class tag of its own, answering as a plain view does).
  static CAquarium* Of(CView* view) {
    return view && view->GetType() == "AQUA" ? static_cast<CAquarium*>(view) : nullptr;
  }

  void Draw() override;
  void Update(float dt) override;
  bool OnMouseDown(const TPoint& point) override;
  bool OnMouseMove(const TPoint& point) override;
  void CreateEntities(TXmlNode& element) override;
  void LoadView(TXmlNode& element, CQuestHost* quest) override;
  void DrawScene() override;
  void OnOpen() override;
  void OnClose() override;
  void SaveView(TXmlNode& element) override;

  // Drops one portion of food at the point (the food box calls it).
  void LoadFood(float x, float y);
  // Hangs a fresh magnet at the top, where the cursor is, with the dive sound.
  void DropMagnet();
  // The thread is bitten through: the magnet sinks.
  void CutThread();
  // Every fish that is not going for food takes the state.
  void SetFishState(int32_t state);

  // ---- read by the fish, the crab and the food box ----
  bool IsPlayable() const { return playable_; }
  float MagnetX() const { return magnetX_; }
  float MagnetY() const { return magnetY_; }
  float TargetX() const { return targetX_; }
  float RopeTopY() const { return ropeTopY_; }
  bool IsActive() const { return active_; }
  bool IsInited() const { return inited_; }
  bool IsGoingDown() const { return goingDown_; }
  bool IsFed() const { return fed_; }
  bool IsMeal() const { return meal_; }
  bool IsFeeding() const { return feeding_; }
  void StopFeeding() { feeding_ = false; }
  const TRect& FreeArea() const { return free_; }
  const TRect& MagnetRange() const { return range_; }
  TPoint RestPoint() const { return rest_; }
  float AgroLine() const { return agroLine_; }
  CRotableEntity* GetMagnet() const { return magnet_; }
  CEntity* GetThread() const { return thread_.get(); }
  CAnimator* GetThreadAnimator() const { return threadAnimator_.get(); }
  // The live fish in their current order.
  std::vector<CFish*> Fish() const;
  const std::list<TFoodPortion>& Food() const { return food_; }

 private:
  // Geometry from the five layers; false (logged) when one is missing.
  bool ReadLayout();
  void MagnetStep(float dt);
  // An item the magnet lifted that nothing took goes back down into the sand at x.
  void DropBackToTheFloor(CEntity& item, int32_t x);
  void CatchKeys();
  void FeedStep(float dt);
  void UpdatePortion(TFoodPortion& portion, float dt);
  // The first live fish without food takes the portion and goes to the end of the list.
  void AssignFish(TFoodPortion& portion);
  // A sound of the quest's effect list.
  void PlayEffectSound(const std::string& name);

  CRotableEntity* magnet_ = nullptr;  // in the entity list, which owns it
  std::unique_ptr<CEntity> thread_;
  std::unique_ptr<CAnimator> threadAnimator_;
  std::vector<TSafePointer<CEntity*>> fish_;
  std::list<TFoodPortion> food_;
  float magnetX_ = 0.0f, magnetY_ = 0.0f;
  float targetX_ = 0.0f;
  float ropeTopY_ = 0.0f;
  bool goingDown_ = false;
  bool meal_ = false;
  bool feeding_ = true;
  bool inited_ = false;
  bool active_ = false;
  bool fed_ = false;
  bool playable_ = false;
  TRect free_;
  TRect range_;  // left: min x, top: top y, right: max x, bottom: max y
  TPoint start_, rest_;
  float agroLine_ = 0.0f, readyLine_ = 0.0f;
};
