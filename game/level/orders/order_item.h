#pragma once
// The items of an order card: a plain ingredient (Ingr) that one clicked ingredient
// completes, and a counted ingredient (Collector) that needs a number of them. Each is a
// small animated icon; the order decides which items show and where.

#include <memory>
#include <string>
#include <vector>

#include "anim/core/animator.h"
#include "engine/math/vec.h"
#include "game/world/effects/money_string.h"

class COrder;
class CGame;
class CTemplate_Ingr;
class CText;

class Item : public IMoneyAnchor {
 public:
  KV_CLASS_TAG_ROOT(Item)

  Item(std::string itemName, COrder* owner) : name(std::move(itemName)), order(owner) {}
  ~Item() override = default;
  Item(const Item&) = delete;
  Item& operator=(const Item&) = delete;

  // False when already waiting; otherwise an ingredient is now on its way here.
  virtual bool StartWaiting();
  virtual void StopWaiting() { waiting = false; }
  TVec2 GetPos() const override { return TVec2(x, y); }
  virtual void Draw() {}
  virtual void Hide() {}
  virtual void Show() {}
  virtual void Update(float) {}
  virtual void Fill() {}
  // Moves to the point at 100 units a second.
  virtual void MoveTo(float, float) {}
  // Moves at once by the offset (the card moved).
  virtual void MoveBy(float, float) {}

  std::string name;
  bool active = false;
  bool waiting = false;
  bool done = false;
  COrder* order = nullptr;
  float x = 0.0f, y = 0.0f;
  float w = 0.0f, h = 0.0f;
};

class Ingr : public Item {
 public:
  KV_CLASS_TAG(Ingr, Item)
  static constexpr float kMoveSpeed = 100.0f;

  Ingr(const CTemplate_Ingr& source, COrder* owner);
  // Takes the screen's shared text out of the animator before the animator goes.
  ~Ingr() override;

  // Shows after delay seconds at (x, y), its icon fitted into the box.
  virtual void Place(float delay, float px, float py, float boxW, float boxH);

  void Draw() override;
  void Hide() override;
  void Show() override;
  void Update(float dt) override;
  void Fill() override;
  void MoveTo(float px, float py) override;
  void MoveBy(float dx, float dy) override;

  bool Accepts(const std::string& type) const;
  // Scales the icon picture to fit the box (the taller side decides for a tall one).
  void FitIcon(float boxW, float boxH);
  float GetIconScale() const;
  CAnimator* GetAnimator() const { return animator_.get(); }

  std::vector<std::string> types;
  float delay = 0.0f;
  std::string icon;

 protected:
  // Loads the file, places the icon and the text, and starts the delayed "show".
  void LoadAndPlace(const std::string& file, const std::string& iconTexture, float boxW, float boxH);
  void StartMove(TVec2 from, TVec2 to);
  CGame* Game() const;

  std::unique_ptr<CAnimator> animator_;
  CText* sharedText_ = nullptr;  // the screen's cache owns it
};

class Collector : public Ingr {
 public:
  KV_CLASS_TAG(Collector, Ingr)

  Collector(const CTemplate_Ingr& source, COrder* owner);

  void Place(float delay, float px, float py, float boxW, float boxH) override;
  bool StartWaiting() override { return false; }
  void Fill() override;

  // Counts the table's ingredients of its types while the target is still 0, and
  // shows count / target.
  void Refresh();
  // Swaps the grey icon for the coloured one (once).
  void ShowColouredIcon();

  int32_t count = 0;
  int32_t target = 0;

 private:
  bool coloured_ = false;
};
