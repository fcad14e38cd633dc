// The quest's script functions for effects: the marks of the show effects, delayed
// Lua, and the small named functions.

#include <cstdint>

#include "engine/strings/flag_text.h"
#include "engine/util/string_util.h"
#include "game/quest/delay.h"
#include "game/quest/quest.h"
#include "game/world/entity.h"
#include "ui/script/script_limits.h"

namespace {

// A show effect that starts only while its mark is not "true".
struct TMarkedShow {
  const char* name;
  const char* mark;
  const char* file;
  const char* animation;
  bool shows;  // also makes the entity visible
};

constexpr TMarkedShow kMarkedShows[] = {
    {"rise", "rise_effect", "effects/entity_show.xml", "show", true},
    {"rise_buy", "rise_short_effect", "effects/buy_ready.xml", "start", true},
    {"rise_long", "rise_long_effect", "effects/entity_show_long.xml", "show", true},
    {"rise_short", "rise_short_effect", "effects/rise_short.xml", "show", true},
    {"shine", "shine_effect", "effects/star_shine.xml", "shine", false},
};

}  // namespace

void CQuest::ShowEffect(const std::string& id, const std::string& name) {
  if (testFlag_) return;
  for (const TMarkedShow& show : kMarkedShows) {
    if (name != show.name || FlagFromText(GetValue(id, show.mark), false)) continue;
    SetAnimator(id, show.file, show.animation);
    if (show.shows) Show(id, "true");
    SetValue(id, show.mark, "true");
    if (name == "shine")
      if (auto* entity = CastByTag<CEntity>(FindEntity(id))) entity->FitStars();
  }
  auto* entity = CastByTag<CEntity>(FindEntity(id));
  if (name == "glow" && entity)
    entity->Glow(FlagFromText(entity->GetValue("stars"), false) ? "effects/entity_shine_and_star.xml"
                                                                : "effects/entity_shine.xml");
  if (name == "stars" && entity) entity->ShowStarEffect();
  if (name == "star_mark") {
    if (entity) entity->ShowStarMarkEffect();
    SetValue(id, "star_mark_effect", "true");
  }
}

void CQuest::HideEffect(std::string id, std::string name) {
  if (testFlag_) return;
  auto* entity = CastByTag<CEntity>(FindEntity(id));
  if (!entity) return;
  if (name == "glow" || name == "star_mark" || name == "stars") entity->PlayAnimation("stop");
  entity->SetValue(name + "_effect", "false");
}

std::string CQuest::RunFunction(std::string name, std::string argument1, std::string argument2) {
  if (testFlag_) return "false";
  if (name == "waterfall") return "true";
  if (name == "get_summ_2_args") return std::to_string(static_cast<int64_t>(StringToInt(argument1)) + StringToInt(argument2));
  return CQuestHost::RunFunction(name, argument1, argument2);
}

void CQuest::DelayAction(std::string seconds, std::string luaText) {
  if (testFlag_) return;
  // The waiting texts are held to a cap: a script delaying in a loop kept them without end.
  const size_t bytes = kScriptQueuedItemBytes + luaText.size();
  if (*delayedBytes_ + bytes > kScriptQueueCap) {
    RefuseScriptRequest(FormatString("DelayAction refused: the quest's delayed actions keep %zu bytes, their cap is %zu",
                                     *delayedBytes_, kScriptQueueCap));
    return;
  }
  auto* delay = new CDelay<CQuest>(this, &CQuest::RunScriptChunk, std::move(luaText), StringToFloat(seconds) * 1000.0f);
  delay->CountIn(delayedBytes_, bytes);
  AddEffect(delay);
}

// The entity's own hint: a button entity opens its route help; others have none.
void CQuest::ShowHint(std::string id) {
  if (testFlag_) return;
  if (auto* entity = CastByTag<CEntity>(FindEntity(id))) entity->Activate();
}
