#include "tests/play/uncle_quest_bot.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <regex>
#include <sstream>

#include "anim/models/sprite_anim_model.h"
#include "anim/models/text_model.h"
#include "anim/particles/particle_models.h"
#include "engine/app/application.h"
#include "engine/assets/batch.h"
#include "engine/strings/flag_text.h"
#include "game/quest/panel/entity_task.h"
#include "game/quest/panel/hint_button2.h"
#include "game/quest/panel/quest_panel.h"
#include "game/quest/panel/static_panel.h"
#include "game/quest/quest.h"
#include "game/screens/dialogs/complete_window.h"
#include "game/screens/dialogs/pause_menus.h"
#include "game/screens/dialogs/popup.h"
#include "game/screens/map/game_map.h"
#include "game/world/arrow.h"
#include "game/world/container.h"
#include "game/world/effects/character_effect.h"
#include "game/world/effects/quest_hint_effect.h"
#include "game/world/effects/view_arrow.h"
#include "game/world/entity.h"
#include "game/world/hint_button3.h"
#include "game/world/puzzles/aquarium.h"
#include "game/world/puzzles/fish.h"
#include "game/world/rotable_entity.h"
#include "game/world/view.h"
#include "game/world/view_back.h"
#include "platform/window/main_window.h"
#include "tests/play/day_player_bot.h"
#include "tests/play/uncle_screen_covers.h"
#include "tests/support/game/live_dialogs.h"
#include "tests/support/test_support.h"
#include "ui/window_fader.h"
#include "ui/window_manager.h"

