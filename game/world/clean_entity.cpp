/*
 * Turns pointer movement over a dirty surface into brush marks on a layered model and turns the
 * model's progress into script events. A stroke first needs a tool in the hand and the script's
 * "Check"; it then samples points, cleans each one, and compares fresh progress with the stored
 * figures to wear the tool. Stage, total and polish completion are each guarded by a value on the
 * entity, set before the hook runs. Hooks may delete the spot, so safe pointers are tested after
 * them. Pointed spots are also cleaned by single clicks, and the hint methods drive the "show" and
 * "hide" animations.
 */
#include "game/world/clean_entity.h"

#include <algorithm>
#include <cmath>

#include "anim/core/animation.h"
#include "anim/core/spline.h"
#include "anim/particles/cre_func_texture.h"
#include "engine/math/float_math.h"
#include "engine/strings/flag_text.h"
#include "engine/util/string_util.h"
#include "game/world/build_view.h"
#include "game/world/effects/play_snd_effect.h"
#include "game/world/script/quest_host.h"
#include "game/world/view.h"

namespace {

float AtMostOne(float value) { return std::min(value, 1.0f); }

}  // namespace

CCleanEntity::CCleanEntity(TXmlNode& element, CView* view) : CDynEntity<CLayeredCleaner>(element, view, "") {
  kind_ = "CLEANER";
  const bool stagedByDefault = !IsFlagText(GetValue("staged"));
  if (stagedByDefault) SetValue("staged", "true");
  if (CLayeredCleaner* model = GetTypedModel()) {
    // The model has read its table before that default: it reads it again, or it would
    // count in one stage until the spot is saved and loaded.
    if (stagedByDefault && !model->auto_load) {
      model->LoadFromTable(values_);
      model->Update(0.0f);
    }
    // These starting figures are what the first stroke's gain is measured from; left at zero, a
    // spot loaded half clean would charge the tool for work already done.
    float fraction = 0;
    model->CheckStageProgress(fraction);
    stageProgress_ = AtMostOne(fraction);
    model->CheckProgress(fraction, -1);
    totalProgress_ = AtMostOne(fraction);
    model->CheckMarkProgress(fraction);
    markProgress_ = AtMostOne(fraction);
  }
  radius_ = StringToInt(GetValue("radius"));
  SetPick(false);
  if (!FlagFromText(GetValue("no_effect"), false)) {
    SetAnimator("effects/cleaner_star_shine.xml", "");
    PlayAnimation("shine");
    SetValue("shine_effect", "true");
    // Must follow SetAnimator, because the star cells are reached through a handle of that
    // animator.
    FitStars();
  } else {
    SetAnimator("effects/cleaner_glow.xml", "");
  }
  hintWanted_ = false;
  SetClickMode(true);
}

bool CCleanEntity::IsClearAt(const TPoint& point) const {
  CLayeredCleaner* model = GetTypedModel();
  // A spot without a model counts as clear, so it never blocks the one beneath it.
  return !model || model->GetAlphaAt(point.x, point.y) < 10;
}

bool CCleanEntity::CleanAt(const TPoint& point, int kind) {
  const std::string aboveId = GetValue("above");
  CQuestHost* quest = GetQuest();
  // The covering spot is looked up on first use and again whenever the pointer is empty. An id
  // that finds no cleaning spot leaves nothing in the way.
  if (above_.IsNull() && !aboveId.empty() && quest)
    above_ = TSafePointer<CEntity*>(CastByTag<CCleanEntity>(quest->FindEntity(aboveId)));
  if (auto* above = CastByTag<CCleanEntity>(above_.Get()); above && !above->IsClearAt(point)) return false;
  CLayeredCleaner* model = GetTypedModel();
  return model && model->CleanAt(kind, point.x, point.y);
}

void CCleanEntity::CleanAlong(const TPoint& from, const TPoint& to, int kind) {
  const float dx = static_cast<float>(to.x - from.x), dy = static_cast<float>(to.y - from.y);
  const float length = std::sqrt(dx * dx + dy * dy);
  // Integer halving: a radius of 0 or 1 gives no spacing, and only the end point is cleaned.
  const int32_t spacing = radius_ / 2;
  if (length > 0 && spacing > 0) {
    // With radius 20, a stroke from (0, 0) to (30, 40) is 50 long: the spacing is 10 and the step
    // (6, 8), so five points from (0, 0) to (24, 32) are tried before the end point.
    const TPoint step(TruncToInt(dx / length * static_cast<float>(radius_) * 0.5f),
                      TruncToInt(dy / length * static_cast<float>(radius_) * 0.5f));
    // A step truncated to nothing would scrub the start point over and over.
    if (step.x != 0 || step.y != 0) {
      TPoint point = from;
      int32_t travelled = 0;
      do {
        if (HitTest(point)) CleanAt(point, kind);
        point = TPoint(point.x + step.x, point.y + step.y);
        travelled += spacing;
      } while (static_cast<float>(travelled) < length);
    }
  }
  // Done without a hit test and for every stroke, so a pointer that has not moved still cleans
  // where it stands.
  CleanAt(to, kind);
}

