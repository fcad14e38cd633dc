/*
 * Feeds the day's orders into a column of cells, stacks their cards on the screen and passes
 * pointer events to them. RefillOrders builds the queue; each empty cell runs its own timer, takes
 * the front order and owns it until the order reports its finished state. The list order of the
 * cells is also their order on the screen and the order in which searches run, and a cell that
 * loses its order moves to the end. The hovered cell is kept as a plain pointer, so it has to be
 * cleared before that cell or its order is destroyed.
 */
#include "game/level/orders/order_manager.h"

#include <algorithm>

#include "engine/util/content_range.h"
#include "engine/util/string_util.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "game/level/game.h"
#include "game/level/orders/order.h"
#include "game/level/orders/order_item.h"
#include "game/level/orders/proc_item.h"
#include "game/level/orders/proc_popup.h"
#include "platform/runtime/log.h"

namespace {

// Longer than 1: a position or size the order really has.
bool IsSet(TVec2 v) { return v.x * v.x + v.y * v.y > 1.0f; }

}  // namespace

// Defined here because deleting the owned order needs the complete COrder type.
COrderManager::COrderCell::~COrderCell() = default;

// An order still near (0, 0) counts as not placed, so the cell's stored point is used; an empty
// cell keeps its spot in the column the same way.
TVec2 COrderManager::COrderCell::GetLayoutPos() const {
  if (order && IsSet(order->GetPos())) return order->GetPos();
  return TVec2(x, y);
}

TVec2 COrderManager::COrderCell::GetLayoutSize() const {
  if (order && IsSet(order->GetBackSize())) return order->GetBackSize();
  return TVec2(w, h);
}

// The right and bottom edges are outside: a card at y 100 with height 50 takes 100 but not 150,
// which belongs to the card below. An empty cell contains nothing, so callers may use the order
// after a true result.
bool COrderManager::COrderCell::Contains(float px, float py) const {
  if (!order) return false;
  const TVec2 at = order->GetPos();
  const TVec2 size = order->GetBackSize();
  return px >= at.x && px < at.x + size.x && py >= at.y && py < at.y + size.y;
}

// The point (0, 0) reaches the order but isn't stored, so the cell keeps its last real place.
void COrderManager::COrderCell::SetPos(float px, float py) {
  if (order) order->SetPos(px, py);
  if (px != 0.0f || py != 0.0f) x = px, y = py;
}

void COrderManager::COrderCell::Update(float dt) {
  if (order) {
    order->Update(dt);
    if (order && order->GetStateValue() == TOrderState::kFinished) {
      // Unhovered first: the next pointer move would tell the deleted order it was left.
      if (manager->hovered_ == this) manager->hovered_ = nullptr;
      order.reset();
      // Tells the manager's Update to move this cell to the end of the column.
      freed = true;
    }
    return;
  }
  CGame* game = manager->GetGame();
  if (!game || game->IsDayOver()) return;
  // Stops more guests from coming than the day has left: with 10 customers, 8 counted and 2 cells
  // busy, 2 >= 2 holds and the timer stands still.
  if (manager->CountBusyCells() >= game->GetCustomersOfDay() - game->GetCustomersCounted()) return;
  timer += dt;
  // A delay of 0 keeps the cell empty for good. After the first try the delay is half a second,
  // which is also how often an empty queue is asked again.
  if (delay != 0.0f && timer > delay) {
    delay = 0.5f;
    order = manager->TakeNextOrder();
    timer = 0.0f;
  }
}

COrderManager::COrderManager(CGame* game) : game_(game) { ReadLayout(); }

COrderManager::~COrderManager() {
  hovered_ = nullptr;
  templates_.clear();
  library_.clear();
  cells_.clear();
  queue_.clear();
  popup_.reset();
}

