/*
 * Plays a cooking day by reading the game's objects and posting mouse messages to its window.
 * PlayUntil is the loop: it looks for the results card, then asks the caller's stop condition,
 * then either runs one frame of a pending wait or lets Act take one look and make at most one
 * click. Act sets the length of the next wait, so looks and waits alternate through waitFrames_
 * and idle_, which outlive a single call. A click runs engine frames, so pointers gathered from
 * the orders and the table are used before it and not kept afterwards. Choices draw from one
 * seeded generator, so adding or removing a draw changes the rest of a run.
 */
#include "tests/play/day_player_bot.h"

#include <algorithm>
#include <optional>
#include <sstream>
#include <vector>

#include "engine/app/engine_frame.h"
#include "engine/app/engine_main.h"
#include "engine/render/render_device.h"
#include "game/level/bonus_names.h"
#include "game/level/game.h"
#include "game/level/game_panel.h"
#include "game/level/ingredient.h"
#include "game/level/orders/order.h"
#include "game/level/orders/order_item.h"
#include "game/level/orders/order_manager.h"
#include "game/level/orders/order_money.h"
#include "game/level/orders/proc_item.h"
#include "game/level/orders/proc_popup.h"
#include "game/level/place.h"
#include "game/screens/dialogs/popup.h"
#include "platform/runtime/frame_step.h"
#include "platform/window/main_window.h"
#include "tests/level/table_helpers.h"
#include "ui/cursors.h"
#include "ui/window_fader.h"
#include "ui/window_manager.h"

