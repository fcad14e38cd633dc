/*
 * Shows the progress of clearing rubbish as five icons that fade from empty to half to full. The
 * constructor takes a place in the row, and Load then lists the pieces, closes the check script
 * and builds the icons at that place. Each Update counts the cleared pieces anew, turns the count
 * into full icons and a rest, and starts a fade where a picture has to change. Until Load has run
 * there are no animators, so the other methods test for them.
 */
#include "game/quest/panel/trash_task.h"

#include "anim/core/anim_function.h"
#include "anim/core/animation.h"
#include "anim/core/spline.h"
#include "anim/models/sprite_anim_model.h"
#include "engine/strings/flag_text.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "game/quest/panel/static_panel.h"
#include "game/quest/quest.h"
#include "game/world/entity_base.h"

namespace {

constexpr char kIconFile[] = "effects/trash_task.xml";
constexpr float kFadeTime = 0.5f;

bool IsPlaying(CAnimator& animator) {
  CAnimator::CAnim* current = animator.GetCurrentAnimation();
  return current && current->IsPlaying();
}

// A one-dimensional function over the handle with the two keys.
void SetFade(CAnimator::CAnim& animation, const std::string& name, const std::string& handle, float from, float to) {
  CAnimFunction* function = animation.GetFunction(name);
  if (!function) function = animation.AddFunction("1d", name);
  auto* fade = CastByTag<CAnimFunction1D>(function);
  if (!fade) return;
  fade->SetTargetPath(handle);
  // A function found by name still has the keys of its last fade, so they go before the new ones
  // are added.
  fade->spline.ClearKeys();
  fade->spline.Insert(TSplineKey<float>{0.0f, from, 0.0f});
  fade->spline.Insert(TSplineKey<float>{kFadeTime, to, 0.5f});
}

}  // namespace

CTrashTask::CTrashTask(TXmlNode& element, CStaticPanel& list)
    : IVisualTask(&list, list.GetQuest(), element, "TRASH", kWidth, kHeight, /*withCardAnimator=*/false) {
  // The corner must be set before Load, which places the icons from x_ and y_.
  const TPoint at = list.NextTaskPos(kWidth, kHeight);
  SetPos(at.x, at.y);
}

CTrashTask::~CTrashTask() = default;

void CTrashTask::Load(TXmlNode& element) {
  for (TXmlNode& child : ChildElements(element)) {
    if (child.IsName("ITEM")) {
      ListPiece(child.GetAttribute("entity"), std::string());
    } else if (child.IsName("TEXT")) {
      const std::string type = child.GetAttribute("trash_type");
      for (TXmlNode& item : ChildElements(child, "ITEM")) ListPiece(item.GetAttribute("entity"), type);
      child.ResetChildren();
    }
  }
  element.ResetChildren();
  // Closes the Lua function that the ListPiece calls extended, so no piece may be listed after it.
  FinishCheckScript();
  // Pieces per icon, as a fraction: 12 pieces give 2.4, and none give 0, which Update tests for.
  share_ = static_cast<float>(items_.size()) / static_cast<float>(kIconCount);
  for (int i = 0; i < kIconCount; ++i) {
    TTrashIcon& icon = icons_[i];
    icon.animator = std::make_unique<CAnimator>();
    icon.animator->SetTexturePool(quest_ ? quest_->GetPool() : nullptr);
    icon.animator->Load(kIconFile, false);
    auto* picture = CastByTag<CSpriteAnimModel>(icon.animator->GetModel("1"));
    const int32_t w = picture ? picture->GetWidth() : 0, h = picture ? picture->GetHeight() : 0;
    // The icons stand 130 apart, starting 10 right of the corner. The handle takes the centre,
    // hence the added half sizes.
    const int32_t left = x_ + 10 + 130 * i, top = y_ - 4;
    if (auto* pos = CastByTag<CVectorHandle>(icon.animator->GetHandle("pos.h")))
      pos->SetValue(TVec2(static_cast<float>(left + w / 2), static_cast<float>(top + h / 2)));
    icon.animator->Update(0.0f);
    icon.state = 1;
  }
}

