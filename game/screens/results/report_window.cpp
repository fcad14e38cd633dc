#include "game/screens/results/report_window.h"

#include <algorithm>
#include <cmath>

#include "anim/core/engine_access.h"
#include "engine/app/application.h"
#include "engine/assets/asset_manager.h"
#include "engine/settings/game_progress.h"
#include "game/screens/results/dialog_money.h"
#include "platform/runtime/log.h"
#include "ui/window_fader.h"
#include "ui/window_manager.h"

namespace {

constexpr const char* kRestaurants[] = {"joe", "western", "boncafe", "franz_rest", "maldives", "tropic_bar",
                                        "grand_rest"};
constexpr float kRowStep = 72.0f;
// The rows wait this long before the count begins.
constexpr float kCountDelay = 1.0f;

}  // namespace

// Half the total a second, with the fraction of a unit carried over: truncated anew at
// every update, a small total (under 30 a second at 60 updates) never moved, and the
// report kept showing "+$0", or what one long frame had counted, while it paid the whole.
int64_t ReportCountStep(int64_t total, float dt, double& carry) {
  carry += static_cast<double>(total) / 2.0 * static_cast<double>(dt);
  const double step = std::trunc(carry);
  carry -= step;
  return static_cast<int64_t>(step);
}

CReportWindow::CReportWindow(const std::string& name) { SetResultName(name); }

CReportWindow::~CReportWindow() {
  cells_.clear();
  // A report that no click settled pays unless it is torn down while it is the dialog on
  // top. Its fader leaves the window list before it is deleted, so "on top" is read from
  // how it left: having faded out, or from under another window, it pays; closed while on
  // top and still open, it does not. Shutdown and the crash path take the whole list away
  // at once and settle nothing: the deposits stay for the next report.
  TWindowFader* fader = GetFader();
  const bool closed = fader && (fader->IsFinished() || fader->LeftListBelowTop());
  onSettled_ = nullptr;  // the opener may be gone already
  if (closed && !IsDiscardingWindows()) Settle();
}

void CReportWindow::Settle() {
  TGameProgress* progress = GetGameProgress();
  // Paid once: settled twice (a click, then the close) paid the deposits again.
  if (settled_ || !progress) return;
  settled_ = true;
  progress->mMoney += static_cast<float>(total_);
  progress->ResetDeposits();
  for (const char* restaurant : kRestaurants) progress->KeepLastScores(restaurant);
  LogInfo("Report '%s': %lld paid", GetPopupId().c_str(), static_cast<long long>(total_));
  if (onSettled_) onSettled_();
}

void CReportWindow::DrawOver() {
  for (const auto& cell : cells_) cell->Draw();
}

void CReportWindow::Update(float dt) {
  for (const auto& cell : cells_) cell->Update(dt);
  GetAnimator().Update(dt);
  timer_ += dt;
  if (timer_ <= kCountDelay || IsCountDone()) return;
  CReportCell& cell = *cells_[countingAt_];
  const int32_t left = cell.GetRemaining();
  if (left <= 0) {
    cell.SetRemaining(0);
    ++countingAt_;
    return;
  }
  const int64_t step = ReportCountStep(total_, dt, countCarry_);
  if (left - step > 0) {
    cell.SetRemaining(static_cast<int32_t>(left - step));
    CountUp(step);
  } else {
    cell.SetRemaining(0);
    CountUp(left);
    ++countingAt_;
  }
}

bool CReportWindow::OnMouseDown(const TPoint&) {
  Settle();
  RequestHide();
  return false;
}

void CReportWindow::Build() {
  GetAnimator().SetTexturePool(GlobalTexturePool());
  TAssetManager* assets = GetAssetManager();
  GetAnimator().SetAtlas(assets ? assets->FindBatch("reporter/") : nullptr);
  GetAnimator().Load("effects/reporter.xml", false);
  SetReportText(GetAnimator(), "report_caption", Localize("report_financial_report"));
  if (GetAnimator().GetAnimation("start")) GetAnimator().SetAnimation("start");
}

void CReportWindow::Show(TWindowFader* fader, const std::string& name) {
  Build();
  PlaceButtons(fader, name, 0, 0);
  const TRect rect = GetRect();
  SetRect(TRect(rect.left, rect.top - 50, rect.right, rect.bottom - 50));
  UpdateRect();
  nextX_ = 303.0f;
  nextY_ = 92.0f;
  total_ = 0;
  for (const char* restaurant : kRestaurants) total_ += AddCell(restaurant);
  counted_ = 0;
  CountUp(0);
  countingAt_ = 0;
  SetReportText(GetAnimator(), "continue_text", Localize("press"));
}

int32_t CReportWindow::AddCell(const std::string& restaurant) {
  TGameProgress* progress = GetGameProgress();
  // No progress (no player loaded): no row, rather than reading through null.
  if (!progress || progress->GetRestaurantState(restaurant) != 1) return 0;
  cells_.push_back(std::make_unique<CReportCell>(restaurant, static_cast<int32_t>(nextX_), static_cast<int32_t>(nextY_)));
  nextY_ += kRowStep;
  return std::max(cells_.back()->GetRemaining(), 0);
}

void CReportWindow::CountUp(int64_t amount) {
  counted_ += amount;
  SetReportText(GetAnimator(), "total_text", Localize("report_total") + DialogMoneyText(counted_));
}