namespace quest_bot {

namespace {

using live_dialogs::LiveDialog;

constexpr int kPanelTop = 646;          // the quest panel's strip starts here
const TPoint kHouseOnTheMap(715, 400);  // the uncle's house on the city map
constexpr int kSettleFrames = 12;       // a player's look before the next click
constexpr int kHintBound = 8;           // a player gives up asking after a few
constexpr int kCursorSize = 32;         // the way cursors' pictures, drawn from the pointer down and right
constexpr int kSignReach = 80;          // a way's sign stands at most this far from its area
constexpr int kSignAim = 4;             // the hint's arrow over a sign: their centres this near
constexpr char kTank[] = "lock_vid";    // the fish tank's close-up
constexpr char kTwinkleAnimator[] = "effects/entity_star.xml!star";
constexpr int kSway = 8;                // how far the tree's sway carries what hangs on it
constexpr int kCrossRadius = 11;        // the frame's close cross, a red disc

std::string Describe(const TPoint& p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }
std::string Describe(const TRect& r) {
  return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ")-(" + std::to_string(r.right) + ", " +
         std::to_string(r.bottom) + ")";
}

// The right button goes down over the point: the held item goes back.
void RightClick(const TPoint& logical) {
  const TPoint at = day_bot::ToWindow(logical);
  PostWindowMessage(WM_RBUTTONDOWN, MK_RBUTTON, MakeLParam(static_cast<uint32_t>(at.x), static_cast<uint32_t>(at.y)));
  day_bot::Frame();
  PostWindowMessage(WM_RBUTTONUP, 0, MakeLParam(static_cast<uint32_t>(at.x), static_cast<uint32_t>(at.y)));
  day_bot::Frame();
}

// The pointer goes over the point, with no button down.
void MoveOver(const TPoint& logical) {
  const TPoint at = day_bot::ToWindow(logical);
  PostWindowMessage(WM_MOUSEMOVE, 0, MakeLParam(static_cast<uint32_t>(at.x), static_cast<uint32_t>(at.y)));
  day_bot::Frame();
}

// The middle of the panel's hint button, on the screen.
TPoint HintButtonCentre(const CHintButton2& hint, const TRect& panel) {
  const TVec2 middle = hint.GetPos() + hint.GetSize() * 0.5f;
  return TPoint(panel.left + static_cast<int>(middle.x), panel.top + static_cast<int>(middle.y));
}

CQuest* TopQuest() { return CastByTag<CQuest>(GetTopWindow()); }
bool Switching() { return GetSwitchingFlag(); }

std::string StageName(int stage) {
  switch (stage) {
    case 1: return "1 (the mug on the tray)";
    case 2: return "2 (the sprig from the apple and the leaf)";
    case 3: return "3 (the book in the cupboard)";
    case 4: return "4 (the crank on the machine)";
    case 5: return "5 (the machine started)";
    default: return std::to_string(stage);
  }
}

CEntity* Find(CQuest& quest, const std::string& id) { return CastByTag<CEntity>(quest.FindEntity(id)); }

bool Said(const std::string& textId) {
  CCharacterEffect* character = CCharacterEffect::GetCurrent();
  const CText* text = character ? character->Bubble().GetText() : nullptr;
  return character && !character->IsSilent() && text && text->GetText() == Localize(textId);
}

// The entities a click at the view's local point reaches first: the view's list from the
// top, a container's children before the container.
bool AnswersFirst(const CView& view, const CEntity& entity, const TPoint& local) {
  const auto& entities = view.Entities();
  for (auto it = entities.rbegin(); it != entities.rend(); ++it) {
    auto* drawable = CastByTag<CDrawableEntity>(*it);
    // A picture that is no entity (the tank's water, a particle) lets a click through to
    // what lies under it, as the view does.
    if (!drawable || !drawable->IsDrawn() || !CastByTag<CEntity>(drawable)) continue;
    if (auto* container = CastByTag<CContainer>(drawable)) {
      const auto& children = container->Children();
      for (auto child = children.rbegin(); child != children.rend(); ++child) {
        auto* inner = CastByTag<CDrawableEntity>(*child);
        if (inner && inner->IsDrawn() && inner->HitTest(local)) return inner == &entity;
      }
    }
    if (drawable->HitTest(local)) return drawable == &entity;
  }
  return false;
}

// A point of the first task card's item, on the screen.
bool CardPoint(CQuest& quest, const std::string& item, TPoint* at) {
  auto* panel = CastByTag<CQuestPanel>(quest.GetPanel());
  CStaticPanel* list = panel ? panel->GetTaskList() : nullptr;
  if (!list) return false;
  for (const auto& task : list->Tasks()) {
    auto* card = CastByTag<CEntityTask>(task.get());
    if (!card || card->GetItemSize(item).x <= 0.0f) continue;
    const TVec2 pos = card->GetItemPos(item), size = card->GetItemSize(item);
    *at = panel->LocalToAbsolute(
        TPoint(static_cast<int32_t>(pos.x + size.x * 0.5f), static_cast<int32_t>(pos.y + size.y * 0.5f)));
    return true;
  }
  return false;
}

// The room a close-up opens from.
std::string BaseView(const std::string& view) {
  if (view == kTank) return "room";
  if (view == "mechanizm" || view == "create_chair") return "hall";
  return view;
}

// A close-up whose frame closes on a click beside it: its cross is drawn on the frame
// (the chair's, a pastime left by Skip or by mending it, shows none).
// Whether the thing the stage's next action uses lies in this view (a close-up's next step
// may lie elsewhere: the hint then marks the way out).
bool NextStepIn(CQuest& quest, CView& view) {
  for (const std::string& id : UncleQuestBot::NextAction(quest).uses) {
    CEntity* used = Find(quest, id);
    if (used && used->GetView() == &view && used->GetLocation() == kEntityInView) return true;
  }
  return false;
}

// The chair is a pastime: once its close-up is open, its parts are what it asks for.
bool PastimesOwnPart(const std::string& view, const std::string& id) {
  return view == "create_chair" && (id == "seat" || id == "backrest");
}

std::string Listed(const std::set<std::string>& ids) {
  std::string text;
  for (const std::string& id : ids) text += (text.empty() ? "" : ", ") + id;
  return text;
}

// The entities of the view a hint marker stands on: an exit on the middle of its first
// area, anything else on its drawn part. Several may stand on one point (an unseen outline
// under a thing, the crank's hub under its shadow, a chair part's place marker): each is
// listed, from the top, a container's children before the container.
void MarkedEntities(const std::vector<CBaseEntity*>& entities, const CView& view, const TPoint& marked,
                    std::vector<CEntity*>* found) {
  for (auto it = entities.rbegin(); it != entities.rend(); ++it) {
    auto* entity = CastByTag<CEntity>(*it);
    if (!entity) continue;
    if (auto* container = CastByTag<CContainer>(entity)) MarkedEntities(container->Children(), view, marked, found);
    TPoint at = entity->GetEntityPartPos();
    if (auto* arrow = CastByTag<CArrow>(entity); arrow && !arrow->Areas().empty()) {
      const TRect& area = arrow->Areas().front();
      at = TPoint((area.left + area.right) / 2, (area.top + area.bottom) / 2);
    }
    // Near, not on: the apple and the leaf sway with the tree after the marker is set.
    const TPoint shown = view.ToScreenPoint(at);
    if (std::abs(shown.x - marked.x) <= kSway && std::abs(shown.y - marked.y) <= kSway) found->push_back(entity);
  }
}

// The rectangles a hint's mark draws its sparks in over its whole life: a mark of its own
// put on the same point, stepped a tenth of a second at a time.
std::vector<TRect> SparksOfAMarkOn(TTexturePool* pool, const TPoint& at) {
  CQuestHintEffect mark(pool, at.x, at.y);
  std::vector<TRect> sparks;
  for (int step = 0; step < 100 && !mark.IsFinished(); ++step) {
    mark.Update(0.1f);
    for (CHandle* model : mark.GetAnimator().Models()) {
      auto* system = CastByTag<CParticleSystem>(model);
      if (!system) continue;
      const TVertex* v = system->Vertices();
      for (int quad = 0; quad + 6 <= system->GetVertexCount(); quad += 6) {
        const auto [left, right] = std::minmax({v[quad].x, v[quad + 1].x, v[quad + 2].x, v[quad + 5].x});
        const auto [top, bottom] = std::minmax({v[quad].y, v[quad + 1].y, v[quad + 2].y, v[quad + 5].y});
        sparks.emplace_back(static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right),
                            static_cast<int32_t>(bottom));
      }
    }
  }
  return sparks;
}

// A clickable thing beside a hint's mark: its name and the part of it no spark may touch,
// on the screen.
struct TNeighbour {
  std::string name;
  TRect spot;
};

// The middle of a thing in a room, where a player looks for it: a third of its size round
// its centre.
TRect MiddleOf(const TPoint& centre, int32_t width, int32_t height) {
  const int32_t halfW = std::max(3, width / 6), halfH = std::max(3, height / 6);
  return TRect(centre.x - halfW, centre.y - halfH, centre.x + halfW, centre.y + halfH);
}

// The things of the view that answer a click (a pick or a script of their own) and are
// drawn, a container's contents too, other than those the mark stands on or lies inside.
void SceneNeighbours(const std::vector<CBaseEntity*>& entities, const CView& view, const TPoint& marked,
                     const std::vector<CEntity*>& targets, std::vector<TNeighbour>* found) {
  for (CBaseEntity* base : entities) {
    auto* entity = CastByTag<CEntity>(base);
    if (!entity || !entity->IsDrawn()) continue;
    if (auto* container = CastByTag<CContainer>(entity))
      SceneNeighbours(container->Children(), view, marked, targets, found);
    const TBatchImage* picture = entity->GetModel();
    const bool answers = entity->GetValue("pick") != "false" || !entity->GetScriptText().empty();
    if (!picture || !picture->textured || !answers || CastByTag<CArrow>(entity) ||
        std::find(targets.begin(), targets.end(), entity) != targets.end())
      continue;
    const TPoint centre = view.ToScreenPoint(entity->ModelCentre());
    const TRect box(centre.x - picture->width / 2, centre.y - picture->height / 2, centre.x + picture->width / 2,
                    centre.y + picture->height / 2);
    if (box.left <= marked.x && marked.x < box.right && box.top <= marked.y && marked.y < box.bottom) continue;
    found->push_back({entity->GetId(), MiddleOf(centre, picture->width, picture->height)});
  }
}

// The pictures of the panel's cards still waiting for their items, on the screen.
std::vector<TShown> CardPictures(CQuest& quest) {
  std::vector<TShown> cards;
  auto* panel = CastByTag<CQuestPanel>(quest.GetPanel());
  CStaticPanel* list = panel ? panel->GetTaskList() : nullptr;
  if (!list) return cards;
  for (const auto& task : list->Tasks()) {
    auto* card = CastByTag<CEntityTask>(task.get());
    if (!card) continue;
    for (const auto& item : card->Items()) {
      if (item->usedUp) continue;
      const TVec2 pos = card->GetItemPos(item->id), size = card->GetItemSize(item->id);
      if (size.x <= 0.0f) continue;
      const TPoint from = panel->LocalToAbsolute(TPoint(static_cast<int32_t>(pos.x), static_cast<int32_t>(pos.y)));
      cards.push_back({"the card of " + item->id, TRect(from.x, from.y, from.x + static_cast<int32_t>(size.x),
                                                        from.y + static_cast<int32_t>(size.y))});
    }
  }
  return cards;
}

bool Holds(const TRect& r, const TPoint& p) { return r.left <= p.x && p.x < r.right && r.top <= p.y && p.y < r.bottom; }

// The panel's other cards beside a mark on one of them: their whole pictures, which sit
// side by side in a row, so that sparks on a neighbour's rim read as marking it too.
void CardNeighbours(CQuest& quest, const TPoint& marked, std::vector<TNeighbour>* found) {
  for (const TShown& card : CardPictures(quest))
    if (!Holds(card.rect, marked)) found->push_back({card.name, card.rect});
}

// The close-up's way out a player sees: the frame's close cross.
bool RingOnTheCross(CQuest& quest, const TPoint& ring, std::string* seen) {
  CViewBack* frame = quest.GetViewBack();
  if (!frame) return false;
  const TPoint cross = UncleQuestBot::CrossCentre(*frame);
  const int dx = ring.x - cross.x, dy = ring.y - cross.y;
  if (dx * dx + dy * dy <= kCrossRadius * kCrossRadius) return true;
  *seen = "the frame's cross at (" + std::to_string(cross.x) + ", " + std::to_string(cross.y) + ") lies " +
          std::to_string(static_cast<int>(std::lround(std::hypot(dx, dy)))) + " px from it";
  return false;
}

// Whether a hint's ring, centred at the screen point, lies on what it marks as the player
// sees it: a drawn thing on its picture; an exit on its sign; a close-up's way out on the
// frame's cross; an unseen outline (a thing painted in the room's picture, the tank's
// water under its fish) on a picture drawn under it. Several things may stand on the
// point: one of them suffices. Otherwise says what lies there.
bool RingOnWhatItMarks(CQuest& quest, CView& view, const std::vector<CEntity*>& marked, const TPoint& ring,
                       std::string* seen) {
  const std::vector<TShown> drawn = DrawnThings(view);
  const auto drawnAtRing = [&](const std::string& name) {
    return std::any_of(drawn.begin(), drawn.end(), [&](const TShown& thing) {
      return Holds(thing.rect, ring) && (name.empty() || thing.name == name);
    });
  };
  for (CEntity* entity : marked) {
    if (entity->GetValue("way_out") == "true") {
      if (RingOnTheCross(quest, ring, seen)) return true;
      continue;
    }
    if (CastByTag<CArrow>(entity)) {
      for (CBaseEntity* base : view.Entities()) {
        auto* sign = CastByTag<CEntity>(base);
        if (sign && sign->GetValue("way") == entity->GetId() && drawnAtRing("'" + sign->GetId() + "'")) return true;
      }
      continue;
    }
    const bool unseen = !entity->IsDrawn() || !entity->GetModel() || !entity->GetModel()->textured;
    if (drawnAtRing(unseen ? std::string() : "'" + entity->GetId() + "'")) return true;
  }
  if (seen->empty()) {
    *seen = "nothing drawn";
    for (const TShown& thing : drawn)
      if (Holds(thing.rect, ring)) *seen = thing.name;
  }
  return false;
}

// What a player sees of the scene and what the quest keeps of it: for every entity of
// every view its values, picture, visibility and place, and the views' own values. The
// hint's markers are effects, so they stand outside it.
using TSceneState = std::map<std::string, std::string>;

void AddEntityStates(const std::vector<CBaseEntity*>& entities, const std::string& where, TSceneState* state) {
  for (CBaseEntity* base : entities) {
    auto* entity = CastByTag<CEntity>(base);
    if (!entity) continue;
    std::string text = "picture " + entity->GetModelName() + (entity->IsDrawn() ? ", drawn" : ", hidden") + ", at " +
                       std::to_string(entity->GetLocation()) + " in '" +
                       (entity->GetView() ? entity->GetView()->GetName() : std::string()) + "'";
    // A twinkling thing (the teapot) starts its twinkle by itself at random, and a fish
    // turns about as it swims: what they play is their own life.
    const bool ownLife = entity->GetValue("animator") == kTwinkleAnimator || dynamic_cast<CFish*>(entity);
    if (const CAnimator* animator = entity->GetAnimator(); animator && !ownLife)
      text += ", playing " + animator->GetCurrentAnimationName();
    for (const auto& [name, value] : entity->Values())
      if (!ownLife || (name != "animation" && name != "flip")) text += ", " + name + "=" + value;
    (*state)[where + "/" + entity->GetId()] = text;
    if (auto* container = CastByTag<CContainer>(entity)) AddEntityStates(container->Children(), where, state);
  }
}

TSceneState SceneState(CQuest& quest) {
  TSceneState state;
  for (CView* view : quest.Views()) {
    AddEntityStates(view->Entities(), view->GetName(), &state);
    for (const auto& [name, value] : view->Flags()) state["view " + view->GetName() + "/" + name] = value;
  }
  if (CEntity* hand = quest.GetHand()) AddEntityStates({hand}, "hand", &state);
  state["stage"] = std::to_string(quest.GetTaskNumber());
  return state;
}

// What changed between two looks at the scene, in words.
std::string SceneChanges(const TSceneState& before, const TSceneState& after) {
  std::string text;
  for (const auto& [key, was] : before) {
    auto now = after.find(key);
    if (now == after.end()) {
      text += "; '" + key + "' went away";
    } else if (now->second != was) {
      text += "; '" + key + "' was {" + was + "}, is {" + now->second + "}";
    }
  }
  for (const auto& [key, now] : after)
    if (!before.count(key)) text += "; '" + key + "' came {" + now + "}";
  return text;
}

// Where the hint's arrow stands for each way's direction.
const char* EdgeOf(const TVec2& at) {
  static const struct {
    const char* type;
    float x, y;
  } kEdges[] = {{"arrow_left", 75, 310}, {"arrow_right", 950, 310}, {"arrow_top", 512, 75}, {"arrow_down", 512, 550}};
  for (const auto& edge : kEdges)
    if (std::abs(at.x - edge.x) < 1.0f && std::abs(at.y - edge.y) < 1.0f) return edge.type;
  return "nowhere";
}

// True when the hint's arrow, standing at the screen point, lies over the way's drawn
// sign: the arrow and the sign are the same picture, so a player reads the hint as
// pointing at the sign only when the two centres meet. A point elsewhere on the way's
// area showed as an arrow beside the sign, pointing at the wall.
bool LiesOnTheWaysSign(const CView& view, CEntity& way, const TPoint& screen) {
  for (CBaseEntity* base : view.Entities()) {
    auto* sign = CastByTag<CEntity>(base);
    if (!sign || sign->GetValue("way") != way.GetId() || !sign->IsDrawn() || !sign->GetAnimator()) continue;
    const TVec2 drawn = sign->GetAnimator()->GetHandleVector("arrow.pos");
    const TPoint centre = view.ToScreenPoint(TPoint(static_cast<int>(drawn.x), static_cast<int>(drawn.y)));
    if (std::abs(centre.x - screen.x) <= kSignAim && std::abs(centre.y - screen.y) <= kSignAim) return true;
  }
  return false;
}

}  // namespace