// A missing file or attribute leaves the start corner at the value it had.
void COrderManager::ReadLayout() {
  TXmlNode document;
  if (!TXmlNode::LoadXml("order_manager.xml", document)) return;
  for (TXmlNode& element : ChildElements(document, "ORDER_MANAGER")) {
    const std::string x = element.GetAttribute("order_start_x");
    const std::string y = element.GetAttribute("order_start_y");
    // The cards' places and hit tests are turned into whole pixels: held to the pixel range,
    // a damaged corner past the int range gave them undefined places.
    if (!x.empty())
      startX_ = ClampContentFloat(StringToFloat(x), -kMaxContentPixels, kMaxContentPixels, "order_manager.xml",
                                  "ORDER_MANAGER", "order_start_x");
    if (!y.empty())
      startY_ = ClampContentFloat(StringToFloat(y), -kMaxContentPixels, kMaxContentPixels, "order_manager.xml",
                                  "ORDER_MANAGER", "order_start_y");
  }
}

TTexturePool* COrderManager::GetPool() const { return game_ ? game_->GetTexturePool() : nullptr; }

void COrderManager::CreateCells(int count) {
  cells_.clear();
  for (int i = 0; i < count; ++i)
    cells_.push_back(std::make_unique<COrderCell>(this, 700.0f, 100.0f + 400.0f * static_cast<float>(i), FirstDelay(i)));
}

// Deals portraits in a circle by moving the front one to the back: A, B, C, then A again. An empty
// list gives an empty name.
std::string COrderManager::NextPortrait() {
  if (portraits_.empty()) return "";
  std::string next = portraits_.front();
  portraits_.splice(portraits_.end(), portraits_, portraits_.begin());
  return next;
}

// Returns the allowed dish with the lowest key; equal keys keep their present order. Sorting moves
// the owning pointers, not the dishes, so dish pointers held by orders stay valid.
OrderTemplate* COrderManager::ChooseOrderTemplate() {
  std::stable_sort(templates_.begin(), templates_.end(),
                   [](const auto& a, const auto& b) { return a->key < b->key; });
  // Without a screen there is no filter: the first dish, not a read through null.
  for (auto& dish : templates_)
    if (!game_ || !game_->IsOrderFiltered(dish->name)) return dish.get();
  return nullptr;
}

void COrderManager::RefillOrders() {
  queue_.clear();
  const int customers = game_ ? game_->GetCustomersOfDay() : 0;
  for (int i = 0; i < customers; ++i) {
    OrderTemplate* dish = ChooseOrderTemplate();
    // Without a dish the day's filter lets through there are no orders to make: said once,
    // since the refill comes again at every start of the day.
    if (!dish) {
      if (!noDishLogged_) LogError("orders: no dish passes the day's filter; no orders");
      noDishLogged_ = true;
      return;
    }
    // Built at (0, 0), which the layout reads as not yet placed.
    queue_.push_back(std::make_unique<COrder>(this, dish, 0.0f, 0.0f));
    ++orderCount_;
  }
}

std::unique_ptr<COrder> COrderManager::TakeNextOrder() {
  if (queue_.empty()) return nullptr;
  std::unique_ptr<COrder> next = std::move(queue_.front());
  queue_.pop_front();
  return next;
}

void COrderManager::ResetOrders() {
  // A key of -100 survives the reset, so such a dish keeps sorting ahead of those set back to 0.
  for (auto& dish : templates_)
    if (dish->key != -100) dish->key = 0;
  if (popup_) popup_->Hide();
  // Nothing hovered and every cell's clock from zero: a restart would otherwise tell a
  // deleted order it was left, and bring the new day's first guests early.
  hovered_ = nullptr;
  int i = 0;
  for (auto& cell : cells_) {
    cell->order.reset();
    cell->delay = FirstDelay(i++);
    cell->timer = 0.0f;
  }
  orderCount_ = 1;
}

