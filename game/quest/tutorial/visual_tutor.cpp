/*
 * Implements what a stage shows or times: arrows, text windows and animations driven by an
 * animator, and delays that run a piece of Lua. Finish starts an animated visual's "end"
 * animation, Update sets finished_ once that has stopped, and the stage then erases the visual.
 * SaveScript returns the Lua call that makes the visual again, or nothing when it is already
 * ending, so a save does not bring it back.
 */
#include "game/quest/tutorial/visual_tutor.h"

#include "anim/core/handle.h"
#include "anim/models/sprite_transform_model.h"
#include "anim/models/text_model.h"
#include "engine/app/application.h"
#include "engine/assets/asset_manager.h"
#include "engine/math/float_math.h"
#include "engine/util/string_util.h"
#include "game/quest/tutorial/saved_init.h"
#include "game/quest/tutorial/tutorial.h"
#include "game/world/movers/script_mover.h"
#include "platform/runtime/log.h"
#include "ui/script/script_pool.h"

namespace {

TTexturePool* GlobalPool() {
  TAssetManager* assets = GetAssetManager();
  return assets ? assets->GetGlobalPool() : nullptr;
}

void LoadVisual(CAnimator& animator, const char* file) {
  animator.SetTexturePool(GlobalPool());
  animator.Load(file, false);
}

void SetPosition(CAnimator& animator, float x, float y) {
  if (CVectorHandle* pos = AsVectorHandle(animator.GetHandle("pos.h"))) pos->SetValue(TVec2(x, y));
}

}  // namespace

// ---- the animated kinds ----

bool IAnimatedVisual::IsEnding() const { return Animator().GetCurrentAnimationName() == "end"; }

void IAnimatedVisual::Finish() {
  // A second call must not start the ending over.
  if (IsEnding() || finished_) return;
  CAnimator& animator = Animator();
  if (!animator.GetAnimation("end")) {
    // Without an ending it would run until the stage goes, and the stage would never end.
    LogWarning("tutorial visual %s: %s has no animation \"end\", it ends at once", id_.c_str(),
               animator.GetFileName().c_str());
    finished_ = true;
    return;
  }
  animator.SetAnimation("end");
}

void IAnimatedVisual::Update(float dt) {
  CAnimator& animator = Animator();
  animator.Update(dt);
  if (IsEnding() && CurrentAnimationStopped(animator)) finished_ = true;
}

// ---- TArrow ----

TArrow::TArrow(std::string id) : IAnimatedVisual(std::move(id)) {
  LoadVisual(animator_, "tutorial/tutor_arrow.xml");
  animator_.SetAnimation("start");
}

void TArrow::SetPlacement(float x, float y, float turn) {
  x_ = FormatString("%d", TruncToInt(x));
  y_ = FormatString("%d", TruncToInt(y));
  // Keeps the opposite sign of turn, which is the angle the script gave, so the saved call can be
  // passed to CreateArrow as it is.
  angle_ = FormatString("%f", static_cast<double>(-turn));
  SetPosition(animator_, x, y);
  // The handle takes radians: a turn of -90 becomes about -1.5708.
  if (CFloatHandle* angle = AsFloatHandle(animator_.GetHandle("angle.h"))) angle->SetValue(turn / 180.0f * 3.14159f);
}

std::string TArrow::SaveScript() const {
  if (IsEnding()) return std::string();
  return LuaCall("CreateArrow", {id_, angle_, x_, y_});
}

// ---- TVMessage ----

TVMessage::TVMessage(std::string id, std::string textId, float x, float y)
    : IAnimatedVisual(std::move(id)), textId_(std::move(textId)) {
  LoadVisual(animator_, "tutorial/window.xml");
  if (auto* text = CastByTag<CText>(animator_.GetModel("text"))) text->SetText(Localize(textId_));
  SetPosition(animator_, x, y);
  if (auto* press = CastByTag<CText>(animator_.GetModel("press"))) press->SetText(Localize("press"));
  animator_.SetAnimation("start");
  animator_.Update(0.0f);
  x_ = FormatString("%d", TruncToInt(x));
  y_ = FormatString("%d", TruncToInt(y));
}

std::string TVMessage::GetModelText(const std::string& model) const {
  const auto* text = CastByTag<CText>(animator_.GetModel(model));
  return text ? text->GetText() : std::string();
}

// Placed by the "pos.h" handle and sized by the "back" model: at 262, 262 with a back of 300 by
// 100 it reaches to 562, 362. Without such a model the size is zero.
TRect TVMessage::GetRect() const {
  const TVec2 pos = animator_.GetHandleVector("pos.h");
  auto* back = CastByTag<CSpriteTransformModel>(animator_.GetModel("back"));
  const float w = back ? static_cast<float>(back->GetWidth()) : 0.0f;
  const float h = back ? static_cast<float>(back->GetHeight()) : 0.0f;
  return TRect(TruncToInt(pos.x), TruncToInt(pos.y), TruncToInt(pos.x + w), TruncToInt(pos.y + h));
}

bool TVMessage::OnMouseDown(const TPoint& point) {
  // A text with the id "static" lets presses through and is not closed by them.
  if (!GetRect().Contains(point) || id_ == "static") return false;
  if (animator_.GetCurrentAnimation() && !IsEnding()) Finish();
  // A press during the ending is still taken, so it does not reach the screen below.
  return true;
}

std::string TVMessage::SaveScript() const {
  if (IsEnding()) return std::string();
  return LuaCall("CreateText", {id_, textId_, x_, y_});
}

// ---- TAnim ----

TAnim::TAnim(std::string id, std::string file)
    : IAnimatedVisual(std::move(id)), mover_(std::make_unique<CScriptMover>(GlobalPool(), file, "start")),
      file_(std::move(file)) {}

TAnim::~TAnim() = default;

CAnimator& TAnim::Animator() { return *mover_->GetAnimator(); }

void TAnim::SetShown(bool shown) {
  const char* wanted = shown ? "start" : "hide";
  // Set only on a change, so repeated calls do not restart the animation.
  if (Animator().GetCurrentAnimationName() != wanted) mover_->SetAnimation(wanted);
}

std::string TAnim::SaveScript() const {
  if (IsEnding()) return std::string();
  return LuaCall("CreateAnim", {id_, file_});
}

// ---- TDelay ----

void TDelay::Update(float dt) {
  if (finished_) return;
  elapsed_ += dt;
  // With a delay of 2 and steps of 0.5, the fourth update runs the script.
  if (!(delay_ <= elapsed_)) return;  // a delay that is no number never comes
  finished_ = true;
  RunScript();
}

// Acts on the current stage, not on a stage of its own. The text gets a fresh Lua state that is
// gone on return, so it cannot see the stage script's globals and reaches its hooks through
// RunTutorGlobal.
void TDelay::RunScript() {
  ITutorial* stage = CurrentTutorialStage();
  if (text_.empty() || !stage) return;
  TScriptPool pool(1, "tutorial delay " + id_);
  // Registered before loading, the reverse of TMScript, because the text does its work as it is
  // loaded.
  stage->RegisterScriptFunctions(pool);
  pool.Load(text_);
}
