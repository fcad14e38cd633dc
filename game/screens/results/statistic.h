#pragma once
// The card that closes a cooking day: the money earned, counted up from 0 in about a
// second over a looping coin sound, the day's goal, the restaurant's rating text, its
// stars and hats, and a hat animation that tells whether the goal was reached and a new
// hat won. A fanfare plays while the music and the ambience wait; "ok" closes the card.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/sound/sound_handle.h"
#include "game/level/day_makers.h"
#include "game/screens/dialogs/popup.h"

// The hat animation of the card: empty when none plays.
std::string ResultsHatAnimation(bool passed, bool golden, int32_t hats);

class CStatistic : public CPopup {
 public:
  KV_CLASS_TAG(CStatistic, CPopup)

  // The card of the restaurant (its id for the rating text and the scores), with its
  // "ok" button at (289, 335).
  explicit CStatistic(const std::string& restaurant);
  // Starts the music and the ambience again and stops the coin loop; a fanfare still
  // playing goes on to its end.
  ~CStatistic() override;

  // "effects/statistic.xml" on the "dialogs/statistic/" atlas, then "reset".
  void Build() override;
  // The count-up: the shown money reaches the amount one second after SetResults.
  void Update(float dt) override;
  // The day's figures; golden when the day was already won with its golden hat.
  void SetResults(int32_t earned, int32_t goal, bool passed, bool golden);
  void ShowMoney(int32_t value);

  bool IsCounting() const { return counting_; }
  TSoundHandle* Fanfare() const { return fanfare_.get(); }

 private:
  float countTime_ = 0.0f;
  float amount_ = 0.0f;
  bool counting_ = false;
  std::string id_;
  TPopupButton* ok_ = nullptr;
  // Handed to the music player when the card goes before the fanfare ends.
  std::unique_ptr<TSoundHandle> fanfare_;
};

// The cooking day's results maker: the card built, its labels filled, placed in the
// day's fader under the name "popup", centred over the table, then given the day's
// figures.
CStatistic* MakeDayResultsCard(TWindowFader* fader, const std::string& restaurant, const TDayResults& results);
