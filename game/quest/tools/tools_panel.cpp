/*
 * Slides the tools panel between a closed spot at the screen's right edge and its open spot, and
 * joins the panel to its content. The effect file supplies the animations "move" and "hide"; Show
 * overwrites the ends of both paths with the panel's constants, so the two slides mirror each
 * other. The constructor calls Show first, then sizes the panel by its back picture, and gives the
 * content its quest before installing it.
 */
#include "game/quest/tools/tools_panel.h"

#include "anim/core/anim_function.h"
#include "anim/core/animation.h"
#include "anim/core/spline.h"
#include "anim/models/sprite_anim_model.h"
#include "engine/assets/asset_manager.h"
#include "engine/assets/texture_pool.h"
#include "game/quest/tools/tools_content.h"
#include "game/world/script/quest_host.h"
#include "platform/runtime/log.h"

namespace {

constexpr char kToolsMoveFile[] = "effects/tools_move.xml";
constexpr char kBackPicture[] = "tools/batch_1.png";

// Both animations keep their path in a function called "move"; null when the animation or that
// function is absent.
CAnimFunction2D* Path(CAnimator& animator, const std::string& animation) {
  CAnimator::CAnim* anim = animator.GetAnimation(animation);
  return anim ? CastByTag<CAnimFunction2D>(anim->GetFunction("move")) : nullptr;
}

// Only the first and last keys change, so the keys between them stay as the file has them. The
// path needs at least one key.
void SetEnds(CAnimFunction2D* path, TVec2 from, TVec2 to) {
  if (!path) return;
  EditSplineKeys(path->spline, [&](std::vector<TSplineKey<TVec2>>& keys) {
    keys.front().val = from;
    keys.back().val = to;
  });
}

}  // namespace

// Its pictures load through a pool of its own: the panel outlives the build whose pool
// it first drew from, and drew freed pictures after it.
CToolsPanel::CToolsPanel(CQuestHost* quest, CView* tools)
    : pool_(GetAssetManager() ? std::make_unique<TTexturePool>() : nullptr) {
  SetOwner(quest);
  Show(pool_.get());
  int32_t width = 0, height = 0;
  if (auto* back = CastByTag<CSpriteAnimModel>(GetAnimator().GetModel("back"))) {
    back->SetTexture(kBackPicture);
    width = back->GetWidth();
    height = back->GetHeight();
  }
  // Show ran before the picture's size was known, so the rectangle is set again here with the real
  // width and height.
  SetRect(TRect(kClosedLeft, kTop, kClosedLeft + width, kTop + height));
  UpdateRect();
  SetBackPicture(kBackPicture, static_cast<float>(width) / 2.0f, static_cast<float>(height) / 2.0f);
  auto* content = new CToolsContent(this, tools);
  content->SetQuest(quest);
  SetContent(content);
  shown_ = false;
}

CToolsPanel::~CToolsPanel() = default;

void CToolsPanel::Show(TTexturePool* pool) {
  CAnimator& animator = GetAnimator();
  // Set before Load, so that the pictures come from this pool.
  animator.SetTexturePool(pool);
  animator.Load(kToolsMoveFile, false);
  const TVec2 closed(static_cast<float>(kClosedLeft), static_cast<float>(kTop));
  const TVec2 open(static_cast<float>(kOpenLeft), static_cast<float>(kTop));
  SetEnds(Path(animator, "move"), closed, open);
  SetEnds(Path(animator, "hide"), open, closed);
  // Without both paths the panel could not slide in and out again, so it is not marked slidable.
  MarkSlidable(Path(animator, "move") != nullptr && Path(animator, "hide") != nullptr);
  const TRect& rect = GetRect();
  // Back to the closed corner with the size kept.
  SetRect(TRect(kClosedLeft, kTop, kClosedLeft + rect.right - rect.left, kTop + rect.bottom - rect.top));
  UpdateRect();
  shown_ = false;
}

void CToolsPanel::Hide() {
  if (IsMoving()) return;
  GetAnimator().SetAnimation("hide");
  shown_ = false;
}

bool CToolsPanel::OnMouseMove(const TPoint& point) {
  IPanel::OnMouseMove(point);
  return true;
}

// Falls back to the constants, (620, 52), when there is no path to read.
TPoint CToolsPanel::GetOpenPos() {
  CAnimFunction2D* path = Path(GetAnimator(), "move");
  if (!path || path->spline.Keys().empty()) return TPoint(kOpenLeft, kTop);
  const TVec2 last = path->spline.Keys().back().val;
  return TPoint(static_cast<int32_t>(last.x), static_cast<int32_t>(last.y));
}

void CToolsPanel::SetOwnerQuest(CQuestHost* quest) {
  GetTools().SetQuest(quest);
  SetOwner(quest);
}

// The cast relies on the constructor having installed a CToolsContent; any other content would
// break it.
CToolsContent& CToolsPanel::GetTools() const { return *static_cast<CToolsContent*>(GetContent()); }