// ---- reading the quest ------------------------------------------------------------

std::string UncleQuestBot::DescribeQuest(CQuest& quest) {
  std::ostringstream text;
  text << "stage " << StageName(quest.GetTaskNumber());
  text << ", view " << (quest.GetCurrentView() ? quest.GetCurrentView()->GetName() : "none");
  if (quest.GetChildView()) text << ", close-up " << quest.GetChildView()->GetName();
  text << ", hand " << (quest.GetHand() ? quest.GetHand()->GetId() : "empty");
  for (const char* id : {"cup", "book", "fish_meal", "magnetthread", "key_gold", "ruchka"}) {
    if (CEntity* item = Find(quest, id)) text << ", " << id << " at " << item->GetLocation();
  }
  if (auto* tank = dynamic_cast<CAquarium*>(quest.GetView(kTank)))
    text << ", tank " << (tank->IsInited() ? "with its magnet" : "without a magnet") << (tank->IsFed() ? ", fed" : "");
  text << ", safe " << quest.GetValue("screen", "unlocked") << "/" << quest.GetValue("screen", "opened");
  text << ", top " << (GetTopWindow() ? GetTopWindow()->GetName() : "none");
  return text.str();
}

bool UncleQuestBot::PointOn(CEntity& entity, TPoint* at) {
  CView* view = entity.GetView();
  const TBatchImage* model = entity.GetModel();
  if (!view || !model || !entity.IsDrawn()) return false;
  const TRect& shown = view->GetAbsRect();
  // From the middle outwards, so a wide object is hit on its body rather than its rim.
  const int cx = model->x + model->width / 2, cy = model->y + model->height / 2;
  for (int ring = 0; ring <= std::max(model->width, model->height) / 2; ring += 3) {
    for (int dy = -ring; dy <= ring; dy += 3)
      for (int dx = -ring; dx <= ring; dx += 3) {
        if (std::max(std::abs(dx), std::abs(dy)) != ring) continue;
        const TPoint local(cx + dx, cy + dy);
        const TPoint screen = view->ToScreenPoint(local);
        if (screen.y >= kPanelTop || screen.x < shown.left || screen.x >= shown.right || screen.y < shown.top ||
            screen.y >= shown.bottom)
          continue;
        if (!AnswersFirst(*view, entity, local)) continue;
        *at = screen;
        return true;
      }
  }
  return false;
}

TPoint UncleQuestBot::CrossCentre(CViewBack& frame) {
  // On the opening's top-right corner: the 800 x 600 view is centred on "pos.h".
  const TVec2 centre = frame.GetFrameAnimator().GetHandleVector("pos.h");
  return TPoint(static_cast<int>(centre.x) + 400, static_cast<int>(centre.y) - 300);
}

std::vector<TPoint> UncleQuestBot::EdgePointsOn(CEntity& entity) {
  CView* view = entity.GetView();
  const TBatchImage* model = entity.GetModel();
  if (!view || !model || !entity.IsDrawn()) return {};
  const TRect& shown = view->GetAbsRect();
  std::vector<TPoint> edges;  // top, bottom, left, right
  for (int y = model->y; y < model->y + model->height; y += 4)
    for (int x = model->x; x < model->x + model->width; x += 4) {
      const TPoint screen = view->ToScreenPoint(TPoint(x, y));
      if (screen.y >= kPanelTop || screen.x < shown.left || screen.x >= shown.right || screen.y < shown.top ||
          screen.y >= shown.bottom || !AnswersFirst(*view, entity, TPoint(x, y)))
        continue;
      if (edges.empty()) edges.assign(4, screen);
      if (screen.y < edges[0].y) edges[0] = screen;
      if (screen.y > edges[1].y) edges[1] = screen;
      if (screen.x < edges[2].x) edges[2] = screen;
      if (screen.x > edges[3].x) edges[3] = screen;
    }
  return edges;
}