// Time passes in the first loop; the second one stacks the cards, each starting at the bottom of
// the one before. From a start of y 100, a card 200 high puts the next at 300.
void COrderManager::Update(float dt) {
  for (auto& cell : cells_) cell->Update(dt);
  if (popup_) popup_->Update(dt);
  float nextY = startY_;
  float nextX = startX_;
  bool first = true;
  for (auto it = cells_.begin(); it != cells_.end(); ++it) {
    COrderCell& cell = **it;
    if (first) {
      cell.SetPos(startX_, startY_);
      first = false;
    } else {
      cell.SetPos(nextX, nextY);
    }
    // A step of zero time lets the order react to its new place before its position and size are
    // read for the next cell.
    cell.Update(0.0f);
    const TVec2 at = cell.GetLayoutPos();
    nextX = at.x;
    nextY = at.y + cell.GetLayoutSize().y;
    if (cell.freed) {
      cell.freed = false;
      cell.Update(dt);
      // The splice changes the order being walked, so the loop ends here. The cells after it are
      // placed on the next call, and a second freed cell keeps its flag until then.
      cells_.splice(cells_.end(), cells_, it);
      break;
    }
  }
}

// Goes backwards so that the first cell's card lies on top, matching the clicks, which ask the
// first cell first. The popup covers them all.
void COrderManager::Draw() {
  for (auto it = cells_.rbegin(); it != cells_.rend(); ++it)
    if ((*it)->order) (*it)->order->Draw();
  if (popup_) popup_->Draw();
}

// An open popup hears of the click first, but the cards are still asked. A card that declines lets
// the search go on.
bool COrderManager::OnMouseDown(float px, float py) {
  if (popup_ && popup_->IsOpen()) popup_->OnMouseDown(px, py);
  for (auto& cell : cells_)
    if (cell->Contains(px, py) && cell->order->OnMouseDown(px, py)) return true;
  return false;
}

void COrderManager::OnMouseMove(float px, float py) {
  mouse_ = TVec2(px, py);
  if (popup_) popup_->OnMouseMove(px, py);
  for (auto& cell : cells_) {
    if (!cell->Contains(px, py)) continue;
    // An open card doesn't become hovered. The old card is told it was left before the new one is
    // told it was entered.
    if (hovered_ != cell.get() && cell->order->GetStateValue() != TOrderState::kOpen) {
      if (hovered_ && hovered_->order) hovered_->order->OnLeave();
      cell->order->OnHover();
      hovered_ = cell.get();
    }
  }
  // Also drops a hovered cell that has become empty, since such a cell contains no point.
  if (hovered_ && !hovered_->Contains(px, py)) {
    if (hovered_->order) hovered_->order->OnLeave();
    hovered_ = nullptr;
  }
}

// Looks only at open cards, from the top down, so the upper one gets the ingredient when two could
// use it. IsTypeNeeded asks cards in every state.
Ingr* COrderManager::FindItemForIngredient(const std::string& type) const {
  for (const auto& cell : cells_) {
    COrder* order = cell->order.get();
    if (order && order->GetStateValue() == TOrderState::kOpen && order->HasFreeItemFor(type))
      return order->FindItemForType(type);
  }
  return nullptr;
}

bool COrderManager::IsTypeNeeded(const std::string& type) const {
  for (const auto& cell : cells_)
    if (cell->order && cell->order->IsTypeNeeded(type)) return true;
  return false;
}

bool COrderManager::IsOrderName(const std::string& name) const {
  for (const auto& cell : cells_)
    if (cell->order && cell->order->GetTemplate() && cell->order->GetTemplate()->name == name) return true;
  return false;
}

COrder* COrderManager::GetFirstOrder() const { return cells_.empty() ? nullptr : cells_.front()->order.get(); }

COrder* COrderManager::FindWaitingOrder() const {
  for (const auto& cell : cells_)
    if (cell->order && cell->order->GetStateValue() == TOrderState::kOpen) return cell->order.get();
  return nullptr;
}

