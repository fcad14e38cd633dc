/*
 * Turns what the quest's entities and animators hold at the moment of the call into named
 * rectangles in screen coordinates, and words each bad overlap as a sentence. DrawnThings builds
 * the list by walking the entity tree and then adding a tank's extra parts; the three checks each
 * compare that list with one rectangle: the bubble, the skip plate or the frame's opening.
 * Bounding rectangles are compared, not pixels, so a picture's transparent corner counts as the
 * picture. An empty result means either that nothing is wrong or that there was nothing to check.
 */
#include "tests/play/uncle_screen_covers.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "anim/models/sprite_anim_model.h"
#include "anim/models/talk_bubble.h"
#include "engine/assets/batch.h"
#include "game/quest/quest.h"
#include "game/world/container.h"
#include "game/world/drawable_entity.h"
#include "game/world/effects/character_effect.h"
#include "game/world/movers/aquarium_mover.h"
#include "game/world/puzzles/aquarium.h"
#include "game/world/puzzles/wire_map.h"
#include "game/world/rotable_entity.h"
#include "game/world/view.h"
#include "game/world/view_back.h"

namespace quest_bot {

namespace {

// What a view shows that a player reads to find the next step, whatever the stage: the
// machine's lamps and gauges, the fuse room's board with its bulb, socket and parts box, the
// room's window with its dirt (cleaned at any time) and the picture whose year opens the
// safe.
const std::map<std::string, std::set<std::string>>& Clues() {
  // Keyed by view name; the ids stand without the quotes that CollectDrawn puts round them.
  static const std::map<std::string, std::set<std::string>> kClues{
      {"mechanizm",
       {"light1", "light2", "light3", "light4", "light5", "light6", "light7", "light8", "skan1", "skan2", "skan3",
        "skan4", "skan5"}},
      {"wires", {"panel", "bulb", "socket", "box"}},
      {"room", {"window", "window_dirt", "painting"}},
  };
  return kClues;
}

// Rectangles that merely touch do not overlap: one ending at right 100 and one starting at left
// 100 fail the strict comparison.
bool Overlap(const TRect& a, const TRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::string Describe(const TRect& r) {
  return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ")-(" + std::to_string(r.right) + ", " +
         std::to_string(r.bottom) + ")";
}

// The casts cut toward zero: centre 100 and width 25 give 87 to 112, while centre 0 gives -12 to
// 12, a pixel narrower.
TRect Centred(const TVec2& centre, float width, float height) {
  return TRect(static_cast<int32_t>(centre.x - width / 2), static_cast<int32_t>(centre.y - height / 2),
               static_cast<int32_t>(centre.x + width / 2), static_cast<int32_t>(centre.y + height / 2));
}

// Where a drawn entity's picture lies on the screen (a turnable part as the square round its
// middle, which holds it at every angle); false when nothing of it is drawn.
bool DrawnRect(const CView& view, const CDrawableEntity& entity, TRect* at) {
  // On false, at is left untouched, so callers read it only after true.
  const TBatchImage* model = entity.GetModel();
  if (!model || !entity.IsDrawn()) return false;
  TRect local(model->x, model->y, model->x + model->width, model->y + model->height);
  if (auto* turnable = CastByTag<CRotableEntity>(&entity)) {
    // Drawn about its own point, which a drag moves; its picture record keeps its place.
    const int32_t half = std::max(model->width, model->height) / 2;
    const TPoint centre = turnable->GetEntityPartPos();
    local = TRect(centre.x - half, centre.y - half, centre.x + half, centre.y + half);
  }
  // The model's coordinates are the view's own; both corners go through the view to be comparable
  // with the bubble and the plate.
  const TPoint from = view.ToScreenPoint(TPoint(local.left, local.top));
  const TPoint to = view.ToScreenPoint(TPoint(local.right, local.bottom));
  *at = TRect(from.x, from.y, to.x, to.y);
  return true;
}

// Lists a container before its contents and passes the same view down, so children's places are
// read in that view's coordinates too.
void CollectDrawn(const CView& view, const std::vector<CBaseEntity*>& list, std::vector<TShown>* shown) {
  for (CBaseEntity* base : list) {
    if (auto* grid = dynamic_cast<CWireMap*>(base)) {
      const float size = static_cast<float>(CWireMap::kGridCells);
      const TPoint from =
          view.ToScreenPoint(TPoint(static_cast<int32_t>(grid->OriginX()), static_cast<int32_t>(grid->OriginY())));
      // Only the origin went through the view; the grid's size is added as it is. The name carries
      // no quotes, and BubbleCovers looks for exactly this wording.
      shown->push_back({"the wire grid", TRect(from.x, from.y, from.x + static_cast<int32_t>(grid->CellWidth() * size),
                                               from.y + static_cast<int32_t>(grid->CellHeight() * size))});
      continue;
    }
    auto* picture = dynamic_cast<CDrawableEntity*>(base);
    if (!picture) continue;
    TRect at;
    // The quotes are part of the name: DrawnThings matches them and BubbleCovers strips them.
    if (DrawnRect(view, *picture, &at)) shown->push_back({"'" + picture->GetId() + "'", at});
    // Stands outside the drawn test, so a container with no picture of its own still has its
    // contents looked at, each by its own state.
    if (auto* container = CastByTag<CContainer>(picture)) CollectDrawn(view, container->Children(), shown);
  }
}

// A tank draws more than its entities: the magnet once hung (its entity only then), the
// reel its thread runs from, and the food box pouring over the water.
void CollectTank(CAquarium& tank, std::vector<TShown>* shown) {
  if (tank.IsInited() && tank.IsActive()) {
    if (CEntity* reel = tank.GetThread()) {
      TRect at;
      if (DrawnRect(tank, *reel, &at)) shown->push_back({"the magnet's reel", at});
    }
    if (CAnimator* thread = tank.GetThreadAnimator()) {
      // The two ends may lie in either order, hence the min and max. The two pixels each side give
      // a thread hanging straight down some width: at x 200 it spans 198 to 202.
      const TVec2 top = thread->GetHandleVector("thread.p1"), end = thread->GetHandleVector("thread.p2");
      const TPoint from = tank.ToScreenPoint(
          TPoint(static_cast<int32_t>(std::min(top.x, end.x)) - 2, static_cast<int32_t>(std::min(top.y, end.y))));
      const TPoint to = tank.ToScreenPoint(
          TPoint(static_cast<int32_t>(std::max(top.x, end.x)) + 2, static_cast<int32_t>(std::max(top.y, end.y))));
      shown->push_back({"the magnet's thread", TRect(from.x, from.y, to.x, to.y)});
    }
  }
  // The current box may belong to another tank, so it counts only when its aquarium is this one.
  CAquariumMover* box = CAquariumMover::Current();
  if (!box || box->GetAquarium() != &tank) return;
  CAnimator& look = box->GetAnimator();
  auto* sprite = CastByTag<CSpriteAnimModel>(look.GetModel("entity"));
  // A fully transparent box hides nothing and is hidden by nothing, so it is not listed.
  if (!sprite || look.GetHandleFloat("entity.trans") <= 0.0f) return;
  // Tipped over to pour, the box reaches as far as its half diagonal from its middle.
  float width = static_cast<float>(sprite->GetWidth()), height = static_cast<float>(sprite->GetHeight());
  // A box of 60 by 80 becomes a square of side 100, its diagonal. Both sides are read before
  // either is overwritten.
  if (look.GetHandleFloat("entity.angle") != 0.0f) width = height = std::hypot(width, height);
  // The box's position is used as a screen point directly, unlike the thread's ends, which go
  // through the tank.
  shown->push_back({"the food box", Centred(look.GetHandleVector("entity.pos"), width, height)});
}

// An open close-up takes precedence over the base room behind it.
CView* ShownView(CQuest& quest) { return quest.GetChildView() ? quest.GetChildView() : quest.GetCurrentView(); }

}  // namespace

std::vector<TShown> DrawnThings(CView& view) {
  std::vector<TShown> shown;
  CollectDrawn(view, view.Entities(), &shown);
  if (CAquarium* tank = CAquarium::Of(&view)) {
    // The magnet's entity is drawn only once it hangs on its thread.
    if (!tank->IsInited())
      shown.erase(
          std::remove_if(shown.begin(), shown.end(), [](const TShown& thing) { return thing.name == "'aqua_magnet'"; }),
          shown.end());
    // Runs after the removal above and outside its condition, since the food box can be shown
    // before the magnet hangs.
    CollectTank(*tank, &shown);
  }
  return shown;
}

// The ids in needed are plain, without quotes; the clues of the view shown are added to a copy of
// them.
std::vector<std::string> BubbleCovers(CQuest& quest, const std::set<std::string>& needed) {
  std::vector<std::string> faults;
  CCharacterEffect* uncle = CCharacterEffect::GetCurrent();
  CView* view = ShownView(quest);
  if (!uncle || uncle->IsSilent() || !view) return faults;
  auto* bubble = CastByTag<CTalkBubble>(uncle->Animator().GetModel("bubble"));
  if (!bubble) return faults;
  const TVec2 outer = bubble->GetPoint();
  const TRect covered = Centred(bubble->pos.GetValue(), outer.x, outer.y);
  std::set<std::string> wanted = needed;
  if (auto clues = Clues().find(view->GetName()); clues != Clues().end())
    wanted.insert(clues->second.begin(), clues->second.end());
  for (const TShown& thing : DrawnThings(*view)) {
    const bool grid = thing.name == "the wire grid";
    // Cuts the first and last character: 'bulb' with its quotes becomes bulb. A tank's extra parts
    // lose letters instead ("the food box" gives "he food bo"), so they match no ordinary id and
    // are passed over here.
    if (!grid && !wanted.count(thing.name.substr(1, thing.name.size() - 2))) continue;
    if (Overlap(thing.rect, covered))
      faults.push_back("in '" + view->GetName() + "' " + thing.name + " at " + Describe(thing.rect) +
                       " lies under the uncle's bubble " + Describe(covered));
  }
  return faults;
}

// Unlike the bubble's check, this one has no list of wanted ids: whatever the close-up draws
// counts.
std::vector<std::string> SkipPlateCovers(CQuest& quest) {
  std::vector<std::string> faults;
  CView* closeUp = quest.GetChildView();
  CViewBack* frame = quest.GetViewBack();
  if (!closeUp || !frame || !frame->IsAttached() || !frame->IsSkipEnabled()) return faults;
  CAnimator& look = frame->GetFrameAnimator();
  auto* tab = CastByTag<CSpriteAnimModel>(look.GetModel("skip_ramka"));
  if (!tab) return faults;
  // The plate's rectangle comes from its sprite's size round the animated position, so it follows
  // the tab as it moves.
  const TRect plate = Centred(look.GetHandleVector("skip_ramka.pos"), static_cast<float>(tab->GetWidth()),
                              static_cast<float>(tab->GetHeight()));
  for (const TShown& thing : DrawnThings(*closeUp)) {
    if (Overlap(thing.rect, plate))
      faults.push_back("in '" + closeUp->GetName() + "' " + thing.name + " at " + Describe(thing.rect) +
                       " is drawn under the skip plate " + Describe(plate));
  }
  return faults;
}

// Applies to a close-up with or without a skip button, as long as its frame is attached.
std::vector<std::string> OutsideTheFrame(CQuest& quest) {
  std::vector<std::string> faults;
  CView* closeUp = quest.GetChildView();
  CViewBack* frame = quest.GetViewBack();
  if (!closeUp || !frame || !frame->IsAttached()) return faults;
  const TRect& opening = closeUp->GetAbsRect();
  for (const TShown& thing : DrawnThings(*closeUp)) {
    const TRect& at = thing.rect;
    // Reaching the edge exactly is allowed: with the opening's right at 700, a thing ending at 700
    // passes and one ending at 701 is reported.
    if (at.left < opening.left || at.top < opening.top || at.right > opening.right || at.bottom > opening.bottom)
      faults.push_back("in '" + closeUp->GetName() + "' " + thing.name + " at " + Describe(at) +
                       " is drawn beyond the frame's opening " + Describe(opening));
  }
  return faults;
}

}  // namespace quest_bot