void CTrashTask::ListPiece(const std::string& entityId, const std::string& type) {
  // Each piece adds a line that answers 'false' while it exists, so the closing 'true' is reached
  // only when none is left.
  CBaseEntity* entity = BuildCheckScript(entityId, "if((Exist('", "')=='true')) then return 'false' end;");
  if (entity && !type.empty()) entity->SetValue("trash_type", type);
}

int CTrashTask::ClearedCount() const {
  int cleared = 0;
  for (const auto& [id, entity] : items_) {
    const CBaseEntity* piece = entity.Get();
    // A piece counts as cleared as soon as it is gone, flying or flagged "del", so an icon can
    // fill before the check script answers 'true'.
    if (!piece || piece->GetLocation() == kEntityFlying || FlagFromText(piece->GetValue("del"), false)) ++cleared;
  }
  return cleared;
}

void CTrashTask::Update(float dt) {
  if (!icons_[0].animator) return;
  // Without pieces there is nothing to fill: the icons stay empty until the task hides
  // (dividing by the zero share filled them with NaN).
  if (share_ > 0.0f) {
    const float cleared = static_cast<float>(ClearedCount());
    // With 12 pieces and 7 cleared, 7 / 2.4 gives 2 full icons and a rest of (7 - 4.8) / 2.4,
    // about 0.92, so the third icon shows half.
    const int full = static_cast<int>(cleared / share_);
    const float rest = (cleared - static_cast<float>(full) * share_) / share_;
    for (int i = 0; i < kIconCount; ++i) {
      if (i < full) {
        SetIconState(icons_[i], 3);
      } else if (i == full) {
        // Rounding can cut the full count one too low; the rest is then about 1 and the icon still
        // counts as full.
        if (rest >= 1.0f) {
          SetIconState(icons_[i], 3);
        } else if (rest > 0.5f) {
          SetIconState(icons_[i], 2);
        }
      }
    }
  }
  for (TTrashIcon& icon : icons_) icon.animator->Update(dt);
}

// An icon may go back to a picture it showed before: its animation is made again for
// the picture it leaves now.
void CTrashTask::SetIconState(TTrashIcon& icon, int n) {
  // Update asks for the same state on every frame; without this test the fade would start over
  // each time.
  if (icon.state == n) return;
  const std::string name = "change" + std::to_string(n);
  CAnimator::CAnim* change = icon.animator->GetAnimation(name);
  if (!change) change = icon.animator->AddAnimation(name);
  if (!change) return;
  SetFade(*change, "show", std::to_string(n) + ".trans", 0.0f, 1.0f);
  // Needs the old state, so icon.state is changed only afterwards. Going from 1 to 2, "2.trans"
  // rises to 1 while "1.trans" falls to 0.
  SetFade(*change, "hide", std::to_string(icon.state) + ".trans", 1.0f, 0.0f);
  change->SetActiveFunctionName("show");
  icon.state = n;
  icon.animator->SetAnimation(name);
}

void CTrashTask::Draw() {
  for (TTrashIcon& icon : icons_)
    if (icon.animator) icon.animator->Draw();
}

void CTrashTask::Show() {
  shown_ = true;
  for (TTrashIcon& icon : icons_)
    if (icon.animator) icon.animator->SetAnimation("show");
}

void CTrashTask::Hide() {
  // The flag and the animation go together: the list frees the slot once the flag is set and
  // IsAnimating turns false.
  hideRequested_ = true;
  for (TTrashIcon& icon : icons_)
    if (icon.animator) icon.animator->SetAnimation("hide");
}

bool CTrashTask::IsAnimating() {
  if (!icons_[0].animator) return false;
  // The first icon speaks for all five, as Show and Hide start them together. Having no current
  // animation counts as still animating, which holds back the replacement.
  return !icons_[0].animator->GetCurrentAnimation() || IsPlaying(*icons_[0].animator);
}

bool CTrashTask::IsItemPending(const std::string& entityId) const {
  auto* quest = dynamic_cast<CQuest*>(quest_);
  // Without a CQuest behind the task no piece is pending.
  return quest && FlagFromText(quest->Exist(entityId), false);
}
