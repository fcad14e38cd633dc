// Everything an order card draws lies inside its card: with the real pictures, for every
// dish of both restaurants, the ingredient icons and the pictures of every cooking step
// (the appliance and the ingredients waiting for it, also when a click anywhere on them
// hangs them on the pointer) stay inside the card's drawn frame, and inside the window
// while the pointer chooses an appliance;
// in every state a card shows (waiting, opened, an ingredient added, a step waiting for
// its appliance, also with its ingredients hung on the pointer, cooking with its progress
// bar, after "?" with the rows it does not enlarge) no picture covers a word or the
// patience bar, every word (a name or a count) keeps a word's margin inside the frame,
// and everything keeps a margin inside the frame and on its own side of the dashed divider;
// and the money a paid card sends up, in every form its payment takes, stays off the
// cards above and below it for the whole of its flight, also while the cards below slide
// up into the slot the paid card leaves, and off the cook panel's buttons and counters, as
// does the full scale's bonus; and the marker "?" sends lands on the ingredients
// its card then asks for, which "?" enlarges to read in the card's order.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "anim/models/sprite_anim_model.h"
#include "anim/models/text_model.h"
#include "engine/strings/money_text.h"
#include "game/level/effects/hint_flight.h"
#include "game/level/game.h"
#include "game/level/game_panel.h"
#include "game/level/orders/order.h"
#include "game/level/orders/order_item.h"
#include "game/level/orders/order_manager.h"
#include "game/level/orders/order_money.h"
#include "game/level/orders/order_templates.h"
#include "game/level/orders/proc_item.h"
#include "game/level/orders/proc_popup.h"
#include "game/world/effects/money_string.h"
#include "tests/play/first_day_of.h"
#include "tests/play/text_fit.h"
#include "tests/support/game/game_start_fixture.h"