TNextAction UncleQuestBot::NextAction(CQuest& quest) {
  const auto flag = [&](const char* id, const char* name) { return FlagFromText(quest.GetValue(id, name), false); };
  // Lying in its room (or the tank, or a cupboard), not in the hand nor on its card.
  const auto lies = [&](const char* id) {
    CEntity* item = Find(quest, id);
    return item && item != quest.GetHand() && item->GetLocation() == kEntityInView;
  };
  const TNextAction machine{"hall", {"machine", "start_btn"}};
  switch (quest.GetTaskNumber()) {
    case 1: return {"room", {"cup", "tray"}};
    case 2: return {"room", {"apple", "leaf"}};
    case 3: return {"hall", {"cupboard", "cupboard_shelf", "book"}};
    case 4: break;
    default: return machine;
  }
  if (flag("crank_mount", "fitted")) return machine;
  if (flag("screen", "opened"))
    return lies("ruchka") ? TNextAction{"safe", {"ruchka"}} : TNextAction{"hall", {"machine", "crank_hub", "ruchka"}};
  if (flag("screen", "unlocked")) {
    // The year on the room's picture, where the hint points, then typed one digit after
    // another; a wrong start is cleared first.
    std::string typed = quest.GetValue("screen", "code");
    if (typed == " ") typed.clear();
    const std::string code = "1907";
    if (typed.size() < code.size() && code.compare(0, typed.size(), typed) == 0)
      return {"room", {"painting_year", std::string("d") + code[typed.size()]}};
    return {"room", {"painting_year", "dc"}};
  }
  if (!lies("key_gold")) return {"safe", {"safe_lock", "key_gold"}};
  if (lies("fish_meal") || lies("magnetthread")) return {"hall", {"fish_meal", "magnetthread"}};
  return {"room", {"tank", "tank_drop", "key_gold", "fish_meal", "magnetthread"}};
}

void UncleQuestBot::CheckHint(CQuest& quest, const std::set<const CBaseEffect*>& earlierMarks) {
  CView* searched = quest.GetChildView() ? quest.GetChildView() : quest.GetCurrentView();
  if (!searched) return;
  const TNextAction next = NextAction(quest);
  const std::string stage = "stage " + StageName(quest.GetTaskNumber()) + " in '" + searched->GetName() + "'";
  for (CBaseEffect* effect : quest.Effects().Live()) {
    auto* marker = CastByTag<CQuestHintEffect>(effect);
    if (!marker || earlierMarks.count(effect)) continue;
    if (marker->GetPoint().y >= kPanelTop) {  // the card of the item to use
      const std::vector<TShown> cards = CardPictures(quest);
      if (std::none_of(cards.begin(), cards.end(),
                       [&](const TShown& card) { return Holds(card.rect, marker->GetPoint()); }))
        result_.faults.push_back(stage + ": the hint's ring at " + Describe(marker->GetPoint()) + " lies on no card");
      continue;
    }
    std::vector<CEntity*> marked;
    MarkedEntities(searched->Entities(), *searched, marker->GetPoint(), &marked);
    std::set<std::string> ids;
    bool used = false;
    for (CEntity* entity : marked) {
      ids.insert(entity->GetId());
      used = used || next.uses.count(entity->GetId()) || PastimesOwnPart(searched->GetName(), entity->GetId()) ||
             (entity->GetValue("way_out") == "true" && !NextStepIn(quest, *searched));
    }
    if (!used)
      result_.faults.push_back(stage + ": the hint marked '" + (ids.empty() ? "nothing" : Listed(ids)) +
                               "', which the next step (" + Listed(next.uses) + " in '" + next.view +
                               "') does not use");
    std::string seen;
    if (!marked.empty() && !RingOnWhatItMarks(quest, *searched, marked, marker->GetPoint(), &seen))
      result_.faults.push_back(stage + ": the hint's ring on '" + Listed(ids) + "' is centred at " +
                               Describe(marker->GetPoint()) + ", off what it marks: " + seen);
  }
  // Whichever thing a mark points at, its sparks leave every other thing a click reaches
  // clear: sparks over a neighbour's middle leave the player guessing which one is meant.
  for (CBaseEffect* effect : quest.Effects().Live()) {
    auto* marker = CastByTag<CQuestHintEffect>(effect);
    if (!marker || earlierMarks.count(effect)) continue;
    const TPoint at = marker->GetPoint();
    std::vector<TNeighbour> neighbours;
    std::string target = "the card at (" + std::to_string(at.x) + ", " + std::to_string(at.y) + ")";
    if (at.y >= kPanelTop) {
      CardNeighbours(quest, at, &neighbours);
    } else {
      std::vector<CEntity*> marked;
      MarkedEntities(searched->Entities(), *searched, at, &marked);
      std::set<std::string> ids;
      for (CEntity* entity : marked) ids.insert(entity->GetId());
      target = "'" + (ids.empty() ? std::string("nothing") : Listed(ids)) + "'";
      SceneNeighbours(searched->Entities(), *searched, at, marked, &neighbours);
    }
    const std::vector<TRect> sparks = SparksOfAMarkOn(quest.GetPool(), at);
    for (const TNeighbour& neighbour : neighbours) {
      int over = 0;
      for (const TRect& spark : sparks)
        over += spark.left < neighbour.spot.right && neighbour.spot.left < spark.right &&
                        spark.top < neighbour.spot.bottom && neighbour.spot.top < spark.bottom
                    ? 1
                    : 0;
      if (over > 0)
        result_.faults.push_back(stage + ": the hint's mark on " + target + " lays " + std::to_string(over) + " of " +
                                 std::to_string(sparks.size()) + " sparks over " + neighbour.name + " " +
                                 Describe(neighbour.spot));
    }
  }
  CViewArrow* pointing = CViewArrow::Current();
  CView* room = quest.GetCurrentView();
  if (!pointing || !pointing->GetAnimator() || !room) return;
  const std::string here = room->GetName();
  if (BaseView(searched->GetName()) == next.view) {
    result_.faults.push_back(stage + ": the hint pointed out of '" + here + "', where the next step lies");
    return;
  }
  // The way one step nearer: the room's own to the next room, any other room's to the room.
  const std::string nearer = here == "room" ? next.view : "room";
  std::string way = "none";
  CEntity* named = nullptr;
  for (CEntity* arrow : room->Arrows())
    if (arrow->GetValue("dest") == nearer) {
      way = arrow->GetValue("type");
      named = arrow;
    }
  const TVec2 at = pointing->GetAnimator()->GetHandleVector("pos.h");
  const std::string shown = EdgeOf(at);
  if (shown != way) {
    result_.faults.push_back(stage + ": the hint pointed " + shown + ", where the way towards '" + next.view + "' is " +
                             way);
    return;
  }
  // The arrow stands where the edge's hint arrow always stands: the way must be there.
  if (!LiesOnTheWaysSign(*room, *named, TPoint(static_cast<int>(at.x), static_cast<int>(at.y))))
    result_.faults.push_back(stage + ": the hint's " + shown + " at (" + std::to_string(static_cast<int>(at.x)) + ", " +
                             std::to_string(static_cast<int>(at.y)) + ") stands beside the sign of the way '" +
                             named->GetId() + "'");
}

