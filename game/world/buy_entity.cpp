/*
 * Runs an offer in the build scene until it is bought. While "glow_effect" is true, OnMouseOver
 * fades the picture in and out, and OnClick opens a TConfirm with the price. Buy takes the price
 * from the player's money, then sets "placed" and clears "glow_effect", which ends the offer's
 * hover and click handling. The constructor reads the same two values, so they also decide how a
 * loaded entity comes up.
 */
#include "game/world/buy_entity.h"

#include "anim/core/anim_function.h"
#include "anim/core/animation.h"
#include "anim/core/spline.h"
#include "engine/app/application.h"
#include "engine/settings/game_progress.h"
#include "engine/strings/flag_text.h"
#include "engine/strings/money_text.h"
#include "engine/util/number_in_range.h"
#include "game/world/effects/confirm.h"
#include "game/world/effects/particle_effect.h"
#include "game/world/effects/pricer.h"
#include "game/world/script/quest_host.h"
#include "game/world/view.h"
#include "platform/runtime/log.h"

namespace {
constexpr char kBuyShine[] = "effects/buy_shine.xml";
// Seconds of a full hover fade.
constexpr float kHoverFadeSeconds = 0.1f;
}  // namespace

CBuyEntity::CBuyEntity(TXmlNode& element, CView* view) : CEntity(element, view) {
  // Only NaN and what lies past the int range are mended (logged): a plain cast of them
  // would be undefined.
  price_ = ReadWholeNumber(GetValue("price"), "price");
  // A price of 0 is replaced, so no offer is given away for nothing.
  if (price_ == 0) price_ = kDefaultPrice;
  kind_ = "BUY";
  // An offer saved while the pointer was over it starts transparent again like any other;
  // its saved "show_main" would keep the hover from ever fading it in.
  if (FlagFromText(GetValue("glow_effect"), false) && FlagFromText(GetValue("show_main"), false))
    SetValue("show_main", "false");
  draw_ = false;
  CDrawableEntity::SetValue("draw", "false");
  if (FlagFromText(GetValue("glow_effect"), false)) Glow(kBuyShine);
  if (FlagFromText(GetValue("placed"), false)) SetDraw(true);
  // An offer made from its element stands in its final state at once, rather than playing "show"
  // in front of the player.
  if (animator_) animator_->FinishAnimation();
  // For the id "table" the shadow is the entity "table_shad"; if the view already has it, it is
  // brought to its final state as well.
  auto* shadow = view ? CastByTag<CDrawableEntity>(view->FindEntity(GetId() + "_shad")) : nullptr;
  if (shadow && shadow->GetAnimator()) {
    shadow->GetAnimator()->FinishAnimation();
    shadow->Update(0.0f);
  }
}

CBuyEntity::~CBuyEntity() {
  ClearSafePointers();
  // The confirmation outlives nothing it points at: it holds its owner by safe pointer.
  confirm_ = nullptr;
}

// The name passed in is ignored: an offer uses the buy shine whatever the caller asks for.
void CBuyEntity::Glow(const std::string&) {
  CEntity::Glow(kBuyShine);
  if (FlagFromText(GetValue("alpha_check"), false)) SetClickMode(false);
  SetDraw(true);
  PlayAnimation("show");
  Update(0.0f);
  FitStars();
  if (CQuestHost* quest = GetQuest()) quest->AddEffect(new CPricer(this));
}

bool CBuyEntity::OnClick(const TPoint& point) {
  CQuestHost* quest = GetQuest();
  // An offer is for sale only while it glows, with an empty hand and "buy" not set; any other
  // click is left to CEntity.
  const bool forSale = quest && !quest->GetHand() && !FlagFromText(GetValue("buy"), false) &&
                       FlagFromText(GetValue("glow_effect"), false);
  if (!forSale) return CEntity::OnClick(point);
  // A further click while this offer's own confirmation is up is swallowed, so the confirmation is
  // not built again.
  if (confirm_ && quest->GetModalEffect() == confirm_) return true;
  const std::string priceText = FormatMoneyText(Localize("money_template"), price_);
  const TPoint at = GetEntityPartPos();
  const int32_t h = model_ ? model_->height : 0;
  // The confirmation is placed half the picture's height above the entity's point: y 300 and
  // height 80 give 260. Without a model the height counts as 0.
  auto* confirm = new TConfirm(this, priceText, GetValue("label"), at.x, at.y - h / 2);
  confirm_ = confirm;
  quest->SetModalEffect(confirm);
  return true;
}