namespace {

using text_fit::DrawnBounds;
using text_fit::TBox;

// The card's frame: its drawn outline is 3 pixels wide and starts 1.5 pixels in.
constexpr float kCardBorder = 4.5f;

// The box round every picture `animator` draws.
TBox PicturesOf(CAnimator& animator) {
  animator.Update(0.0f);
  TBox all{1e9f, 1e9f, -1e9f, -1e9f};
  for (CHandle* model : animator.Models())
    if (const auto* picture = CastByTag<CSpriteAnimModel>(model);
        picture && picture->GetSprite() && picture->GetSprite()->GetTexture().IsSet())
      if (const TBox drawn = DrawnBounds(model); !drawn.Empty())
        all = {std::min(all.left, drawn.left), std::min(all.top, drawn.top), std::max(all.right, drawn.right),
               std::max(all.bottom, drawn.bottom)};
  return all;
}

// Fails the running test for every picture of `animator` drawn past `card`.
void ExpectPicturesInside(const std::string& site, CAnimator& animator, const TBox& card) {
  animator.Update(0.0f);
  for (CHandle* model : animator.Models()) {
    const auto* picture = CastByTag<CSpriteAnimModel>(model);
    if (!picture || !picture->GetSprite() || !picture->GetSprite()->GetTexture().IsSet()) continue;
    const TBox drawn = DrawnBounds(model);
    if (drawn.Empty()) continue;
    EXPECT_TRUE(card.Contains(drawn)) << site << ": \"" << model->GetName() << "\" drawn at " << drawn.Describe()
                                      << " leaves the card's frame " << card.Describe();
  }
}

// The dashed divider drawn in the card's picture, its left and right edge from the card's
// left edge: the guest and the dish lie left of it, the ingredients and the cooking step
// right of it.
constexpr float kDividerLeft = 80.0f, kDividerRight = 82.0f;
// The least room between a picture and a word, the frame or the divider: touching reads as
// run together.
constexpr float kCardMargin = 2.0f;

// Names the pictures of a step's ingredients hung on the pointer.
constexpr const char* kHung = ", hung on the pointer";

struct TDrawn {
  std::string name;
  TBox box;
};

void AddPictures(const std::string& owner, CAnimator& animator, std::vector<TDrawn>* pictures,
                 const std::set<std::string>& skip = {}) {
  for (CHandle* model : animator.Models())
    if (const auto* picture = CastByTag<CSpriteAnimModel>(model);
        picture && picture->GetSprite() && picture->GetSprite()->GetTexture().IsSet() && !skip.count(model->GetName()))
      if (const TBox drawn = DrawnBounds(model); !drawn.Empty())
        pictures->push_back({owner + " " + model->GetName(), drawn});
}

// Everything `order` shows now: its pictures and its ingredients' words, the moves of its
// items run to their end; fails the running test for a picture on a word, and for
// anything within the margin of the frame or on the wrong side of the divider.
// `hungOffWords` false leaves out the words a step's ingredients hung on the pointer cover.
void ExpectCardClear(const std::string& site, COrder& order, bool hungOffWords = true) {
  order.GetAnimator().Update(0.0f);
  const TBox back = DrawnBounds(order.GetAnimator().GetModel("back"));
  ASSERT_FALSE(back.Empty());
  const TBox room = back.Inset(kCardBorder + kCardMargin, kCardBorder + kCardMargin);
  const float iconSize = order.GetAnimator().GetHandleFloat("ingr_icon_size");
  const float dividerLeft = back.left + kDividerLeft, dividerRight = back.left + kDividerRight;
  std::vector<TDrawn> left, right, words;
  AddPictures("card", order.GetAnimator(), &left, {"back", "back_red", "back_light", "patience_back", "progress"});
  std::vector<TDrawn> bar;
  AddPictures("card", order.GetAnimator(), &bar, {"back", "back_red", "back_light", "foto", "burger"});
  for (const auto& item : order.GetItems()) {
    if (!item->active || item->done) continue;
    if (auto* ingredient = CastByTag<Ingr>(item.get())) {
      CAnimator& shown = *ingredient->GetAnimator();
      for (int i = 0; i < 40; ++i) shown.Update(0.05f);  // its move to its place ends
      shown.Update(0.0f);
      // The rows "?" enlarges round the card's middle are left out: their boxes (40 to 55
      // pixels) and ring (30 to 45 pixels round) are the game's rule, not the card's, and
      // are larger than the card's column of ingredients.
      const TBox icon = DrawnBounds(shown.GetModel("iicon"));
      if (icon.bottom - icon.top > iconSize + 0.5f) continue;
      AddPictures(item->name, shown, &right);
      for (CHandle* model : shown.Models())  // the name, and a counted item's count
        if (const auto* label = CastByTag<CText>(model))
          for (const TBox& line : text_fit::DrawnLines(*label, label->GetText()))
            words.push_back({"\"" + label->GetText() + "\"", line});
    }
    if (auto* step = CastByTag<Proc>(item.get())) {
      if (step->phase != Proc::kNotStarted && step->GetAnimator()) {
        step->GetAnimator()->Update(0.0f);
        AddPictures(item->name, *step->GetAnimator(), &right);
      } else if (step->iconVisible && step->GetIcon()) {
        step->GetIcon()->GetAnimator().Update(0.0f);
        AddPictures(item->name + " waiting", step->GetIcon()->GetAnimator(), &right);
      } else if (step->GetIcon()) {  // hung on the pointer while the appliance pop-up is open
        AddPictures(item->name + " waiting" + kHung, step->GetIcon()->GetAnimator(), &right);
      }
    }
  }
  const TBox wordRoom = back.Inset(kCardBorder + text_fit::kCardWordMargin, kCardBorder + text_fit::kCardWordMargin);
  for (const auto& [side, all] : {std::pair{0, &left}, std::pair{1, &right}, std::pair{1, &words}, std::pair{2, &bar}})
    for (const TDrawn& drawn : *all) {
      const bool word = all == &words;
      EXPECT_TRUE((word ? wordRoom : room).Contains(drawn.box))
          << site << ": " << drawn.name << " drawn at " << drawn.box.Describe() << " comes within "
          << (word ? text_fit::kCardWordMargin : kCardMargin) << " pixels of the frame "
          << back.Inset(kCardBorder, kCardBorder).Describe();
      if (side == 0)
        EXPECT_LE(drawn.box.right, dividerLeft - kCardMargin)
            << site << ": " << drawn.name << " drawn at " << drawn.box.Describe() << " comes within " << kCardMargin
            << " pixels of the divider at " << dividerLeft;
      if (side == 1)
        EXPECT_GE(drawn.box.left, dividerRight + kCardMargin)
            << site << ": " << drawn.name << " drawn at " << drawn.box.Describe() << " comes within " << kCardMargin
            << " pixels of the divider at " << dividerRight;
    }
  // The patience bar runs under the whole card: a picture on it hides how long the guest waits.
  for (const TDrawn& patience : bar)
    for (const auto* all : {&left, &right})
      for (const TDrawn& picture : *all)
        EXPECT_FALSE(patience.box.Overlaps(picture.box.Inset(-kCardMargin, -kCardMargin)))
            << site << ": " << picture.name << " drawn at " << picture.box.Describe()
            << " covers or touches the patience bar at " << patience.box.Describe();
  for (const TDrawn& word : words)
    for (const auto* all : {&left, &right, &bar})
      for (const TDrawn& picture : *all)
        if (hungOffWords || picture.name.find(kHung) == std::string::npos)
          EXPECT_FALSE(word.box.Overlaps(picture.box.Inset(-kCardMargin, -kCardMargin)))
              << site << ": " << picture.name << " drawn at " << picture.box.Describe() << " covers or touches "
              << word.name << " at " << word.box.Describe();
}

// The ingredients "?" enlarges on `order` read, left to right and then top to bottom, in
// the order its card lists them (the order that earns the in-order bonus), and no word of
// them runs into another's. Their icons and words are not held inside the card nor off
// each other's icons: three of them, in boxes of 55 pixels on a ring 45 round with each
// word beside its icon, reach from 92.5 pixels left of the ring's centre to 103 right of
// it and from 50 above to 72.5 below: up to 195.5 by 122.5 pixels, more than the 195 by
// 107 inside the card's frame.
void ExpectEnlargedReadInOrder(const std::string& site, COrder& order) {
  struct TShown {
    std::string name;
    TBox icon;
    std::vector<TBox> words;
  };
  std::vector<TShown> shown;  // in the card's order
  for (const auto& item : order.GetItems()) {
    if (CastByTag<Proc>(item.get()) && !item->done) break;
    auto* ingredient = CastByTag<Ingr>(item.get());
    if (!ingredient || !item->active || item->done) continue;
    CAnimator& drawn = *ingredient->GetAnimator();
    drawn.Update(0.0f);
    TShown one{item->name, DrawnBounds(drawn.GetModel("iicon")), {}};
    if (const auto* label = CastByTag<CText>(drawn.GetModel("itext")))
      one.words = text_fit::DrawnLines(*label, label->GetText());  // the label is shared: read it now
    shown.push_back(one);
  }
  auto middleY = [&](size_t i) { return (shown[i].icon.top + shown[i].icon.bottom) / 2; };
  auto middleX = [&](size_t i) { return (shown[i].icon.left + shown[i].icon.right) / 2; };
  // One row: icons whose middles lie within half an icon of each other.
  std::vector<size_t> reading(shown.size());
  for (size_t i = 0; i < reading.size(); ++i) reading[i] = i;
  std::stable_sort(reading.begin(), reading.end(), [&](size_t a, size_t b) {
    if (std::abs(middleY(a) - middleY(b)) > (shown[a].icon.bottom - shown[a].icon.top) / 2)
      return middleY(a) < middleY(b);
    return middleX(a) < middleX(b);
  });
  std::string listed, read;
  for (size_t i = 0; i < shown.size(); ++i) {
    listed += shown[i].name + " ";
    read += shown[reading[i]].name + " ";
  }
  EXPECT_EQ(read, listed) << site << ": \"?\" lays the ingredients out to read in another order than the card's";
  for (size_t a = 0; a < shown.size(); ++a)
    for (size_t b = a + 1; b < shown.size(); ++b)
      for (const TBox& word : shown[a].words)
        for (const TBox& other : shown[b].words)
          EXPECT_FALSE(word.Overlaps(other.Inset(-kCardMargin, -kCardMargin)))
              << site << ": the enlarged \"" << shown[a].name << "\" at " << word.Describe() << " runs into \""
              << shown[b].name << "\" at " << other.Describe();
}

// `step` waits for its appliance with its ingredients collected: a click anywhere on them
// (every 3 pixels, at the height of their glow, which the pop-up then holds) opens the
// appliance pop-up and hangs them on the pointer, and the card stays clear with them hung
// there. Stops at the first click that fails.
void ExpectClearWhileChoosingTheAppliance(const std::string& site, CGame& game, COrder& order, Proc& step,
                                          bool hungOffWords) {
  CProcPopup* popup = game.GetOrderManager().GetPopup();
  ASSERT_NE(popup, nullptr);
  ASSERT_NE(step.GetIcon(), nullptr);
  const testing::TestResult& result = *testing::UnitTest::GetInstance()->current_test_info()->result();
  const int failures = result.total_part_count();
  CAnimator& icon = step.GetIcon()->GetAnimator();
  icon.Update(0.375f);  // the glow at its largest
  const TBox rest = PicturesOf(icon);
  // Every 3 pixels, the last on the edge.
  const int across = static_cast<int>(std::ceil((rest.right - rest.left) / 3)),
            down = static_cast<int>(std::ceil((rest.bottom - rest.top) / 3));
  for (int i = 0; i <= across && result.total_part_count() == failures; ++i)
    for (int j = 0; j <= down && result.total_part_count() == failures; ++j) {
      const float px = rest.left + (rest.right - rest.left) * static_cast<float>(i) / static_cast<float>(across),
                  py = rest.top + (rest.bottom - rest.top) * static_cast<float>(j) / static_cast<float>(down);
      game.OnMouseMove(TPoint(static_cast<int>(px), static_cast<int>(py)));
      popup->SetStep(&step);
      popup->Show(px, py);
      popup->Update(0.0f);
      ExpectCardClear(site + ", clicked at (" + std::to_string(int(px)) + ", " + std::to_string(int(py)) + ")", order,
                      hungOffWords);
      popup->Hide();
      popup->Update(0.0f);
      popup->Update(0.0f);
    }
}

class OrderCardPictures : public GameStart, public testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    Start(1920, 1080);  // windowed 1024×768
    day_ = std::make_unique<TFirstDayOf>(restaurant);
  }
  // The day goes before the engine stops: its pictures belong to the engine's pools.
  void TearDown() override {
    day_.reset();
    GameStart::TearDown();
  }

  // The started day's game and its order manager.
  struct TDay {
    CGame& game;
    COrderManager& manager;
  };
  TDay Day() { return {day_->game, day_->game.GetOrderManager()}; }

  // One frame of the day.
  static constexpr float kFrame = 1.0f / 30;
  // The cells take their cards (at least `cards` of them), the first is filled and its
  // money clicked once it shows: the paid card, or null (a test failure) when a step fails.
  COrder* PayTheFirstCard(int cards) {
    auto [game, manager] = Day();
    manager.RefillOrders();
    for (int i = 0; i < 90; ++i) game.Update(kFrame);  // the cells take their cards
    COrder* paid = manager.GetFirstOrder();
    if (!paid || manager.CountBusyCells() < cards) {
      ADD_FAILURE() << manager.CountBusyCells() << " cards out, " << cards << " wanted";
      return nullptr;
    }
    paid->FillAllItems();
    for (int i = 0; i < 90 && !(paid->GetMoney() && paid->GetMoney()->IsReady()); ++i) game.Update(kFrame);
    if (!paid->GetMoney() || !paid->GetMoney()->IsReady()) {
      ADD_FAILURE() << "the served card shows no money";
      return nullptr;
    }
    const TVec2 money = paid->GetAnimator().GetHandleVector("pos_back.h");
    if (!paid->OnMouseDown(static_cast<int>(money.x), static_cast<int>(money.y))) {
      ADD_FAILURE() << "the card's money took no click";
      return nullptr;
    }
    return paid;
  }

  const std::string restaurant = GetParam();

 private:
  std::unique_ptr<TFirstDayOf> day_;
};