void UncleQuestBot::CheckWaySign(CView& view, CEntity& way) {
  auto* arrow = CastByTag<CArrow>(&way);
  if (!arrow || arrow->Areas().empty()) return;
  const std::string name = "the way from '" + view.GetName() + "' to '" + way.GetValue("dest") + "'";
  const TRect& area = arrow->Areas().front();
  // The cursor, drawn from the pointer, is whole over the area's middle.
  const TPoint middle = view.ToScreenPoint(TPoint((area.left + area.right) / 2, (area.top + area.bottom) / 2));
  if (middle.x + kCursorSize > 1024 || middle.y + kCursorSize > 768)
    result_.faults.push_back(name + ": its cursor over the way's middle is cut by the screen's edge");
  for (CBaseEntity* base : view.Entities()) {
    auto* sign = CastByTag<CEntity>(base);
    if (!sign || CastByTag<CArrow>(sign) || sign->GetValue("way") != way.GetId()) continue;
    const TBatchImage* model = sign->GetModel();
    if (!sign->IsDrawn() || !model || !sign->GetModelPart("arrow.pos")) {
      result_.faults.push_back(name + ": its sign '" + sign->GetId() + "' draws nothing");
      return;
    }
    const TRect near(area.left - kSignReach, area.top - kSignReach, area.right + kSignReach, area.bottom + kSignReach);
    const TPoint centre = sign->ModelCentre();
    if (centre.x < near.left || centre.x >= near.right || centre.y < near.top || centre.y >= near.bottom ||
        view.ToScreenPoint(centre).y >= kPanelTop)
      result_.faults.push_back(name + ": its sign '" + sign->GetId() + "' stands away from it");
    return;
  }
  result_.faults.push_back(name + ": no arrow or sign is drawn for it");
}

// ---- moving about -----------------------------------------------------------------

void UncleQuestBot::Frames(int count) {
  for (int i = 0; i < count; ++i) {
    day_bot::Frame();
    ++frames_;
    LookForCovers();
    LookForShownThings();
  }
}

std::set<std::string> UncleQuestBot::ScriptShownThings() {
  const std::string script =
      testing_support::ReadFile(testing_support::SourceDir() / "assets/quests/quest_uncle/uncle.xml");
  static const std::regex kShows(R"((?:Show|Hide)\(\s*'([^']+)'|SetValue\(\s*'([^']+)'\s*,\s*'draw')");
  std::set<std::string> ids;
  for (auto it = std::sregex_iterator(script.begin(), script.end(), kShows); it != std::sregex_iterator(); ++it)
    ids.insert((*it)[1].matched ? (*it)[1].str() : (*it)[2].str());
  return ids;
}

void UncleQuestBot::LookForShownThings() {
  CQuest* quest = TopQuest();
  if (!quest) return;
  for (const std::string& id : shownThings_) {
    auto* thing = CastByTag<CEntity>(quest->FindEntity(id));
    if (!thing) continue;
    const bool saved = thing->GetValue("draw") != "false";
    if (thing->IsDrawn() == saved) continue;
    if (shownSeen_.insert(id).second)
      result_.faults.push_back("stage " + StageName(quest->GetTaskNumber()) + ": '" + id + "' is " +
                               (thing->IsDrawn() ? "drawn" : "not drawn") + " while its \"draw\" is \"" +
                               thing->GetValue("draw") + "\", which a new start draws");
  }
}

void UncleQuestBot::LookForCovers() {
  CQuest* quest = TopQuest();
  if (!quest || Switching()) return;
  std::vector<std::string> seen = BubbleCovers(*quest, NextAction(*quest).uses);
  for (std::string& fault : SkipPlateCovers(*quest)) seen.push_back(std::move(fault));
  for (std::string& fault : OutsideTheFrame(*quest)) seen.push_back(std::move(fault));
  for (std::string& fault : seen) {
    // Each thing covered is told once a run, at the stage it was first seen.
    const std::string thing = fault.substr(0, fault.find(" at "));
    if (coversSeen_.insert(thing).second)
      result_.faults.push_back("stage " + StageName(quest->GetTaskNumber()) + ": " + fault);
  }
}

bool UncleQuestBot::GoTo(CQuest& quest, const std::string& view) {
  if (quest.GetChildView()) CloseCloseUp(quest);
  CView* here = quest.GetCurrentView();
  if (!here || here->GetName() == view) return here != nullptr;
  // Every room of the house has an arrow to the room, and the room one to each.
  const std::string next = here->GetName() == "room" ? view : "room";
  for (CBaseEntity* entity : here->Entities()) {
    auto* arrow = CastByTag<CArrow>(entity);
    if (!arrow || arrow->GetValue("dest") != next || arrow->Areas().empty()) continue;
    CheckWaySign(*here, *arrow);
    const TRect area = arrow->Areas().front();
    day_bot::Click(here->ToScreenPoint(TPoint((area.left + area.right) / 2, (area.top + area.bottom) / 2)));
    frames_ += 3;
    for (int i = 0; i < 600 && Switching(); ++i) Frames(1);
    Frames(2);
    return true;
  }
  return false;
}

bool UncleQuestBot::OpenMachine(CQuest& quest) {
  if (quest.GetChildView() && quest.GetChildView()->GetName() == "mechanizm") {
    for (int i = 0; i < 200 && !quest.GetViewBack()->IsAttached(); ++i) Frames(1);
    return quest.GetViewBack()->IsAttached();
  }
  if (!GoTo(quest, "hall")) return false;
  ClickEntity(quest, "machine");
  for (int i = 0; i < 200 && !(quest.GetChildView() && quest.GetViewBack()->IsAttached()); ++i) Frames(1);
  const bool open = quest.GetChildView() && quest.GetViewBack()->IsAttached();
  if (open) AskInTheCloseUp(quest);
  return open;
}

bool UncleQuestBot::OpenCloseUp(CQuest& quest, const std::string& room, const std::string& opener,
                                const std::string& view) {
  if (!(quest.GetChildView() && quest.GetChildView()->GetName() == view)) {
    if (!GoTo(quest, room)) return false;
    ClickEntity(quest, opener);
  }
  for (int i = 0; i < 200 && !(quest.GetChildView() && quest.GetViewBack()->IsAttached()); ++i) Frames(1);
  const bool open =
      quest.GetChildView() && quest.GetChildView()->GetName() == view && quest.GetViewBack()->IsAttached();
  if (open) AskInTheCloseUp(quest);
  return open;
}

void UncleQuestBot::AskInTheCloseUp(CQuest& quest) {
  if (quest.GetHand() || !quest.GetChildView()) return;
  // Once a stage in each close-up, as a player new to it asks.
  const std::string asked = quest.GetChildView()->GetName() + "@" + std::to_string(quest.GetTaskNumber());
  if (closeUpsAsked_.insert(asked).second) PressHint(quest);
}

void UncleQuestBot::CloseCloseUp(CQuest& quest) {
  CViewBack* frame = quest.GetViewBack();
  if (!frame || !quest.GetChildView()) return;
  for (int i = 0; i < 200 && !frame->IsAttached(); ++i) Frames(1);
  day_bot::Click(CrossCentre(*frame));
  frames_ += 3;
  for (int i = 0; i < 200 && quest.GetChildView(); ++i) Frames(1);
}

void UncleQuestBot::ClickEntity(CQuest& quest, const std::string& id) {
  CEntity* entity = Find(quest, id);
  TPoint at;
  if (!entity || !PointOn(*entity, &at)) {
    Frames(kSettleFrames);
    return;
  }
  day_bot::Click(at);
  frames_ += 3;
  Frames(kSettleFrames);
}

void UncleQuestBot::UseHeldOn(CQuest& quest, const std::string& target, const std::string& wrongTarget,
                              const std::string& wrongLine) {
  if (!wrongTarget.empty()) {
    const std::string held = quest.GetHand()->GetId();
    ClickEntity(quest, wrongTarget);
    ++result_.wrongMoves;
    if (quest.GetHand() && quest.GetHand()->GetId() != held)
      result_.faults.push_back(held + " on " + wrongTarget + " changed the hand");
    ExpectTalk(quest, wrongLine);  // what the uncle says of it
  }
  ClickEntity(quest, target);
}

bool UncleQuestBot::ExpectTalk(CQuest& quest, const std::string& textId) {
  for (int i = 0; i < 4; ++i) {
    if (Said(textId)) return true;
    Frames(1);
  }
  result_.faults.push_back("stage " + StageName(quest.GetTaskNumber()) + ": no \"" + textId + "\"");
  return false;
}

// ---- detours ----------------------------------------------------------------------

