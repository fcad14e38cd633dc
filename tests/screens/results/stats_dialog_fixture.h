#pragma once
// The started engine with a fresh progress record, for the results card, the financial
// report and the statistics panel, with readers for their texts and handles.

#include <string>

#include "anim/core/animator.h"
#include "anim/core/handle.h"
#include "anim/models/text_model.h"
#include "engine/settings/game_progress.h"
#include "engine/settings/settings.h"
#include "tests/support/game/dialog_fixture.h"

class StatsDialogTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    progress_ = TGameProgress::Create(*GetSettingsStore());
  }
  void TearDown() override {
    TGameProgress::Drop();
    DialogTest::TearDown();
  }

  // A restaurant the player owns, with its scores (the last report's too) and deposit.
  void Own(const std::string& restaurant, int stars, int lastStars, int hats, int lastHats, int deposit) {
    progress_->mStates[restaurant] = 1;
    progress_->mCScores[restaurant] = TScoreRecord(stars, lastStars, 6);
    progress_->mBScores[restaurant] = TScoreRecord(hats, lastHats, 5);
    progress_->mBuildInfo[restaurant].deposit = deposit;
  }

  static std::string TextOf(CAnimator& animator, const std::string& model) {
    auto* text = CastByTag<CText>(animator.GetModel(model));
    return text ? text->GetText() : "<no " + model + ">";
  }
  static float FloatOf(CAnimator& animator, const std::string& path) {
    CFloatHandle* handle = AsFloatHandle(animator.GetHandle(path));
    return handle ? handle->GetValue() : -1.0f;
  }

  TGameProgress* progress_ = nullptr;
};
