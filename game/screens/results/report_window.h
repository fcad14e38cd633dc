#pragma once
// The financial report: one row for each restaurant the player owns, with the money it
// made since the last report, and a total under them. From its second second on, the
// rows are counted into the total one after another, in about two seconds in all. Any
// click closes it and settles it at once: the whole total is paid, every deposit is
// cleared and the current scores become the last report's, so that a quit during its
// fade-out saves the report as paid. A report torn down from under another dialog pays
// too; one torn down while it is the top dialog, or by shutdown, does not.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/screens/dialogs/popup.h"
#include "game/screens/results/report_cell.h"

// How much one update counts: half the total per second. The part of a unit not yet
// counted is kept in `carry` for the next update.
int64_t ReportCountStep(int64_t total, float dt, double& carry);

class CReportWindow : public CPopup {
 public:
  KV_CLASS_TAG(CReportWindow, CPopup)

  // The name becomes the report's result id: the build's name + "_stats_daily", or the
  // restaurant the world map reports on.
  explicit CReportWindow(const std::string& name);
  // Pays, when no click has, if its fader has finished hiding it or left the window list
  // from under another window.
  ~CReportWindow() override;

  void DrawOver() override;
  void Update(float dt) override;
  // Any click settles and closes the report; the click is not taken.
  bool OnMouseDown(const TPoint& point) override;
  // Told once, when the report has paid: the opener lets go of the event that showed it,
  // so that a save made before the fade-out ends does not show the report again.
  void SetOnSettled(std::function<void()> onSettled) { onSettled_ = std::move(onSettled); }
  bool IsSettled() const { return settled_; }

  // "effects/reporter.xml" on the "reporter/" atlas, its caption, then "start".
  void Build() override;
  // Builds and places the report in the fader (50 above the centre) with a row for each
  // owned restaurant; the caller shows the fader.
  void Show(TWindowFader* fader, const std::string& name);
  // A row when the restaurant is owned; the amount it adds to the total.
  int32_t AddCell(const std::string& restaurant);
  void CountUp(int64_t amount);

  const std::vector<std::unique_ptr<CReportCell>>& Cells() const { return cells_; }
  int64_t GetTotal() const { return total_; }
  int64_t GetCounted() const { return counted_; }
  bool IsCountDone() const { return countingAt_ >= cells_.size(); }

 private:
  // Pays the total, clears the deposits and keeps the scores, once.
  void Settle();

  std::vector<std::unique_ptr<CReportCell>> cells_;
  std::function<void()> onSettled_;
  bool settled_ = false;
  size_t countingAt_ = 0;
  float nextX_ = 303.0f;
  float nextY_ = 92.0f;
  // Seven rows of up to the money limit each: summed in 64 bits.
  int64_t counted_ = 0;
  int64_t total_ = 0;
  float timer_ = 0.0f;
  double countCarry_ = 0.0;
};