void UncleQuestBot::PressHint(CQuest& quest) {
  auto* panel = CastByTag<CQuestPanel>(quest.GetPanel());
  if (!panel) return;
  for (const auto& button : panel->Buttons()) {
    auto* hint = dynamic_cast<CHintButton2*>(button.get());
    if (!hint || button->GetName() != "hint") continue;
    // A player waits for the button to be ready again.
    for (int i = 0; i < 100 && !hint->IsIdle(); ++i) Frames(1);
    const bool held = quest.GetHand() != nullptr;
    // The pointer rests on the button first: a glowing thing (the lamp) follows the
    // pointer's way there, which is no part of the press.
    const TPoint pressed = HintButtonCentre(*hint, panel->GetAbsRect());
    MoveOver(pressed);
    MoveOver(pressed);
    const TSceneState before = SceneState(quest);
    // A mark lasts some seconds: one an earlier press left (perhaps in a close-up shut
    // since) belongs to that press, not to this one.
    std::set<const CBaseEffect*> earlierMarks;
    for (CBaseEffect* effect : quest.Effects().Live())
      if (CastByTag<CQuestHintEffect>(effect)) earlierMarks.insert(effect);
    day_bot::Click(pressed);
    // The hint only marks: whatever its search ran must have left the scene as it was
    // (a held item goes home, which is the hint's own answer to it).
    if (const std::string changes = SceneChanges(before, SceneState(quest)); !held && !changes.empty())
      result_.faults.push_back("stage " + StageName(quest.GetTaskNumber()) + ": the hint changed the scene" + changes);
    frames_ += 3;
    ++result_.hints;
    bool shown = CViewArrow::Current() != nullptr;
    for (CBaseEffect* effect : quest.Effects().Live())
      shown = shown || (CastByTag<CQuestHintEffect>(effect) && !earlierMarks.count(effect));
    // With an item in the hand the hint marks a place only where something here takes it;
    // in a close-up whose next step lies elsewhere it marks the way out.
    CView* closeUp = quest.GetChildView();
    if (!held && !shown)
      result_.faults.push_back("stage " + StageName(quest.GetTaskNumber()) + ": the hint showed nothing" +
                               (closeUp ? " in '" + closeUp->GetName() + "'" : std::string()));
    if (shown) CheckHint(quest, earlierMarks);
    Frames(kSettleFrames);
    return;
  }
}

void UncleQuestBot::PressSkip(CQuest& quest) {
  CViewBack* frame = quest.GetViewBack();
  if (!frame || !frame->IsAttached() || !frame->IsSkipEnabled()) return;
  CHintButton3* skip = frame->GetSkipButton();
  for (int i = 0; i < 100 && !skip->IsStateOff(); ++i) Frames(1);
  // The button's face: the word beside it takes no click.
  const TVec2 face = skip->GetPos() + skip->GetSize() * 0.5f;
  day_bot::Click(TPoint(static_cast<int>(face.x), static_cast<int>(face.y)));
  frames_ += 3;
  ++result_.skips;
  Frames(kSettleFrames);
}

void UncleQuestBot::TripToTheMap(CQuest& quest) {
  if (quest.GetHand()) return;
  auto* panel = CastByTag<CQuestPanel>(quest.GetPanel());
  if (!panel) return;
  for (const auto& button : panel->Buttons()) {
    auto* menu = CastByTag<CButton<IPanel>>(button.get());
    if (!menu || button->GetName() != "menu") continue;
    day_bot::Click(live_dialogs::ButtonCentre(*menu, panel->GetAbsRect()));
    frames_ += 3;
    for (int i = 0; i < 200 && !LiveDialog<CQuestMenu>(); ++i) Frames(1);
    CQuestMenu* pause = LiveDialog<CQuestMenu>();
    if (!pause) {
      result_.faults.push_back("the panel's menu button opened no pause menu");
      return;
    }
    Frames(kSettleFrames);
    for (const auto& item : pause->Buttons()) {
      auto* placed = CastByTag<TPopupButton>(item.get());
      if (!placed || item->GetName() != "map") continue;
      day_bot::Click(live_dialogs::ButtonCentre(*placed, pause->GetAbsRect()));
      frames_ += 3;
      ++result_.mapTrips;
      tripTaken_ = true;
      return;
    }
    result_.faults.push_back("the quest's pause menu has no map button");
    return;
  }
}

void UncleQuestBot::TourTheHouse(CQuest& quest) {
  result_.toured = true;
  const auto here = [&] { return quest.GetCurrentView() ? quest.GetCurrentView()->GetName() : std::string(); };
  for (const char* room : {"hall", "dark", "safe", "wires"}) {
    if (!GoTo(quest, room) || here() != room) {
      result_.faults.push_back(std::string("the tour found no way into '") + room + "' (stood in '" + here() + "')");
      continue;
    }
    // The dark room and the fuse room say what they want when entered.
    if (room == std::string("dark")) ExpectTalk(quest, "uncle_talk_dark");
    if (room == std::string("wires")) ExpectTalk(quest, "uncle_talk_wires");
    Frames(kSettleFrames);
    PressHint(quest);  // the way back out is where the hint's arrow stands
    if (!GoTo(quest, "room") || here() != "room") {
      result_.faults.push_back(std::string("the tour found no way out of '") + room + "'");
      return;  // the rest of the house is out of reach
    }
    result_.viewsLeft.push_back(room);
  }
  // The fish tank is a close-up of the room, shut by its frame's cross.
  if (OpenCloseUp(quest, "room", "tank", kTank)) {
    Frames(kSettleFrames);
    CloseCloseUp(quest);
    if (!quest.GetChildView()) result_.viewsLeft.push_back(kTank);
  } else {
    result_.faults.push_back("the tour could not open the fish tank");
  }
  if (!GoTo(quest, "room")) return;
  TakeAndPutBack(quest, "broom");
  TakeAndPutBack(quest, "brush");
}

void UncleQuestBot::TakeAndPutBack(CQuest& quest, const std::string& tool) {
  CEntity* entity = Find(quest, tool);
  if (!entity) return;
  const TPoint stood = entity->GetPosition();
  ClickEntity(quest, tool);
  if (quest.GetHand() != entity) {
    result_.faults.push_back("the " + tool + " could not be taken up");
    return;
  }
  // Swept about over the floor, then home with the right button.
  MoveOver(TPoint(Between(300, 700), Between(420, 620)));
  Frames(kSettleFrames);
  RightClick(TPoint(600, 300));
  Frames(kSettleFrames);
  if (quest.GetHand() == entity) {
    result_.faults.push_back("a right click left the " + tool + " in the hand");
    RightClick(TPoint(600, 300));
    return;
  }
  if (entity->GetLocation() != kEntityInView || !(entity->GetPosition() == stood)) {
    result_.faults.push_back("the " + tool + " went home elsewhere than it stood");
    return;
  }
  result_.toolsPutBack.push_back(tool);
}

