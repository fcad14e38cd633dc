/*
 * Turns scene objects by speeds read once from an animation file. The constructor finds the
 * objects of each table row and pairs them with the row's speed; Update adds to their angles until
 * the first one passes the limit, then closes the view. The parts are plain pointers, so the scene
 * objects must live as long as the mover updates them.
 */
#include "game/world/movers/mechanizm_mover.h"

#include "game/world/effects/play_snd_effect.h"
#include "game/world/effects/scene_objects.h"
#include "game/world/script/quest_host.h"
#include "game/world/view.h"

namespace {

// One speed handle and the ids that share it, so a gear, its place and its shadow stay in step.
struct TGearRow {
  const char* speedHandle;
  std::vector<const char*> ids;
};

// Order matters: the first object found becomes parts_.front(), whose angle decides when the
// mechanism is done.
const TGearRow kGearRows[] = {
    {"pl_1", {"shesternya_1", "place_1", "sh_1_shad"}},
    {"pl_2", {"shesternya_2", "place_2", "sh_2_shad"}},
    {"pl_3", {"shesternya_3", "place_3", "sh_3_shad"}},
    {"pl_4", {"shesternya_4", "place_4", "sh_4_shad"}},
    {"ruchka", {"ruchka", "ruchka_shad"}},
};

// Radians, just past a full turn of about -6.283; only a falling angle gets there.
constexpr float kFullTurnBackwards = -6.3f;

}  // namespace

CMechanizmMover::CMechanizmMover(const std::string& file, CQuestHost* quest) : quest_(quest) {
  animator_ = std::make_unique<CAnimator>();
  animator_->SetTexturePool(quest ? quest->GetPool() : nullptr);
  animator_->Load(file, false);
  // Evaluates the file once, with no time passing, before the speeds are read; the animator isn't
  // advanced again.
  animator_->Update(0.0f);
  std::vector<std::string> missing;
  for (const TGearRow& row : kGearRows) {
    const float speed = animator_->GetHandleFloat(row.speedHandle);
    for (const char* id : row.ids) {
      if (CEntity* object = FindSceneObject(quest, id, &missing)) parts_.push_back({object, speed});
    }
  }
  // The result of the report decides whether the mover starts out finished, in which case Update
  // does nothing.
  finished_ = ReportMissingSceneObjects("The gear mechanism", missing);
}

void CMechanizmMover::Update(float dt) {
  if (finished_ || parts_.empty()) return;
  const TPart& first = parts_.front();
  SetEntityHandle(first.object, "entity.angle", GetEntityHandle(first.object, "entity.angle") + first.speed * dt);
  if (GetEntityHandle(first.object, "entity.angle") < kFullTurnBackwards) {
    finished_ = true;
    quest_->CloseView("mechanizm");
    // The sound lives in the quest's list: the mover goes this very update, and a sound it
    // played itself would be cut off with it.
    auto* stairs = new CPlaySndEffect("sounds/stairs_down.ogg", false);
    quest_->AddEffect(stairs);
    stairs->Start();
  }
  for (const TPart& part : parts_)
    SetEntityHandle(part.object, "entity.angle", GetEntityHandle(part.object, "entity.angle") + part.speed * dt);
}

void CMechanizmMover::OnFinish() {
  if (CView* view = quest_ ? quest_->GetView("mechanizm") : nullptr) view->OnClose();
}