TEST_P(OrderCardPictures, EveryPictureACardDrawsLiesInsideItsCard) {
  auto [game, manager] = Day();
  ASSERT_FALSE(manager.GetTemplates().empty());
  int steps = 0;
  for (const auto& dish : manager.GetTemplates()) {
    COrder order(&manager, dish.get(), manager.GetStart().x, manager.GetStart().y);
    order.GetAnimator().Update(0.0f);
    const TBox card = DrawnBounds(order.GetAnimator().GetModel("back")).Inset(kCardBorder, kCardBorder);
    ASSERT_FALSE(card.Empty());
    for (const auto& item : order.GetItems()) {
      const std::string site = restaurant + " " + dish->name + " " + item->name;
      if (auto* ingredient = CastByTag<Ingr>(item.get())) ExpectPicturesInside(site, *ingredient->GetAnimator(), card);
      if (auto* step = CastByTag<Proc>(item.get())) {
        ++steps;
        if (step->GetAnimator()) ExpectPicturesInside(site + " step", *step->GetAnimator(), card);
        if (CProcIcon* icon = step->GetIcon()) {
          ExpectPicturesInside(site + " waiting ingredients", icon->GetAnimator(), card);
          // A click on their middle opens the appliance pop-up and hangs them on the pointer,
          // right of and below it: they still lie on their card.
          const TBox rest = PicturesOf(icon->GetAnimator());
          CProcPopup* popup = manager.GetPopup();
          ASSERT_NE(popup, nullptr);
          for (const TVec2 click : {TVec2((rest.left + rest.right) / 2, (rest.top + rest.bottom) / 2)}) {
            game.OnMouseMove(TPoint(static_cast<int>(click.x), static_cast<int>(click.y)));
            popup->SetStep(step);
            popup->Show(click.x, click.y);
            popup->Update(0.0f);
            ExpectPicturesInside(site + " waiting ingredients hung on a click at (" + std::to_string(int(click.x)) +
                                     ", " + std::to_string(int(click.y)) + ")",
                                 icon->GetAnimator(), card);
            popup->Hide();
            popup->Update(0.0f);
            popup->Update(0.0f);
          }
        }
      }
    }
  }
  EXPECT_GT(steps, 0);
}