void UncleQuestBot::MendTheChair(CQuest& quest) {
  chairTried_ = true;
  if (!OpenCloseUp(quest, "hall", "chair_pile", "create_chair")) {
    result_.faults.push_back("the chair's close-up did not open");
    return;
  }
  CView* bench = quest.GetChildView();
  std::vector<std::string> parts{"seat", "backrest"};
  if (Chance(0.5)) std::swap(parts[0], parts[1]);
  bool refusalTried = false;
  for (const std::string& id : parts) {
    TSafePointer<CEntity*> part(Find(quest, id));
    auto* turning = CastByTag<CRotableEntity>(part.Get());
    const TBatchImage* home = bench->GetLayer(id);
    if (!turning || !home) {
      result_.faults.push_back("the chair has no part '" + id + "' with a place");
      return;
    }
    const TPoint place = bench->ToScreenPoint(TPoint(home->x + home->width / 2, home->y + home->height / 2));
    // A part is clicked where it is drawn, its middle (its picture record keeps its home).
    day_bot::Click(bench->ToScreenPoint(part->GetEntityPartPos()));
    frames_ += 3;
    Frames(kSettleFrames);
    if (quest.GetHand() != part.Get()) {
      result_.faults.push_back("the chair's " + id + " could not be taken up");
      return;
    }
    MoveOver(place);
    // A new player drops the first part on its place as it lies: turned, it is refused.
    if (!refusalTried) {
      refusalTried = true;
      if (turning->GetAngle() == 0) RightClick(place);
      day_bot::Click(place);
      frames_ += 3;
      Frames(kSettleFrames);
      ++result_.wrongMoves;
      if (part.IsNull() || quest.GetHand() != part.Get() || FlagFromText(part->GetValue("placed"), false)) {
        result_.faults.push_back("the chair's " + id + " at the wrong angle left the hand on its place");
        return;
      }
    }
    for (int turns = 0; turns < 4 && turning->GetAngle() != 0; ++turns) RightClick(place);
    day_bot::Click(place);
    frames_ += 3;
    Frames(kSettleFrames);
    if (part.IsNull() || quest.GetHand() == part.Get() || !FlagFromText(part->GetValue("placed"), false)) {
      result_.faults.push_back("the chair's " + id + " upright was not taken on its place");
      return;
    }
  }
  for (int i = 0; i < 200 && quest.GetChildView(); ++i) Frames(1);
  result_.chairMended = FlagFromText(quest.GetValue("chair_pile", "fixed"), false);
  if (!result_.chairMended) result_.faults.push_back("both parts in place, and the chair is not mended");
}

void UncleQuestBot::PlayTheTank(CQuest& quest) {
  auto* tank = dynamic_cast<CAquarium*>(quest.GetChildView());
  if (!tank) return;
  if (CEntity* held = quest.GetHand()) {
    // Dropped anywhere over the water, as a player drops it.
    const TBatchImage* pool = tank->GetLayer("water1");
    const TPoint water = tank->ToScreenPoint(
        pool ? TPoint(Between(pool->x + 1, pool->x + pool->width - 1), Between(pool->y + 1, pool->y + pool->height - 1))
             : TPoint(400, 320));
    const std::string id = held->GetId();
    MoveOver(water);
    day_bot::Click(water);
    frames_ += 3;
    Frames(kSettleFrames);
    if (quest.GetHand()) result_.faults.push_back("the " + id + " did nothing in the water");
    return;
  }
  if (!tank->IsInited() || !tank->IsFed()) {
    // What the tank still lacks comes from its card; then the fish eat.
    for (const char* item : {"fish_meal", "magnetthread"}) {
      CEntity* waiting = Find(quest, item);
      TPoint at;
      if (!waiting || waiting->GetLocation() != kEntityInPanel || !CardPoint(quest, item, &at)) continue;
      day_bot::Click(at);
      frames_ += 3;
      Frames(kSettleFrames);
      return;
    }
    for (int i = 0; i < 800 && tank->IsMeal(); ++i) Frames(1);
    return;
  }
  TSafePointer<CEntity*> key(Find(quest, "key_gold"));
  if (key.IsNull() || key->GetLocation() != kEntityInView || !key->GetModel()) return;
  const TBatchImage& lying = *key->GetModel();
  const TPoint over = tank->ToScreenPoint(TPoint(lying.x + lying.width / 2, 320));
  MoveOver(over);
  Frames(50);  // the magnet drifts over the key
  day_bot::Click(over);
  frames_ += 3;
  for (int i = 0; i < 200 && key.IsSet() && key->GetLocation() == kEntityInView; ++i) Frames(1);
  if (key.IsSet() && key->GetLocation() != kEntityInView) result_.keyFished = true;
  for (int i = 0; i < 100 && key.IsSet() && key->GetLocation() == kEntityFlying; ++i) Frames(1);
}

void UncleQuestBot::TypeCode(CQuest& quest, const std::string& code) {
  for (char digit : code) ClickEntity(quest, std::string("d") + digit);
  Frames(kSettleFrames);
}

void UncleQuestBot::OpenTheSafe(CQuest& quest) {
  if (!GoTo(quest, "safe")) return;
  if (!wrongCodeTried_) {
    wrongCodeTried_ = true;
    ++result_.wrongMoves;
    TypeCode(quest, "1234");
    ExpectTalk(quest, "uncle_talk_safe");  // the clue: the year the house was built
    return;
  }
  TypeCode(quest, "1907");  // the year on the room's picture
  result_.safeOpened = FlagFromText(quest.GetValue("screen", "opened"), false);
  if (!result_.safeOpened) result_.faults.push_back("the right code left the safe shut");
}

// ---- play -------------------------------------------------------------------------

