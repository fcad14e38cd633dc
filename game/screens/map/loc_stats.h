#pragma once
// A location's statistics card on the world map: its text, its map's name, its picture,
// and two dials for the cook score (stars) and the builder score (hats).

#include <string>

#include "game/screens/dialogs/modal_text_message.h"

class CLocStats : public CModalTextMessage {
 public:
  KV_CLASS_TAG(CLocStats, CModalTextMessage)

  CLocStats(const std::string& locationName, const std::string& mapName);
  // "effects/stats.xml" through the global pool.
  void Build() override;
  // Fills the card (texts, picture, the two dials) and places it without a fader under
  // the name; the map adds it as its child and positions it.
  void Show(const std::string& name);
  using CModalTextMessage::Show;
  const std::string& GetLocationName() const { return locationName_; }
  // Nothing while a dialog is open over the map.
  void Draw() override;

 private:
  std::string locationName_;
  std::string mapName_;
};
