// Joe's three days played by the player bot, asking "?" now and then, looked at every
// frame: every icon and word an order card draws (an ingredient's icon and name, a
// cooking step's waiting ingredients, its appliance and progress while it cooks) lies
// inside its own card's frame line and off its patience bar, also while the cards slide
// up the column and while items move between their rows.

#include <gtest/gtest.h>

#include <string>

#include "anim/models/sprite_anim_model.h"
#include "anim/models/text_model.h"
#include "game/level/orders/order.h"
#include "game/level/orders/order_item.h"
#include "game/level/orders/order_manager.h"
#include "game/level/orders/proc_item.h"
#include "tests/play/joes_days_by_bot.h"
#include "tests/play/text_fit.h"

namespace {

using text_fit::TBox;

// The card's frame line: 3 pixels wide, 1.5 pixels in from the picture's edge.
constexpr float kCardBorder = 4.5f;
// Days played by seed: each plays its clicks, hints and waits in another order.
constexpr uint32_t kSeedsPerDay = 4;
// An anti-aliased edge may reach this far over a line it keeps off.
constexpr float kEdgeSlack = 1.0f;

std::string Where(const COrder& order, int cell) {
  return "card " + std::to_string(cell) + " '" + (order.GetTemplate() ? order.GetTemplate()->name : "?") + "' state " +
         std::to_string(static_cast<int>(order.GetStateValue()));
}

// What the card draws that leaves it or lies on its patience bar; empty when nothing does.
std::string MisplacedOn(COrder& order, int cell) {
  const TOrderState state = order.GetStateValue();
  if (state != TOrderState::kOpen && state != TOrderState::kCooking) return {};  // no item is drawn
  // A card "?" picked draws the ingredients it needs as the game's big icons: on a ring
  // taller than a card from two of them on (they span 115 pixels), and still big when the
  // card is laid out again in rows: see OrderCardsSnapshot.
  if (order.selected) return {};
  const TVec2 at = order.GetPos(), size = order.GetBackSize();
  const TBox card =
      TBox{at.x, at.y, at.x + size.x, at.y + size.y}.Inset(kCardBorder - kEdgeSlack, kCardBorder - kEdgeSlack);
  const TBox bar = text_fit::DrawnBounds(order.GetAnimator().GetModel("patience_back")).Inset(kEdgeSlack, kEdgeSlack);
  auto misplaced = [&](const std::string& what, const TBox& box) -> std::string {
    if (box.Empty()) return {};
    if (!card.Contains(box))
      return Where(order, cell) + ": " + what + " at " + box.Describe() + " leaves the card " + card.Describe();
    if (box.Overlaps(bar))
      return Where(order, cell) + ": " + what + " at " + box.Describe() + " lies on the patience bar " + bar.Describe();
    return {};
  };
  for (const auto& item : order.GetItems()) {
    if (item->done || !item->active) continue;
    if (const auto* ingredient = CastByTag<Ingr>(item.get())) {
      CAnimator* shown = ingredient->GetAnimator();
      if (!shown) continue;
      shown->Update(0.0f);  // the shared name stands at this item's place
      const auto* icon = CastByTag<CSpriteAnimModel>(shown->GetModel("iicon"));
      if (!icon || icon->trans.GetValue() <= 0.0f) continue;  // not shown yet
      if (std::string found = misplaced("the icon of " + ingredient->name, text_fit::DrawnBounds(icon)); !found.empty())
        return found;
      for (CHandle* model : shown->Models())
        if (const auto* label = CastByTag<CText>(model))
          for (const TBox& line : text_fit::DrawnLines(*label, label->GetText()))
            if (std::string found = misplaced("\"" + label->GetText() + "\"", line); !found.empty()) return found;
    } else if (const auto* step = CastByTag<Proc>(item.get())) {
      if (step->IsStarted()) {  // cooking: the appliance and its progress
        if (CAnimator* cooking = step->GetAnimator())
          for (CHandle* model : cooking->Models())
            if (const auto* picture = CastByTag<CSpriteAnimModel>(model); picture && picture->trans.GetValue() > 0.0f)
              if (std::string found =
                      misplaced("the cooking " + model->GetName() + " of " + step->name, text_fit::DrawnBounds(model));
                  !found.empty())
                return found;
        continue;
      }
      if (!step->iconVisible || !step->GetIcon()) continue;
      for (CHandle* model : step->GetIcon()->GetAnimator().Models())
        if (CastByTag<CSpriteAnimModel>(model))
          if (std::string found =
                  misplaced("the waiting " + model->GetName() + " of " + step->name, text_fit::DrawnBounds(model));
              !found.empty())
            return found;
    }
  }
  return {};
}

TEST_F(JoesDaysByBot, EveryCardsIconsAndWordsStayOnItsCardAndOffItsBarAtEveryFrame) {
  day_bot::FixedStepScope step(kFrameMs);
  CBuild* build = EnterJoesBuild();
  ASSERT_NE(build, nullptr);
  for (size_t day = 0; day < 3; ++day)
    for (uint32_t seed = 1; seed <= kSeedsPerDay; ++seed) {
      SCOPED_TRACE("day " + std::to_string(day + 1) + ", seed " + std::to_string(seed));
      CGame* game = ChooseAndStart(build, day);
      ASSERT_NE(game, nullptr);
      std::string first;
      int frame = 0;
      const auto lookAtTheCards = [game, &first, &frame] {
        ++frame;
        if (!first.empty()) return false;
        int cell = 0;
        for (const auto& held : game->GetOrderManager().GetCells()) {
          ++cell;
          if (!held->order) continue;
          first = MisplacedOn(*held->order, cell);
          if (!first.empty()) {
            first = "frame " + std::to_string(frame) + ": " + first;
            break;
          }
        }
        return false;
      };
      day_bot::DayPlayerBot bot(seed);
      bot.AskForHints(0.1);
      const day_bot::TPlayResult played = bot.PlayUntil(*game, lookAtTheCards, kFrameBound);
      EXPECT_EQ(first, "");
      ASSERT_TRUE(played.reachedResults) << played.stall;
      ASSERT_TRUE(day_bot::DayPlayerBot::CloseResults(kFrameBound));
      RunFramesUntil([build] { return GetTopWindow() == build && !GetSwitchingFlag(); });
      ASSERT_EQ(GetTopWindow(), build);
    }
}

}  // namespace