// The ingredients a step waits with hang on the pointer while the appliance pop-up is open,
// right of and below it. A click anywhere on them leaves them on their card, and with the
// pointer on any appliance of the pop-up they stay in the window.
TEST_P(OrderCardPictures, AStepsIngredientsHungOnThePointerStayOnTheirCardAndInTheWindow) {
  auto [game, manager] = Day();
  CProcPopup* popup = manager.GetPopup();
  ASSERT_NE(popup, nullptr);
  const TBox window{0, 0, 1024, 768};
  int steps = 0;
  for (const auto& dish : manager.GetTemplates()) {
    COrder order(&manager, dish.get(), manager.GetStart().x, manager.GetStart().y);
    order.GetAnimator().Update(0.0f);
    const TBox back = DrawnBounds(order.GetAnimator().GetModel("back"));
    const TBox card = back.Inset(kCardBorder, kCardBorder);
    for (const auto& item : order.GetItems()) {
      auto* step = CastByTag<Proc>(item.get());
      if (!step || !step->GetIcon()) continue;
      ++steps;
      CAnimator& hung = step->GetIcon()->GetAnimator();
      std::vector<TDrawn> resting;
      for (int t = 0; t < 10; ++t) {  // every pulse of their glow
        hung.Update(0.075f);
        AddPictures(step->name, hung, &resting);
      }
      // Fails the running test for a hung picture past `room` (the pop-up stops their glow).
      auto expectHungInside = [&](TVec2 pointer, const TBox& room, const std::string& where) {
        Day().game.OnMouseMove(TPoint(static_cast<int>(pointer.x), static_cast<int>(pointer.y)));
        popup->Update(0.0f);
        for (int t = 0; t < 10; ++t) {
          hung.Update(0.075f);
          std::vector<TDrawn> shown;
          AddPictures(step->name, hung, &shown);
          for (const TDrawn& picture : shown)
            if (!room.Contains(picture.box)) {
              ADD_FAILURE() << restaurant << " " << dish->name << ": " << picture.name << " hung on the pointer at ("
                            << int(pointer.x) << ", " << int(pointer.y) << ") " << where << " is drawn at "
                            << picture.box.Describe() << ", past " << room.Describe();
              return false;
            }
        }
        return true;
      };
      popup->SetStep(step);  // where a click on the waiting card opens it
      const TVec2 opened = step->GetIconPos() + step->GetAnimator()->GetHandleVector("proc_icon_rel");
      popup->Show(opened.x, opened.y);
      popup->Update(0.0f);
      bool clear = true;
      for (const TDrawn& picture : resting)
        for (float px = picture.box.left; clear && px < picture.box.right; px += 2)
          for (float py = picture.box.top; clear && py < picture.box.bottom; py += 2)
            clear = expectHungInside(TVec2(px, py), card,
                                     "on the waiting " + picture.name + " at " + picture.box.Describe());
      clear = true;
      for (const auto& entry : popup->GetEntries()) {
        entry->animator.Update(0.0f);
        const TVec2 at = entry->animator.GetHandleVector("pos.h");
        if (clear) clear = expectHungInside(at, window, "on the pop-up's " + entry->type);
      }
      popup->Hide();
      popup->Update(0.0f);
      popup->Update(0.0f);
    }
  }
  EXPECT_GT(steps, 0);
}