namespace day_bot {

namespace {

constexpr int kTableRight = 798;  // the cook panel's strip starts here
// An ingredient the table brings in fades in over 2 s; a player waits a little longer.
constexpr int kIdleMs = 2500;
// Rolled once for each look at the seeded pace, not once for each frame.
constexpr double kIdleChance = 0.02;
constexpr int kScreenHeight = 768;

// Runs a whole frame after queueing the message, so the game has reacted to one mouse event before
// the next is posted.
void Post(uint32_t message, TWParam buttons, const TPoint& logical) {
  const TPoint at = ToWindow(logical);
  PostWindowMessage(message, buttons, MakeLParam(static_cast<uint32_t>(at.x), static_cast<uint32_t>(at.y)));
  Frame();
}

TPoint CardCentre(const COrderManager::COrderCell& cell) {
  const TVec2 centre = cell.GetLayoutPos() + cell.GetLayoutSize() * 0.5f;
  return TPoint(static_cast<int>(centre.x), static_cast<int>(centre.y));
}

// The ingredient items of the order that a player sees still waiting for something.
std::vector<const Ingr*> OpenItems(const COrder& order) {
  // The pointers are borrowed from the order, so use them up before the next frame runs.
  std::vector<const Ingr*> open;
  for (const auto& item : order.GetItems()) {
    const auto* ingredient = CastByTag<Ingr>(item.get());
    if (ingredient && ingredient->active && !ingredient->done && !ingredient->waiting) open.push_back(ingredient);
  }
  return open;
}

// An empty list accepts nothing, so with no open card no ingredient on the table counts as wanted.
bool Accepts(const std::vector<const Ingr*>& items, const std::string& type) {
  for (const Ingr* item : items)
    if (item->Accepts(type)) return true;
  return false;
}

// The table's ingredients a player sees: not fading away.
std::vector<CIngridient*> VisibleIngredients(const CGame& game) {
  // Ingredients still fading in are included, which lets UnmetNeeds count them as already on their
  // way.
  std::vector<CIngridient*> visible;
  for (const auto& object : game.GetTableObjects()) {
    auto* ingredient = CastByTag<CIngridient>(object.get());
    if (ingredient && !ingredient->IsFadingOut() && !ingredient->IsRemoved()) visible.push_back(ingredient);
  }
  return visible;
}

bool IsCoinType(const std::string& type) {
  for (const char* coin : {"money1", "money2", "money3", "dol", "znak", "coint"})
    if (type == coin) return true;
  return false;
}

// The fader of the day's results, once they are up.
CPopup* ResultsCard() {
  // Null when no fader is on top or it holds no pop-up. The lookup goes by window name alone, so
  // PlayUntil also asks IsCompleteShown before it takes the card for the day's results.
  auto* fader = CastByTag<TWindowFader>(GetTopFader());
  return fader ? dynamic_cast<CPopup*>(fader->FindWindow("popup")) : nullptr;
}

}  // namespace

// The bot reads the game's state, never the screen's pixels: most frames stay undrawn.
constexpr int kDrawEveryFrames = 8;

FixedStepScope::FixedStepScope(int milliseconds) : previousStepMs_(FixedFrameStepMs()) {
  SetFixedFrameStepMs(milliseconds);
  SetFrameDrawInterval(kDrawEveryFrames);
}
FixedStepScope::~FixedStepScope() {
  SetFixedFrameStepMs(previousStepMs_);
  SetFrameDrawInterval(0);
}

void Frame() {
  TMessage message;
  // Empties the queue before the engine frame, so that frame already sees the input. A quit
  // message is dropped rather than dispatched, and the run goes on.
  while (PeekWindowMessage(&message)) {
    if (message.message == WM_QUIT) continue;
    DispatchWindowMessage(GetMainWindow(), message);
  }
  RunEngineFrame();
}

void Frames(int count) {
  for (int i = 0; i < count; ++i) Frame();
}

TPoint ToWindow(const TPoint& logical) {
  const TRenderDevice* device = GetRenderDevice();
  // With no device, or a letterbox whose scale is still zero, the point passes through unchanged.
  // Otherwise, at scale 2 and offset 100, logical 10 becomes 100 + 10.5 * 2 = 121.
  if (!device || device->Letterbox().scaleX == 0.0f || device->Letterbox().scaleY == 0.0f) return logical;
  const TLetterbox& box = device->Letterbox();
  // The middle of the logical pixel, so that the way back truncates onto it.
  return TPoint(box.offsetX + static_cast<int>((static_cast<float>(logical.x) + 0.5f) * box.scaleX),
                box.offsetY + static_cast<int>((static_cast<float>(logical.y) + 0.5f) * box.scaleY));
}

// Costs exactly three frames, one for each message; the branches of Act that click return 3 for
// this reason.
void Click(const TPoint& logical) {
  Post(WM_MOUSEMOVE, 0, logical);
  Post(WM_LBUTTONDOWN, MK_LBUTTON, logical);
  Post(WM_LBUTTONUP, 0, logical);
}

std::string DescribeDay(CGame& game) {
  std::ostringstream text;
  COrderManager& orders = game.GetOrderManager();
  text << "customers " << game.GetCustomersCounted() << "/" << game.GetCustomersOfDay() << ", queued "
       << orders.GetQueue().size();
  int index = 0;
  for (const auto& cell : orders.GetCells()) {
    // Counted before empty cells are skipped, so the number is the cell's place: with the first
    // cell empty, the order in the second is still card 2. UnmetNeeds numbers cards the same way.
    ++index;
    const COrder* order = cell->order.get();
    if (!order) continue;
    text << "; card " << index << " '" << (order->GetTemplate() ? order->GetTemplate()->name : "?") << "' state "
         << order->GetStateValue();
    for (const Ingr* item : OpenItems(*order)) {
      text << " needs";
      for (const std::string& type : item->types) text << " " << type;
    }
    if (const Proc* step = order->GetCooking()) text << " step " << step->name << (step->IsStarted() ? " started" : "");
  }
  text << "; table:";
  for (const CIngridient* ingredient : VisibleIngredients(game)) text << " " << ingredient->GetType();
  if (orders.GetPopup() && orders.GetPopup()->IsOpen()) text << "; appliances open";
  if (IsMouseBlocked()) text << "; mouse blocked";
  return text.str();
}

TPlayResult DayPlayerBot::PlayToResults(CGame& game, int frameBound) {
  return PlayUntil(game, [] { return false; }, frameBound);
}

TPlayResult DayPlayerBot::PlayUntil(CGame& game, const std::function<bool()>& stop, int frameBound) {
  TPlayResult result;
  while (result.frames < frameBound) {
    // Tested before stop(), so reachedResults is set even when both hold at the same moment.
    if (game.IsCompleteShown() && ResultsCard()) {
      result.reachedResults = true;
      return result;
    }
    if (stop()) return result;
    if (waitFrames_ > 0) {
      --waitFrames_;
      Frame();
      ++result.frames;
      // The needs are looked at only after the last frame of an idle wait, when the table has had
      // its full time. Clearing idle_ keeps the ordinary waits that follow from being checked too.
      if (waitFrames_ == 0 && idle_) {
        idle_ = false;
        ++result.idleChecks;
        // Keeps the first failure, since later ones may only follow from it.
        if (result.unmet.empty()) result.unmet = UnmetNeeds(game);
      }
      continue;
    }
    result.frames += Act(game);
  }
  // Reached only when the bound runs out; both other ways out leave stall empty.
  result.stall = DescribeDay(game);
  return result;
}

bool DayPlayerBot::CloseResults(int frameBound) {
  CPopup* card = ResultsCard();
  if (!card) return false;
  // The click below may destroy the card, so its end is watched through the safe pointer and the
  // raw one is not touched after the click.
  TSafePointer<TWindow*> watch(card);
  Frames(30);  // the card settles as a player reads it
  for (const auto& button : card->Buttons()) {
    auto* placed = CastByTag<TPopupButton>(button.get());
    if (!placed) continue;
    const TRect& box = card->GetAbsRect();
    // Button positions are relative to the card, so the card's corner is added, and half the
    // button's size moves the click to its middle.
    Click(TPoint(box.left + static_cast<int>(placed->GetPos().x) + placed->GetWidth() / 2,
                 box.top + static_cast<int>(placed->GetPos().y) + placed->GetHeight() / 2));
    break;
  }
  for (int frame = 0; frame < frameBound && !watch.IsNull(); ++frame) Frame();
  return watch.IsNull();
}

int DayPlayerBot::Act(CGame& game) {
  COrderManager& orders = game.GetOrderManager();
  // A pause between two looks at the screen, now and then a longer one.
  waitFrames_ = Chance(0.05) ? Between(10, 40) : Between(1, 6);
  const bool careful = actionMs_ > 0;
  // With actionMs_ 1000 and a 20 ms step this waits 50 frames. The inner max prevents a division
  // by zero when no fixed step is set; the outer one keeps at least one frame between actions.
  if (careful) waitFrames_ = std::max(1, actionMs_ / std::max(1, FixedFrameStepMs()));
  if (!careful && Chance(kIdleChance)) {
    // A player who waits: nothing clicked for longer than the table takes to bring in
    // what the open cards need.
    waitFrames_ = kIdleMs / std::max(1, FixedFrameStepMs()) + Between(0, 10);
    idle_ = true;
    Frame();
    return 1;
  }
  // A click could not reach the table now, so one frame passes and the next look decides again.
  if (IsMouseBlocked() || GetTopFader()) {
    Frame();
    return 1;
  }
  // WrongClick makes exactly one click on each of its paths, hence the 3 frames.
  if (!careful && Chance(0.08)) {
    WrongClick(game);
    return 3;
  }

  CProcPopup* popup = orders.GetPopup();
  // An open pop-up is dealt with before any card: the entry that matches the current step is
  // clicked at its animated position.
  if (popup && popup->IsOpen()) {
    for (const auto& entry : popup->GetEntries()) {
      if (!entry->IsCurrentType()) continue;
      const TVec2 at = entry->animator.GetHandleVector("pos.h");
      Click(TPoint(static_cast<int>(at.x), static_cast<int>(at.y)));
      return 3;
    }
    Click(TPoint(400, 700));  // no right appliance: away from the pop-up
    return 3;
  }

  // The cards, top to bottom: money to take, an appliance to start, then what the open
  // card needs from the table.
  const COrderManager::COrderCell* toPay = nullptr;
  const COrderManager::COrderCell* toCook = nullptr;
  const COrderManager::COrderCell* toOpen = nullptr;
  std::vector<const Ingr*> needed;
  // This loop only chooses. The first fitting cell of each kind is kept, while needed gathers the
  // items of every open card; the clicks come after it because they run frames that can change the
  // orders.
  for (const auto& cell : orders.GetCells()) {
    const COrder* order = cell->order.get();
    if (!order) continue;
    switch (order->GetStateValue()) {
      case TOrderState::kOpen: {
        const std::vector<const Ingr*> items = OpenItems(*order);
        needed.insert(needed.end(), items.begin(), items.end());
        break;
      }
      case TOrderState::kCooking:
        if (!toCook && order->GetCooking() && !order->GetCooking()->IsStarted()) toCook = cell.get();
        break;
      case TOrderState::kMoneyDropped:
        if (!toPay && order->GetMoney() && order->GetMoney()->IsReady() && !order->paid) toPay = cell.get();
        break;
      case TOrderState::kClosed:
        if (!toOpen) toOpen = cell.get();
        break;
      default:
        break;
    }
  }
  if (toPay) {
    Click(CardCentre(*toPay));
    return 3;
  }
  // Three times in ten the step is passed over in favour of the table. The second toCook test
  // further down catches it when nothing else was clicked, so a waiting step cannot be skipped for
  // ever.
  if (toCook && Chance(0.7)) {
    Click(CardCentre(*toCook));
    return 3;
  }

  std::vector<CIngridient*> wanted, coins, bonuses;
  for (CIngridient* ingredient : VisibleIngredients(game)) {
    const std::string& type = ingredient->GetType();
    // The order of the tests matters: a coin or bonus item goes in its own list even if an open
    // card would accept its type. Whatever fits none of the three is left alone.
    if (IsCoinType(type))
      coins.push_back(ingredient);
    else if (IsBonusName(type))
      bonuses.push_back(ingredient);
    else if (Accepts(needed, type))
      wanted.push_back(ingredient);
  }
  // The choice must not be empty, because the index is drawn from 0 to size - 1; each caller
  // checks first. When the picked ingredient offers no point to click, a single frame passes
  // instead.
  auto clickOn = [this](const std::vector<CIngridient*>& choice) {
    CIngridient* pick = choice[size_t(Between(0, int(choice.size()) - 1))];
    if (const std::optional<TPoint> at = level_test::PointOn(*pick)) {
      Click(*at);
      return 3;
    }
    Frame();
    return 1;
  };
  // With hints off the first test stops the evaluation before Chance, so no random number is used
  // and the seeded run stays as it was.
  if (hintChance_ > 0.0 && !needed.empty() && Chance(hintChance_)) {  // "?" for the open card
    // The button's top-left corner; its disc lies 40 pixels in.
    const TVec2 hint = game.GetPanel().GetAnimator().GetHandleVector("but_hint_pos");
    Click(TPoint(static_cast<int>(hint.x) + 40, static_cast<int>(hint.y) + 40));
    return 3;
  }
  // Coins and bonus items are left lying on most looks. With both on the table, a bonus item is
  // picked in 0.7 * 0.1, or 7 percent, of the looks that get here.
  if (!coins.empty() && Chance(0.3)) return clickOn(coins);
  if (!bonuses.empty() && Chance(0.1)) return clickOn(bonuses);
  if (!wanted.empty()) return clickOn(wanted);
  if (toCook) {
    Click(CardCentre(*toCook));
    return 3;
  }
  if (toOpen) {  // the open cards find nothing on the table: a closed one, then
    Click(CardCentre(*toOpen));
    return 3;
  }
  // Nothing to do still costs a frame; returning 0 would leave PlayUntil's count standing while
  // the game stood still.
  Frame();
  return 1;
}

std::string DayPlayerBot::UnmetNeeds(CGame& game) {
  // Once the day is complete or a fader covers the table, the needs are not judged.
  if (game.IsCompleteShown() || GetTopFader()) return std::string();
  const std::vector<CIngridient*> table = VisibleIngredients(game);
  int index = 0;
  for (const auto& cell : game.GetOrderManager().GetCells()) {
    ++index;
    const COrder* order = cell->order.get();
    if (!order || order->GetStateValue() != TOrderState::kOpen) continue;
    for (const Ingr* item : OpenItems(*order)) {
      bool there = false;
      // Each item is compared with the whole table on its own, so one tomato satisfies two items
      // that both accept tomatoes. The check is about kinds, not amounts.
      for (const CIngridient* ingredient : table) there = there || item->Accepts(ingredient->GetType());
      if (!there) return "card " + std::to_string(index) + " waits for " + item->name + "; " + DescribeDay(game);
    }
  }
  return std::string();
}

void DayPlayerBot::WrongClick(CGame& game) {
  COrderManager& orders = game.GetOrderManager();
  // Four equally likely kinds of click. A kind that finds no target breaks out to the random spot
  // at the end, which is also the fourth kind. The first two draw from everything present, so they
  // can hit something useful by chance.
  switch (Between(0, 3)) {
    case 0: {  // an ingredient, whatever it is
      const std::vector<CIngridient*> visible = VisibleIngredients(game);
      if (!visible.empty()) {
        if (const std::optional<TPoint> at = level_test::PointOn(*visible[size_t(Between(0, int(visible.size()) - 1))])) {
          Click(*at);
          return;
        }
      }
      break;
    }
    case 1: {  // any card, in whatever state
      std::vector<const COrderManager::COrderCell*> busy;
      for (const auto& cell : orders.GetCells())
        if (cell->order) busy.push_back(cell.get());
      if (!busy.empty()) {
        Click(CardCentre(*busy[size_t(Between(0, int(busy.size()) - 1))]));
        return;
      }
      break;
    }
    case 2: {  // a wrong appliance while the pop-up is open
      CProcPopup* popup = orders.GetPopup();
      if (popup && popup->IsOpen()) {
        for (const auto& entry : popup->GetEntries()) {
          // Skips the matching appliance and takes the first other one; if the pop-up offers only
          // matching ones, the click falls on a random spot.
          if (entry->IsCurrentType()) continue;
          const TVec2 at = entry->animator.GetHandleVector("pos.h");
          Click(TPoint(static_cast<int>(at.x), static_cast<int>(at.y)));
          return;
        }
      }
      break;
    }
    default:
      break;
  }
  // A spot of the table, hit or miss.
  Click(TPoint(Between(0, kTableRight - 1), Between(0, kScreenHeight - 1)));
}

}  // namespace day_bot