// Gives null when the top cell is empty, even if others hold cards. The top card is the answer
// unless a card that isn't leaving has a lower degree.
COrder* COrderManager::PickImpatientOrder() const {
  COrder* top = GetFirstOrder();
  if (!top) return nullptr;
  COrder* picked = nullptr;
  for (const auto& cell : cells_) {
    COrder* order = cell->order.get();
    if (order && order->GetDegree() < top->GetDegree() && !IsLeaving(order->GetStateValue())) picked = order;
  }
  return picked ? picked : top;
}

// Passing null for keep closes every open card.
void COrderManager::CloseOpenOrders(COrder* keep) {
  for (auto& cell : cells_) {
    COrder* order = cell->order.get();
    if (!order || order == keep) continue;
    if (IsOpenCard(order->GetStateValue())) order->Close();
  }
}

int COrderManager::CountBusyCells() const {
  return static_cast<int>(std::count_if(cells_.begin(), cells_.end(), [](const auto& cell) { return cell->order != nullptr; }));
}

void COrderManager::DropAllMoney() {
  for (auto& cell : cells_) {
    COrder* order = cell->order.get();
    if (!order) continue;
    const TOrderState state = order->GetStateValue();
    if (IsOpenCard(state) || state == TOrderState::kClosed) order->PlayEvent("drop_money");
  }
}

// While orders are queued the answer is 1 whatever the cells hold; it is a true count only once
// the queue is empty. Zero means that no order is left to serve.
int COrderManager::CountLiveOrders() const {
  if (!queue_.empty()) return 1;
  return static_cast<int>(std::count_if(cells_.begin(), cells_.end(), [](const auto& cell) {
    return cell->order && !IsLeaving(cell->order->GetStateValue());
  }));
}

bool COrderManager::CanOpen() const {
  for (const auto& cell : cells_)
    if (cell->order && cell->order->GetStateValue() == TOrderState::kOpening) return false;
  return true;
}

namespace {

// A step of an order in state 2 that still waits for its appliance.
bool WaitsForAppliance(const COrder& order) {
  return order.GetStateValue() == TOrderState::kCooking && order.GetCooking() && !order.GetCooking()->IsStarted();
}

}  // namespace

// One card that is open or waiting for its appliance blocks the whole call; otherwise every closed
// card is opened.
void COrderManager::OpenClosedOrders() {
  for (const auto& cell : cells_) {
    COrder* order = cell->order.get();
    if (order && (order->GetStateValue() == TOrderState::kOpen || WaitsForAppliance(*order))) return;
  }
  for (const auto& cell : cells_)
    if (cell->order && cell->order->GetStateValue() == TOrderState::kClosed) cell->order->Open();
}

// Nothing opens while a card is open or waiting for its appliance. A closed card with a cooking
// step goes first; failing that, the search circles on from the finished order's cell. With cells
// A, B, C and B finished, it looks at C, then A.
void COrderManager::OpenNextOrder(COrder* finished) {
  for (const auto& cell : cells_) {
    COrder* order = cell->order.get();
    if (order && (order->GetStateValue() == TOrderState::kOpen || WaitsForAppliance(*order))) return;
  }
  for (const auto& cell : cells_) {
    COrder* order = cell->order.get();
    if (order && order->GetStateValue() == TOrderState::kClosed && order->GetCooking()) {
      order->Open();
      return;
    }
  }
  if (!finished) return;  // an empty cell is nobody's
  auto at = std::find_if(cells_.begin(), cells_.end(), [finished](const auto& cell) { return cell->order.get() == finished; });
  if (at == cells_.end()) return;
  for (auto it = std::next(at);; ++it) {
    // The wrap comes before the test for the starting cell, since the end can't be dereferenced
    // and the start may be the first cell.
    if (it == cells_.end()) it = cells_.begin();
    if (it == at) return;
    // Empty cells are passed over; the first occupied one ends the search, whether or not it is
    // closed.
    if (!(*it)->order) continue;
    if ((*it)->order->GetStateValue() == TOrderState::kClosed) (*it)->order->Open();
    return;
  }
}