// A card through its states, for every dish: laid out and waiting, opened, after each
// ingredient added, its step waiting for its appliance (also with its ingredients hung on
// the pointer while the appliance is chosen), its step cooking with the progress bar, and
// after "?" (the rows it enlarges left out).
TEST_P(OrderCardPictures, NoPictureACardDrawsCoversItsWordsInAnyState) {
  auto [game, manager] = Day();
  ASSERT_FALSE(manager.GetTemplates().empty());
  for (const auto& dish : manager.GetTemplates()) {
    for (const bool enlarged : {false, true}) {
      const std::string site = restaurant + " " + dish->name + (enlarged ? " after \"?\"" : "");
      COrder order(&manager, dish.get(), manager.GetStart().x, manager.GetStart().y);
      auto run = [&order] {
        for (int i = 0; i < 30; ++i) order.Update(0.05f);
      };
      run();
      if (enlarged) order.Select(), run();
      ExpectCardClear(site + " waiting", order);
      order.Open();
      run();
      ExpectCardClear(site + " opened", order);
      for (const auto& item : order.GetItems()) {
        if (auto* step = CastByTag<Proc>(item.get())) {
          order.UpdateCooking();
          step->active = true;
          ExpectCardClear(site + " waiting for the " + step->name, order);
          // After "?" the card also shows the ingredients after the step, on their rows below
          // it (the omelette's tomato 81 pixels from the card's top, the steak's potato 58):
          // the ingredients hang 43 pixels below any click on them, onto those rows,
          // wherever on the card the step waits. Held off the frame and the bar there only.
          ExpectClearWhileChoosingTheAppliance(site + " waiting for the " + step->name, game, order, *step, !enlarged);
          step->StartCooking(step->name);
          step->Update(0.5f);
          ExpectCardClear(site + " cooking on the " + step->name, order);
        }
        item->done = true;
        order.UpdateCooking();
        run();
        ExpectCardClear(site + " with " + item->name + " done", order);
      }
    }
  }
}

