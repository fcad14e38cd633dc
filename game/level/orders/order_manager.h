#pragma once
// The customers of a cooking day: the level's dishes, every order of the day made at
// once in a queue, and a column of order cells on the counter. A free cell takes the next
// queued order after a short wait while more customers are due; a cell whose order
// finished drops it and moves to the bottom. The manager routes the panel's mouse to the
// cards and the appliance pop-up, and answers the screen's questions about the orders.

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/rect.h"
#include "engine/math/vec.h"
#include "game/level/day_makers.h"
#include "game/level/orders/order.h"
#include "game/level/orders/order_templates.h"
#include "game/level/orders/place_planning.h"

class CGame;
class COrder;
class CProcPopup;
class Ingr;
class TTexturePool;
class TXmlNode;

class COrderManager {
 public:
  static constexpr int kDefaultCells = 3;
  // More order cells than this in an orders file is damage: held here, an absurd count
  // made cells by the million.
  static constexpr int kMaxOrderCells = 8;
  // Makes the stages of a level's TUTORIAL element (the screen's tutorial maker).
  using TTutorialMaker = std::function<void(const std::string& level, TXmlNode& tutorial)>;

  class COrderCell {
   public:
    COrderCell(COrderManager* owner, float px, float py, float firstDelay)
        : delay(firstDelay), x(px), y(py), manager(owner) {}
    virtual ~COrderCell();

    void Update(float dt);
    // Moves the order; the cell keeps the point unless it is (0, 0).
    void SetPos(float px, float py);
    // The order's position and card size while it has them, else the cell's own.
    TVec2 GetLayoutPos() const;
    TVec2 GetLayoutSize() const;
    bool Contains(float px, float py) const;

    std::unique_ptr<COrder> order;
    float delay = 0.0f;
    float timer = 0.0f;
    float x = 0.0f, y = 0.0f;
    float w = 0.0f, h = 0.0f;
    COrderManager* manager = nullptr;
    bool freed = false;
  };

  explicit COrderManager(CGame* game);
  ~COrderManager();
  COrderManager(const COrderManager&) = delete;
  COrderManager& operator=(const COrderManager&) = delete;

  // Reads "<folder>orders.xml": dishes, filters, portraits, cells, appliances.
  void LoadOrders(const std::string& levelFolder);
  // Deletes the queued orders and queues one new order per customer of the day.
  void RefillOrders();
  // The dish with the lowest key that the day's filter allows; null when none does.
  OrderTemplate* ChooseOrderTemplate();
  std::unique_ptr<COrder> TakeNextOrder();
  // A restart of the day: keys back to 0 (but the tutorial's), cells emptied.
  void ResetOrders();

  void Update(float dt);
  // The order cards from the bottom cell up, then the appliance pop-up.
  void Draw();
  bool OnMouseDown(float px, float py);
  void OnMouseMove(float px, float py);
  bool OnMouseDown(const TPoint& point) { return OnMouseDown(static_cast<float>(point.x), static_cast<float>(point.y)); }
  void OnMouseMove(const TPoint& point) { OnMouseMove(static_cast<float>(point.x), static_cast<float>(point.y)); }

  // The first free item for the type in the first waiting order that has one.
  Ingr* FindItemForIngredient(const std::string& type) const;
  bool IsTypeNeeded(const std::string& type) const;
  // Whether an order held by a cell has this dish name.
  bool IsOrderName(const std::string& name) const;
  COrder* GetFirstOrder() const;
  COrder* FindWaitingOrder() const;
  // The least patient order still at the counter; the top cell's when none is less; null
  // when the top cell is empty.
  COrder* PickImpatientOrder() const;
  void CloseOpenOrders(COrder* keep);
  int CountBusyCells() const;
  void DropAllMoney();
  int CountLiveOrders() const;
  bool CanOpen() const;
  void OpenClosedOrders();
  void OpenNextOrder(COrder* finished);
  // The coin planning: at most two coins on the table (five on the first sub-level),
  // the least used first; run at day start and after every coin taken.
  void PlanBonuses();
  void PlanCoins(TPlacePlan& plan) const;
  // One accepted type of an ingredient item: the first place of the type serves the item
  // (shown when empty); further visible ones are surplus. covered is shared by the
  // item's types.
  void PlanIngredient(const std::string& type, bool& covered, TPlacePlan& plan) const;
  // Shows a bonus or two of the least used kinds while fewer are on the table.
  void PlanBonusItems(TPlacePlan& plan) const;
  TBonusType GatherBonusType(const std::string& type) const;
  // A finished dish on the table now and then: kept at most once in four orders.
  void PlanDish(const std::string& dishName, TPlacePlan& plan);

  // The portrait of the next order; the portraits come round in file order.
  std::string NextPortrait();

  CGame* GetGame() const { return game_; }
  TTexturePool* GetPool() const;
  CProcPopup* GetPopup() const { return popup_.get(); }
  TVec2 GetStart() const { return TVec2(startX_, startY_); }
  // Replaces the day makers' tutorial maker (tests).
  void SetTutorialMaker(TTutorialMaker maker) { tutorialMaker_ = std::move(maker); }
  // Whether a tutorial stage is running now (the pop-up keeps its order then); the day's
  // tutorial stage query unless replaced.
  void SetTutorialRunning(std::function<bool()> running) { tutorialRunning_ = std::move(running); }
  bool IsTutorialRunning() const { return tutorialRunning_ ? tutorialRunning_() : IsTutorialStageCurrent(); }
  TVec2 GetMousePos() const { return mouse_; }

  int GetOrderCount() const { return orderCount_; }
  int GetCellCount() const { return static_cast<int>(cells_.size()); }
  const std::list<std::unique_ptr<COrderCell>>& GetCells() const { return cells_; }
  const std::list<std::unique_ptr<COrder>>& GetQueue() const { return queue_; }
  const std::vector<std::unique_ptr<OrderTemplate>>& GetTemplates() const { return templates_; }
  const std::map<std::string, std::unique_ptr<CTemplate_Item>>& GetLibrary() const { return library_; }

  int dishMark = 0;  // the order count when a table dish was last kept

 private:
  // The level's TUTORIAL element for the day tile `level`: the maker set here, else the
  // installed day makers' one, whose tutorial the screen then owns.
  void MakeTutorial(const std::string& level, TXmlNode& tutorial);
  void ReadLayout();
  void CreateCells(int count);
  void ReadOrder(TXmlNode& element);
  // The first delay of cell i: 0.001 s for the top cell, i seconds for the others.
  static float FirstDelay(int i) { return i == 0 ? 0.001f : static_cast<float>(i); }

  CGame* game_ = nullptr;
  std::map<std::string, std::unique_ptr<CTemplate_Item>> library_;
  std::vector<std::unique_ptr<OrderTemplate>> templates_;
  std::list<std::string> portraits_;
  std::list<std::unique_ptr<COrderCell>> cells_;
  int orderCount_ = 0;
  float startX_ = 700.0f, startY_ = 100.0f;
  std::unique_ptr<CProcPopup> popup_;
  std::list<std::unique_ptr<COrder>> queue_;
  COrderCell* hovered_ = nullptr;
  TTutorialMaker tutorialMaker_;
  std::function<bool()> tutorialRunning_;
  TVec2 mouse_;
  bool noDishLogged_ = false;
};