void CCleanEntity::PutToolBack() {
  if (CQuestHost* quest = GetQuest()) quest->PushFromHand("", "");
}

void CCleanEntity::TellBeautyDone() {
  if (auto* build = CastByTag<CBuildView>(view_)) build->BeautyDone(this);
}

void CCleanEntity::WearTool(CEntity& tool, float gain) const {
  const std::string heal = tool.GetValue("heal");
  const std::string dmg = GetValue("dmg");
  if (heal.empty() || dmg.empty()) return;
  // A heal of 100 and a dmg of 50 with a gain of 0.1 leave 95.
  const float left = StringToFloat(heal) - StringToFloat(dmg) * gain;
  tool.SetValue("heal", FormatString("%f", static_cast<double>(left)));
}

bool CCleanEntity::CleanStroke(const TPoint& from, const TPoint& to) {
  CQuestHost* quest = GetQuest();
  TSafePointer<CEntity*> tool(quest ? quest->GetHand() : nullptr);
  if (tool.IsNull()) return false;
  // A hook may delete the spot or use up the tool: both are held by safe pointer.
  TSafePointer<CEntity*> self(this);
  if (!CallScriptFunction("Check", tool->GetId(), FlagFromText(GetValue("done"), false)) || self.IsNull() ||
      tool.IsNull())
    return false;
  // Runs before the button test, so merely moving an accepted tool here brings up the hint.
  if (hintWanted_ && view_) {
    view_->ClearCleanHints();
    view_->PushCleanHint(this);
  }
  if (!view_ || !view_->IsButtonDown()) return false;
  if (quest->IsTutorialRunning() && (!quest->IsTutorialClickAllowed(from) || !quest->IsTutorialClickAllowed(to)))
    return false;

  int kind = StringToInt(tool->GetValue("type"));
  // The spot's "replace" overrides the brush kind only; wear below still goes by the tool's own
  // type.
  if (!GetValue("replace").empty()) kind = StringToInt(GetValue("replace"));
  CleanAlong(from, to, kind);

  CLayeredCleaner* model = GetTypedModel();
  if (!model) return false;
  float stage = 0, total = 0;
  const bool stageDone = model->CheckStageProgress(stage);
  model->CheckProgress(total, -1);
  stage = AtMostOne(stage);
  total = AtMostOne(total);
  // Tools of a type below 3 wear by total progress; type 3 wears by polish progress further down.
  if (StringToInt(tool->GetValue("type")) < 3 && total != totalProgress_) WearTool(*tool.Get(), total - totalProgress_);
  totalProgress_ = total;
  stageProgress_ = stage;

  bool raised = false;
  const bool keepsTool = id_ == "roof_new";
  // A stage above 98 percent counts as finished, which spares the player hunting for the last
  // specks.
  if ((stageDone || stageProgress_ > 0.98f) && !FlagFromText(GetValue("done"), false)) {
    SetValue("done", "true");
    CallScriptFunction("OnReady", "", false);
    raised = true;
    // The hook may have deleted this spot, so no member may be touched after this point; the event
    // was still raised, hence true.
    if (self.IsNull()) return true;
    if (!keepsTool) PutToolBack();
    if (!FlagFromText(GetValue("staged"), false)) TellBeautyDone();
    if (GetValue("mode") == "flat") model->Start();
  }
  if (model->CheckProgress(total, -1) && !FlagFromText(GetValue("clear"), false)) {
    SetValue("clear", "true");
    model->Start();
    CallScriptFunction("OnClear", "", true);
    raised = true;
    if (self.IsNull()) return true;
    if (!keepsTool) PutToolBack();
    if (FlagFromText(GetValue("no_effect"), false)) TellBeautyDone();
  }
  float mark = 0;
  model->CheckMarkProgress(mark);
  mark = AtMostOne(mark);
  // Polish counts only once the spot is clear, so "OnShine" cannot come before "OnClear".
  if (model->IsMarkDone() && FlagFromText(GetValue("clear"), false)) {
    if (!FlagFromText(GetValue("shining"), false)) {
      TellBeautyDone();
      SetValue("shining", "true");
      model->Start();
      CallScriptFunction("OnShine", "", true);
      raised = true;
      if (self.IsNull()) return true;
      // Unlike the two steps above, this one sends the tool home for "roof_new" as well.
      PutToolBack();
    }
    if (!FlagFromText(GetValue("sound"), false) && FlagFromText(GetValue("shining"), false)) {
      SetValue("sound", "true");
      if (quest) quest->AddEffect(new CPlaySndEffect("sounds/cleaner_done.ogg", false));
    }
  }
  // Tested again because the hooks and returns above may have used the tool up. The stored polish
  // figure moves only in this branch, so the next gain is measured from the last type 3 stroke.
  if (tool.IsSet() && tool->GetValue("type") == "3") {
    if (!tool->GetValue("heal").empty()) {
      if (model->IsClean() && !FlagFromText(GetValue("marked"), false)) {
        SetValue("marked", "true");
        model->marked = true;
        PutToolBack();
      }
      if (tool.IsSet() && mark != markProgress_) WearTool(*tool.Get(), mark - markProgress_);
    }
    markProgress_ = mark;
  }
  return raised;
}