// "?" sends its marker to the first open card, which then lays the ingredients it still
// needs out in a ring: the marker lands, and its ring flashes, on those ingredients, the
// things the player is to click next, for every dish.
TEST_P(OrderCardPictures, TheHintMarkerLandsOnTheIngredientsItsCardThenAsksFor) {
  auto [game, manager] = Day();
  int checked = 0;
  for (const auto& dish : manager.GetTemplates()) {
    COrder order(&manager, dish.get(), manager.GetStart().x, manager.GetStart().y);
    auto run = [&order] {
      for (int i = 0; i < 30; ++i) order.Update(0.05f);
    };
    run();
    order.Open();
    run();
    if (order.GetStateValue() != TOrderState::kOpen) continue;  // it opens on its appliance: "?" passes it by
    CEffectHint hint(&game, &order, 900, 700);                  // from the hint button
    hint.Start();
    for (int i = 0; i < 60 && !hint.HasArrived(); ++i) hint.Update(0.05f);
    ASSERT_TRUE(order.selected) << dish->name;
    run();
    TBox ring{1e9f, 1e9f, -1e9f, -1e9f};
    for (const auto& item : order.GetItems())
      if (auto* ingredient = CastByTag<Ingr>(item.get()); ingredient && item->active && !item->done) {
        ingredient->GetAnimator()->Update(0.0f);
        const TBox icon = DrawnBounds(ingredient->GetAnimator()->GetModel("iicon"));
        ring = {std::min(ring.left, icon.left), std::min(ring.top, icon.top), std::max(ring.right, icon.right),
                std::max(ring.bottom, icon.bottom)};
      }
    ASSERT_FALSE(ring.Empty()) << dish->name;
    ++checked;
    const TVec2 flash = hint.GetAnimator().GetHandleVector("flash.pos");
    EXPECT_TRUE(ring.Contains({flash.x, flash.y, flash.x, flash.y}))
        << restaurant << " " << dish->name << ": the marker lands at (" << flash.x << ", " << flash.y
        << "), off the ingredients the card asks for at " << ring.Describe();
    ExpectEnlargedReadInOrder(restaurant + " " + dish->name, order);
  }
  EXPECT_GT(checked, 0);
}