void CBuyEntity::Buy() {
  CQuestHost* quest = GetQuest();
  TGameProgress* progress = GetGameProgress();
  // No progress record (no game loaded): logged and treated as no money, rather than
  // reading the player's money through null.
  if (!progress) {
    LogError("Buying '%s': no progress record holds the player's money", GetId().c_str());
    if (quest) quest->ShowNoMoney();
    return;
  }
  const float money = progress->mMoney - static_cast<float>(price_);
  // Spending everything is allowed: 100 less a price of 100 leaves 0, which is not below zero.
  if (money < 0.0f) {
    if (quest) quest->ShowNoMoney();
    return;
  }
  progress->mMoney = money;
  if (quest && model_) {
    const float w = static_cast<float>(model_->width), h = static_cast<float>(model_->height);
    auto* burst = new CParticleEffect(quest->GetPool(), "effects/build_buy.xml", static_cast<float>(model_->x) + w * 0.5f,
                                      static_cast<float>(model_->y) + h * 0.5f, w, h);
    quest->AddEffect(burst);
    burst->Start();
  }
  SetValue("placed", "true");
  SetValue("glow_effect", "false");
  // Without a quest the purchase still stands; only the effects, the task and the script hook are
  // skipped.
  if (!quest) return;
  const std::string id = GetId();
  quest->ShowEffect(id, "rise_short");
  quest->ShowEffect(id + "_shad", "rise_short");
  const std::string task = GetValue("task");
  if (!task.empty() && quest->IsBuildMode()) quest->CheckTask(task);
  // The hook is optional, so it is called only when the script text contains exactly "function
  // Build".
  if (GetScriptText().find("function Build") != std::string::npos && GetScript())
    GetScript()->CallHook("Build", {});
}

bool CBuyEntity::OnMouseOver(const TPoint& previous, const TPoint& current) {
  CQuestHost* quest = GetQuest();
  if (!FlagFromText(GetValue("glow_effect"), false) || !quest || quest->GetHand() || quest->IsToolsPanelShown())
    return true;
  if (!animator_) return true;
  // The previous point counts too, so the move that leaves the picture does not fade it yet; the
  // next one outside does. "show_main" and "hide_main" are switched together so that each fade
  // starts once, and while confirm_ is set the picture stays visible.
  if (HitTest(current) || HitTest(previous)) {
    if (animator_->GetAnimation("show_main") && !FlagFromText(GetValue("show_main"), false)) {
      FadePicture("show_main", "shows", true);
      SetValue("show_main", "true");
      SetValue("hide_main", "false");
    }
  } else if (!confirm_ && animator_->GetAnimation("hide_main") && !FlagFromText(GetValue("hide_main"), false) &&
             animator_->GetHandleFloat("trans.h") > 0.0f) {
    FadePicture("hide_main", "hides", false);
    SetValue("show_main", "false");
    SetValue("hide_main", "true");
  }
  animator_->Update(0.0f);
  return true;
}

void CBuyEntity::FadePicture(const char* animation, const char* function, bool fadeIn) {
  // The opacity is read before the animation starts, which would set it to its first key.
  const float t = animator_->GetHandleFloat("trans.h");
  CAnimator::CAnim* anim = animator_->GetAnimation(animation);
  if (auto* f = anim ? CastByTag<CAnimFunction1D>(anim->GetFunction(function)) : nullptr) {
    // A fade that starts part-way keeps its speed: from an opacity of 0.25, fading in takes 0.75 *
    // 0.1 = 0.075 s and fading out 0.025 s.
    const float duration = (fadeIn ? 1.0f - t : t) * kHoverFadeSeconds;
    EditSplineKeys(f->spline, [&](std::vector<TSplineKey<float>>& keys) {
      keys.front().val = t;
      keys.back().t = duration;
    });
  }
  PlayAnimation(animation);
}

bool CBuyEntity::IntersectsRect(const TPoint& a, const TPoint& b) const {
  if (!model_) return false;
  const float x = static_cast<float>(model_->x), y = static_cast<float>(model_->y);
  const float w = static_cast<float>(model_->width), h = static_cast<float>(model_->height);
  // The model's box is widened by one and a half times its size on each side: x 100 and width 40
  // give 40 to 200. The test expects a as the upper left and b as the lower right corner, and
  // touching edges count as meeting.
  const int32_t left = static_cast<int32_t>(x - 1.5f * w), top = static_cast<int32_t>(y - 1.5f * h);
  const int32_t right = static_cast<int32_t>(x + 2.5f * w), bottom = static_cast<int32_t>(y + 2.5f * h);
  return !(b.x < left || b.y < top || right < a.x || bottom < a.y);
}