bool CCleanEntity::OnClick(const TPoint& point) {
  const bool taken = CEntity::OnClick(point);
  // Only spots marked "pointed" are cleaned by a click; the result is the base class's answer in
  // every case.
  if (!FlagFromText(GetValue("pointed"), false)) return taken;
  CQuestHost* quest = GetQuest();
  TSafePointer<CEntity*> tool(quest ? quest->GetHand() : nullptr);
  if (tool.IsNull() || !HitTest(point)) return taken;
  if (!CallScriptFunction("Check", tool->GetId(), false)) return taken;
  if (tool.IsSet()) tool->CallScriptFunction("Bubbles", "on", false);
  CleanAt(point, 0);
  float stage = 0;
  CLayeredCleaner* model = GetTypedModel();
  if (model && model->CheckStageProgress(stage)) {
    if (!FlagFromText(GetValue("done"), false)) {
      SetValue("done", "true");
      CallScriptFunction("OnReady", "", false);
    }
  } else {
    // A click that leaves the stage incomplete withdraws "done", so a later click can raise
    // "OnReady" again.
    SetValue("done", "false");
  }
  return taken;
}

void CCleanEntity::Save(TXmlNode& node) {
  if (CLayeredCleaner* model = GetTypedModel()) {
    // The model writes straight into the value table, so this and the recount must come before the
    // base class saves the values.
    model->SaveState(values_);
    RecountStoredValues();
  }
  CEntity::Save(node);
}

void CCleanEntity::FitStars() {
  auto* stars = animator_ ? CastByTag<TCreFuncV2_RNDCellTex>(animator_->GetHandle("part.cpos")) : nullptr;
  CLayeredCleaner* model = GetTypedModel();
  if (!stars || !model || !model_) return;
  stars->SetSprite(model_->name);
  // Rows are passed before columns.
  stars->SetCells(model->GetCellSprite(), model->cells_y, model->cells_x);
}

void CCleanEntity::RefreshShine() {
  // Only raises the wish; the next accepted stroke passes the spot to the view, and ShowHint
  // clears it.
  if (!FlagFromText(GetValue("clear"), false) || !FlagFromText(GetValue("shining"), false)) hintWanted_ = true;
}

void CCleanEntity::ShowHint() {
  hintWanted_ = false;
  if (!animator_) return;
  CAnimator::CAnim* current = animator_->GetCurrentAnimation();
  // A "show" still playing is left alone, since restarting it on each call would keep it from
  // finishing.
  if (current && current->GetName() == "show" && current->IsPlaying()) return;
  PlayAnimation("show");
}

void CCleanEntity::HideHint() {
  if (!animator_ || animator_->GetCurrentAnimationName() != "show") return;
  CAnimator::CAnim* hide = animator_->GetAnimation("hide");
  auto* go = hide ? CastByTag<CAnimFunction1D>(hide->GetFunction("go")) : nullptr;
  if (!animator_->GetHandle("shine_trans.h") || !go || go->spline.Keys().size() < 2) return;
  const float v = animator_->GetHandleFloat("shine_trans.h");
  EditSplineKeys(go->spline, [&](std::vector<TSplineKey<float>>& keys) {
    // The fade starts at the present brightness and its second key moves in proportion: 0.35 puts
    // it at 0.325, and 0.175 at 0.1625. A half-lit hint thus neither jumps nor lingers.
    keys[0].val = v;
    keys[1].t = v / 0.35f * 0.325f;
  });
  PlayAnimation("hide");
}