void UncleQuestBot::Move(CQuest& quest) {
  const int stage = quest.GetTaskNumber();
  CEntity* held = quest.GetHand();

  // Detours a new player takes.
  if (!result_.toured && stage >= tourAtStage_ && !held && !quest.GetChildView()) {
    TourTheHouse(quest);
    return;
  }
  // Once the machine runs, the quest is closing into its completion window: no detour.
  const bool finishing = FlagFromText(quest.GetValue("machine", "ran"), false);
  if (!tripTaken_ && stage >= tripAtStage_ && !held && !finishing && Chance(0.2)) {
    TripToTheMap(quest);
    return;
  }
  if (!chairTried_ && stage >= chairAtStage_ && !held && !quest.GetChildView()) {
    MendTheChair(quest);
    return;
  }
  const bool inTheTank = quest.GetChildView() && quest.GetChildView()->GetName() == kTank;
  // In the fish tank a player asks while the gold key still lies there; once it is out
  // the close-up has nothing left to do and no way to point along.
  CEntity* key = Find(quest, "key_gold");
  const bool keyInTheTank = key && key->GetLocation() == kEntityInView && key->GetView() == quest.GetChildView();
  if (result_.hints < kHintBound && (!inTheTank || keyInTheTank) && Chance(0.12)) {
    PressHint(quest);
    return;
  }
  if (!earlyCloseUpTried_ && stage < 4 && !held && Chance(0.15)) {
    earlyCloseUpTried_ = true;
    if (OpenMachine(quest)) {
      ++result_.closeUps;
      if (Chance(0.5)) {
        PressSkip(quest);  // the machine has no crank yet: the uncle says where it is
        ExpectTalk(quest, stage < 4 ? "uncle_talk_no_crank_yet" : "uncle_talk_crank");
      }
      CloseCloseUp(quest);
    }
    return;
  }

  if (held) {
    const std::string id = held->GetId();
    if (id == "cup") {
      if (GoTo(quest, "room")) {
        static const char* const kWrong[] = {"teapot", "tank"};
        UseHeldOn(quest, "tray", Chance(0.5) ? kWrong[Between(0, 1)] : "", "uncle_talk_cup_wrong");
      }
    } else if (id == "book") {
      if (!GoTo(quest, "hall")) return;
      if (!FlagFromText(Find(quest, "cupboard")->GetValue("opened"), false)) {
        if (!wrongBookTried_) {
          ClickEntity(quest, "cupboard");  // shut: the uncle says to open it
          wrongBookTried_ = true;
          ++result_.wrongMoves;
          ExpectTalk(quest, "uncle_talk_cupboard_shut");
        }
        RightClick(TPoint(600, 300));  // the book back to its card, to open the cupboard
        Frames(kSettleFrames);
        return;
      }
      UseHeldOn(quest, "cupboard", "", "");
    } else if (id == "ruchka") {
      // The arrows take no clicks with the crank in the hand: the wrong move is tried
      // only where the machine stands.
      const bool inTheHall = quest.GetCurrentView() && quest.GetCurrentView()->GetName() == "hall";
      if (!wrongCrankTried_ && inTheHall && !quest.GetChildView() && Chance(0.6)) {
        wrongCrankTried_ = true;
        if (GoTo(quest, "hall")) {
          ClickEntity(quest, "machine");  // from the hall: the uncle says to open it
          ++result_.wrongMoves;
          ExpectTalk(quest, "uncle_talk_crank_outside");
        }
        return;
      }
      // The close-up opens with an empty hand: the crank goes to its card first.
      if (!quest.GetChildView()) {
        RightClick(TPoint(600, 300));
        Frames(kSettleFrames);
        if (OpenMachine(quest)) ++result_.closeUps;
        return;
      }
      UseHeldOn(quest, "crank_mount", Chance(0.4) ? "start_btn" : "", "uncle_talk_crank_hub");
    } else if (id == "fish_meal" || id == "magnetthread") {
      if (inTheTank) {
        PlayTheTank(quest);
        return;
      }
      // The tank's close-up opens with an empty hand: the item goes to its card first.
      RightClick(TPoint(600, 300));
      Frames(kSettleFrames);
      if (OpenCloseUp(quest, "room", "tank", kTank)) ++result_.closeUps;
    } else if (id == "key_gold") {
      // The arrows take no clicks with an item in the hand: the key goes to its card
      // first, and is taken from there in the safe.
      if (!quest.GetCurrentView() || quest.GetCurrentView()->GetName() != "safe") {
        RightClick(TPoint(600, 300));
        Frames(kSettleFrames);
        // Once, the player asks the way to the safe from the room.
        if (!safeWayAsked_ && quest.GetCurrentView() && quest.GetCurrentView()->GetName() == "room") {
          safeWayAsked_ = true;
          CloseCloseUp(quest);
          for (int i = 0; i < 100 && Find(quest, "key_gold")->GetLocation() != kEntityInPanel; ++i) Frames(1);
          PressHint(quest);
        }
        GoTo(quest, "safe");
        return;
      }
      // The lock is an unseen outline over the safe's dial: clicked on its middle.
      if (CEntity* lock = Find(quest, "safe_lock"); lock && lock->GetModel()) {
        day_bot::Click(quest.GetCurrentView()->ToScreenPoint(lock->ModelCentre()));
        frames_ += 3;
        Frames(kSettleFrames);
      }
      if (quest.GetHand() == held) result_.faults.push_back("the safe's lock did not take its key");
      // The key turned: the player asks what now, the keypad's first digit.
      if (FlagFromText(quest.GetValue("screen", "unlocked"), false)) PressHint(quest);
    } else {
      RightClick(TPoint(600, 300));  // not wanted now: back it goes
      Frames(kSettleFrames);
    }
    return;
  }

  // An item that went home to its card (a hint, a right click) is taken from there.
  for (const char* item : {"cup", "book", "ruchka", "key_gold"}) {
    CEntity* waiting = Find(quest, item);
    if (!waiting || waiting->GetLocation() != kEntityInPanel) continue;
    auto* cupboard = CastByTag<CContainer>(Find(quest, "cupboard"));
    if (std::string(item) == "book" && cupboard && !cupboard->IsOpened()) continue;    // opened first
    if (std::string(item) == "ruchka" && !quest.GetChildView() && Chance(0.5)) break;  // the machine first
    TPoint at;
    if (CardPoint(quest, item, &at)) {
      day_bot::Click(at);
      frames_ += 3;
      Frames(kSettleFrames);
      return;
    }
  }

  switch (stage) {
    case 1:
      if (GoTo(quest, "room")) ClickEntity(quest, "cup");
      return;
    case 2:
      if (GoTo(quest, "room")) ClickEntity(quest, Chance(0.5) ? "apple" : "leaf");
      return;
    case 3: {
      if (!GoTo(quest, "hall")) return;
      auto* cupboard = CastByTag<CContainer>(Find(quest, "cupboard"));
      CEntity* book = Find(quest, "book");
      const bool bookOnTheFloor = book && book->GetLocation() == kEntityInView;
      if (cupboard && !cupboard->IsOpened() && (wrongBookTried_ || !bookOnTheFloor || Chance(0.4))) {
        ClickEntity(quest, "cupboard");
      } else {
        ClickEntity(quest, "book");
      }
      return;
    }
    case 4: {
      CEntity* crank = Find(quest, "ruchka");
      if (crank && crank->GetLocation() == kEntityInPanel) {
        if (quest.GetChildView() || Chance(0.5)) {
          if (!OpenMachine(quest)) return;
          if (Chance(0.3)) {
            PressSkip(quest);  // fits the crank and runs the machine at once
            return;
          }
        }
        TPoint at;
        if (CardPoint(quest, "ruchka", &at)) {
          day_bot::Click(at);
          frames_ += 3;
          Frames(kSettleFrames);
        }
        return;
      }
      if (FlagFromText(quest.GetValue("crank_mount", "fitted"), false)) return;
      // The crank is locked in the safe, whose key lies in the fish tank.
      if (FlagFromText(quest.GetValue("screen", "opened"), false)) {
        if (GoTo(quest, "safe")) ClickEntity(quest, "ruchka");
        return;
      }
      if (FlagFromText(quest.GetValue("screen", "unlocked"), false)) {
        OpenTheSafe(quest);
        return;
      }
      CEntity* key = Find(quest, "key_gold");
      if (!key || key->GetLocation() != kEntityInView) {
        Frames(kSettleFrames);  // on its way home
        return;
      }
      for (const char* item : {"fish_meal", "magnetthread"}) {
        CEntity* waiting = Find(quest, item);
        if (!waiting || waiting->GetLocation() != kEntityInView) continue;
        if (GoTo(quest, "hall")) ClickEntity(quest, item);  // from the cupboard
        return;
      }
      if (OpenCloseUp(quest, "room", "tank", kTank)) PlayTheTank(quest);
      return;
    }
    case 5:
      if (!OpenMachine(quest)) return;
      if (Chance(0.35)) {
        PressSkip(quest);
      } else {
        ClickEntity(quest, "start_btn");
      }
      for (int i = 0; i < 400 && quest.GetChildView(); ++i) Frames(1);  // the gears turn, then it shuts
      return;
    default: Frames(kSettleFrames);
  }
}

TQuestPlayResult UncleQuestBot::PlayToCompletion(int frameBound) {
  result_ = TQuestPlayResult();
  frames_ = 0;
  coversSeen_.clear();
  closeUpsAsked_.clear();
  tripAtStage_ = Between(1, 5);
  tourAtStage_ = Between(1, 3);
  chairAtStage_ = Between(1, 4);
  int lastStage = 0;
  while (frames_ < frameBound) {
    if (LiveDialog<CCompleteWindow>()) {
      result_.completed = true;
      break;
    }
    if (Switching()) {
      Frames(1);
      continue;
    }
    // A message on top is read and clicked away.
    if (auto* fader = CastByTag<TWindowFader>(GetTopFader())) {
      auto* popup = fader->Children().empty() ? nullptr : dynamic_cast<CPopup*>(fader->Children().front());
      Frames(kSettleFrames);
      if (popup && popup->IsStarted() && !CastByTag<CQuestMenu>(popup)) {
        day_bot::Click(TPoint(100, 700));
        frames_ += 3;
      }
      continue;
    }
    if (GetTopWindow() == CurrentGameMap) {
      Frames(kSettleFrames);
      day_bot::Click(kHouseOnTheMap);
      frames_ += 3;
      continue;
    }
    CQuest* quest = TopQuest();
    if (!quest) {
      Frames(1);
      continue;
    }
    lastStage = quest->GetTaskNumber();
    lastQuest_ = quest;
    Move(*quest);
  }
  result_.frames = frames_;
  if (lastQuest_.IsSet()) {
    auto* quest = CastByTag<CQuest>(lastQuest_.Get());
    result_.finalStage = quest->GetTaskNumber();
    result_.machineRan = FlagFromText(quest->GetValue("machine", "ran"), false);
  }
  if (!result_.completed) {
    CQuest* quest = TopQuest();
    result_.stuck = quest ? DescribeQuest(*quest)
                          : "stage " + StageName(lastStage) + ", no quest on top (" +
                                (GetTopWindow() ? GetTopWindow()->GetName() : "none") + ")";
  }
  return result_;
}

}  // namespace quest_bot