// The money label of a paid order rises from its card while other cards wait above and
// below it in the column: no glyph of it, at any moment it is drawn, covers them.
TEST_P(OrderCardPictures, APaidCardsMoneyStaysOffTheCardsAboveAndBelowIt) {
  auto [game, manager] = Day();
  ASSERT_FALSE(manager.GetTemplates().empty());
  OrderTemplate* dish = manager.GetTemplates().front().get();
  COrder above(&manager, dish, manager.GetStart().x, manager.GetStart().y);
  above.GetAnimator().Update(0.0f);
  const TBox upper = DrawnBounds(above.GetAnimator().GetModel("back"));
  ASSERT_FALSE(upper.Empty());
  // The column stacks the cards by their height (the cell's layout).
  COrder paid(&manager, dish, manager.GetStart().x, manager.GetStart().y + above.GetBackSize().y);
  paid.GetAnimator().Update(0.0f);
  COrder below(&manager, dish, manager.GetStart().x, manager.GetStart().y + 2 * above.GetBackSize().y);
  below.GetAnimator().Update(0.0f);
  const TBox lower = DrawnBounds(below.GetAnimator().GetModel("back"));
  ASSERT_FALSE(lower.Empty());
  const TVec2 from = paid.GetAnimator().GetHandleVector("pos_back.h");
  const std::string money = Localize("money_template");
  // The three forms of a payment's label (price and tip, price and a glint, the price alone),
  // with the widest sums.
  for (const std::string& text : {FormatMoneyText(money, 999) + "+" + FormatMoneyText(money, 99) + "\n@",
                                  " " + FormatMoneyText(money, 999) + "+^\n@", FormatMoneyText(money, 999)}) {
    SCOPED_TRACE(text);
    CMoneyString label(game.GetTexturePool(), text, nullptr, 1.0f, 0.8f, "font_yellow.xml", from.x, from.y);
    int frames = 0, covering = 0;
    std::string first;
    for (; frames < 120 && !label.IsFinished(); ++frames) {
      label.Update(1.0f / 30);
      for (CHandle* model : label.GetAnimator().Models()) {
        const auto* glyph = CastByTag<CSpriteAnimModel>(model);
        if (!glyph || !glyph->GetSprite() || glyph->GetSprite()->GetAlpha() <= 0.0f) continue;
        const TBox drawn = DrawnBounds(model);
        if (!drawn.Empty() && (drawn.Overlaps(upper) || drawn.Overlaps(lower)) && covering++ == 0)
          first = "at " + std::to_string(frames) + "/30 s a glyph drawn at " + drawn.Describe();
      }
    }
    EXPECT_GT(frames, 10);
    EXPECT_EQ(covering, 0) << restaurant << ": the money label covers the card above " << upper.Describe()
                           << " or below " << lower.Describe() << ": " << first;
  }
}

