/*
 * Fills a card with the day's money, goal and verdict, and takes the window's size from the "back"
 * picture. The texts are set once in the constructor, so later changes to the results do not reach
 * the card. A click asks the parent fader to hide.
 */
#include "game/level/least_results.h"

#include "anim/models/text_model.h"
#include "engine/app/application.h"
#include "engine/strings/money_text.h"
#include "game/world/effects/expert_complete_effect.h"
#include "ui/model_bridge.h"
#include "ui/window_fader.h"

CLeastResults::CLeastResults(const std::string& popupId, const TDayResults& results, TTexturePool* pool)
    : popupId_(popupId) {
  SetName("popup");
  LoadAnimator("game/least_results.xml", pool);
  const TVec2 size = SpriteModelSize(GetAnimator().GetModel("back"));
  SetSize(static_cast<int32_t>(size.x), static_cast<int32_t>(size.y));
  const std::string money = Localize("money_template");
  if (auto* text = CastByTag<CText>(GetAnimator().GetModel("money")))
    text->SetText(Localize("results_money") + " <b>" + FormatMoneyText(money, results.money) + "</b><br>" +
                  Localize("results_goal") + " <b>" + FormatMoneyText(money, results.goal) + "</b>");
  if (auto* text = CastByTag<CText>(GetAnimator().GetModel("verdict")))
    text->SetText("<b>" + Localize(results.passed ? "results_passed" : "results_failed") + "</b>");
  GetAnimator().Update(0.0f);
  // The celebration is made invisible, not deleted, while the card is up.
  if (CExpertCompleteEffect* celebration = CExpertCompleteEffect::GetCurrent()) celebration->SetVisible(false);
}

// The click counts as handled even when the parent is no fader, in which case nothing closes.
bool CLeastResults::OnMouseDown(const TPoint&) {
  if (auto* fader = CastByTag<TWindowFader>(GetParent())) fader->RequestHide();
  return true;
}
