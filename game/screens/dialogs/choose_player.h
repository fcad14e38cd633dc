#pragma once
// The player list: one selectable row per profile (at most 5), and the buttons to
// delete, add and rename the current player.

#include <string>
#include <vector>

#include "game/screens/dialogs/popup.h"
#include "ui/buttons/button.h"

class CChoosePlayer;

// One player row: a "choose" button named after the player + "_user", captioned with
// the player's name. A selected row shows its pressed picture and ignores the mouse.
class TUserLabel : public CButton<CChoosePlayer> {
 public:
  KV_CLASS_TAG(TUserLabel, CButton<CChoosePlayer>)

  TUserLabel(TTexturePool* pool, CChoosePlayer* owner, const std::string& player);

  void Select();
  void Deselect();
  bool IsSelected() const { return selected_; }
  // The caption and the button name follow the new name.
  void SetName(const std::string& player);
  const std::string& GetPlayer() const { return player_; }

  bool OnMouseDown(const TPoint& point) override;
  bool OnMouseMove(const TPoint& point) override;
  bool OnMouseUp(const TPoint& point) override;

 private:
  std::string player_;
  bool selected_ = false;
};

// The player of a row's button name: the name without its trailing "_user" (and only
// that one); empty when the name does not end so.
std::string PlayerOfRowName(const std::string& buttonName);

class CChoosePlayer : public CPopup {
 public:
  KV_CLASS_TAG(CChoosePlayer, CPopup)

  // "effects/change_player.xml" through the global pool, "changeplayer" as its title.
  void Build() override;
  // Builds, adds "delete", "add" and "edit", a row per listed player (the current one
  // selected), then "ok", and places the popup under the name.
  void Setup(TWindowFader* fader, const std::string& name);
  void OnButton(const std::string& name) override;
  // Enter is "ok", Escape hides; every key is taken.
  bool OnKey(int32_t code) override;

  // A row at x 46, y 74 × (rows before it + 1).
  TUserLabel* AddUserLabel(const std::string& player);
  const std::vector<TUserLabel*>& Rows() const { return rows_; }

  // The callbacks of the name entry and the confirmation this list opens.
  bool AddPlayer(const std::string& name);
  bool RenamePlayer(const std::string& name);
  bool DeleteCurrentPlayer();

 private:
  // The dialogs this list opens live in faders of their own and may outlast it: their
  // callbacks reach it through a safe pointer.
  TSafePointer<TWindow*> Self() { return TSafePointer<TWindow*>(this); }
  TUserLabel* RowOf(const std::string& player) const;
  void SelectOnly(TUserLabel* row);
  void LayOutRows();

  std::vector<TUserLabel*> rows_;  // owned by the button list
};

// Every name of a profile list ";A;B;" in order.
std::vector<std::string> SplitUserList(const std::string& users);

// The player list in a dialog fader of its own under "change", shown.
CChoosePlayer* OpenChoosePlayer();

inline constexpr size_t kMaxPlayers = 5;