// A paid card leaves its cell and the cards below it slide up into its slot while its
// money label still rises: at no frame the label is visible does a glyph of it lie on
// another card, wherever that card is on its way.
TEST_P(OrderCardPictures, APaidCardsMoneyStaysOffTheCardsThatSlideUpIntoItsSlot) {
  auto [game, manager] = Day();
  COrder* paid = PayTheFirstCard(2);
  ASSERT_NE(paid, nullptr);
  int frames = 0, covering = 0, slid = 0;
  std::string first;
  // Until the label has gone and the next card has taken the slot, whichever is later.
  for (bool labelShown = true; (labelShown || slid == 0) && frames < 300; ++frames) {
    game.Update(kFrame);
    labelShown = false;
    std::vector<TBox> others;
    for (const auto& cell : manager.GetCells())
      if (cell->order && cell->order.get() != paid) {
        cell->order->GetAnimator().Update(0.0f);
        others.push_back(DrawnBounds(cell->order->GetAnimator().GetModel("back")));
      }
    if (manager.GetFirstOrder() != paid) ++slid;
    for (CBaseEffect* effect : game.GetEffects().Live()) {
      auto* label = CastByTag<CMoneyString>(effect);
      if (!label) continue;
      labelShown = true;
      for (CHandle* model : label->GetAnimator().Models()) {
        const auto* glyph = CastByTag<CSpriteAnimModel>(model);
        if (!glyph || !glyph->GetSprite() || glyph->GetSprite()->GetAlpha() <= 0.0f) continue;
        const TBox drawn = DrawnBounds(model);
        for (const TBox& card : others)
          if (!drawn.Empty() && drawn.Overlaps(card) && covering++ == 0)
            first = "at " + std::to_string(frames) + "/30 s after the payment, \"" + label->GetText() +
                    "\" has a glyph drawn at " + drawn.Describe() + " on the card at " + card.Describe();
      }
    }
  }
  EXPECT_GT(slid, 0) << restaurant << ": no card took the paid card's slot";
  EXPECT_EQ(covering, 0) << restaurant << ": " << first;
}

// The money labels of a day that fly from fixed places, the paid top card's and the full
// expert scale's bonus, both flying at once: at no frame a label is visible does a glyph
// of it lie on the cook panel's menu or hint button, or on its money, goal or guests
// counter. (The tips shown where the player clicks fly from the pointer.)
TEST_P(OrderCardPictures, TheDaysMoneyLabelsStayOffThePanelsButtonsAndCounters) {
  auto [game, manager] = Day();
  CGamePanel& panel = game.GetPanel();
  auto buttonBox = [](const auto& button) {
    const TVec2 at = button.GetPos(), size = button.GetSize();
    return TBox{at.x, at.y, at.x + size.x, at.y + size.y};
  };
  std::vector<TDrawn> kept = {{"the menu button", buttonBox(panel.GetMenuButton())},
                              {"the hint button", buttonBox(panel.GetHintButton())}};
  for (const char* counter : {"money", "goal", "people"}) {
    const auto* text = CastByTag<CText>(panel.GetAnimator().GetModel(counter));
    ASSERT_NE(text, nullptr) << counter;
    kept.push_back({std::string("the ") + counter + " counter",
                    text_fit::CentredBox(text->pos.GetValue(), text->Style().boxWidth, text->Style().boxHeight)});
  }
  COrder* paid = PayTheFirstCard(1);
  ASSERT_NE(paid, nullptr);
  panel.GlowScale(5.0f);  // full at once: the bonus flies from the scale
  std::set<std::string> seen;
  int covering = 0;
  std::string first;
  for (int frames = 0; frames < 120; ++frames) {
    game.Update(kFrame);
    for (CBaseEffect* effect : game.GetEffects().Live()) {
      auto* label = CastByTag<CMoneyString>(effect);
      if (!label) continue;
      seen.insert(label->GetText());
      for (CHandle* model : label->GetAnimator().Models()) {
        const auto* glyph = CastByTag<CSpriteAnimModel>(model);
        if (!glyph || !glyph->GetSprite() || glyph->GetSprite()->GetAlpha() <= 0.0f) continue;
        const TBox drawn = DrawnBounds(model);
        for (const TDrawn& part : kept)
          if (!drawn.Empty() && drawn.Overlaps(part.box) && covering++ == 0)
            first = "at " + std::to_string(frames) + "/30 s, \"" + label->GetText() + "\" has a glyph drawn at " +
                    drawn.Describe() + " on " + part.name + " " + part.box.Describe();
      }
    }
  }
  EXPECT_EQ(seen.size(), 2u) << "the paid card's label and the bonus's";
  EXPECT_EQ(covering, 0) << restaurant << ": " << first;
}

INSTANTIATE_TEST_SUITE_P(Restaurants, OrderCardPictures, testing::Values("joe", "western"));

}  // namespace
