/*
 * Keeps a column of player rows in step with the stored profiles. Setup splits the stored list
 * into rows. A press on a row makes that player current, while edit, add and delete open a dialog
 * whose callback comes back to RenamePlayer, AddPlayer or DeleteCurrentPlayer. Rows are looked up
 * by player name, so rows_, the button list and the settings have to change together.
 */
#include "game/screens/dialogs/choose_player.h"

#include <algorithm>

#include "anim/core/engine_access.h"
#include "engine/app/engine_main.h"
#include "engine/settings/settings.h"
#include "game/screens/dialogs/confirm_menu.h"
#include "game/screens/dialogs/dialog_fader.h"
#include "game/screens/dialogs/enter_name.h"

namespace {

constexpr char kRowSuffix[] = "_user";
// sizeof counts the closing zero of the literal, so 6 - 1 gives the 5 visible characters.
constexpr size_t kRowSuffixLength = sizeof(kRowSuffix) - 1;
constexpr float kRowX = 46.0f;
constexpr float kRowStep = 74.0f;

}  // namespace

// Only a trailing suffix is cut: cutting at the first "_user" would take a player named
// "a_user_b" for "a" and select the wrong player.
std::string PlayerOfRowName(const std::string& buttonName) {
  // The <= also refuses a bare "_user", which would leave no name. For "Ann_user" (8 characters)
  // the comparison starts at 3 and the result is "Ann".
  if (buttonName.size() <= kRowSuffixLength ||
      buttonName.compare(buttonName.size() - kRowSuffixLength, kRowSuffixLength, kRowSuffix) != 0) {
    return std::string();
  }
  return buttonName.substr(0, buttonName.size() - kRowSuffixLength);
}

std::vector<std::string> SplitUserList(const std::string& users) {
  std::vector<std::string> names;
  // Index 0 is the leading ';'. In ";A;B;" the ';' at 2 yields "A" and moves start to 3, then the
  // one at 4 yields "B". A doubled ';' adds nothing, and a name counts only once its closing ';'
  // is met.
  size_t start = 1;
  for (size_t i = 1; i < users.size(); ++i) {
    if (users[i] != ';') continue;
    if (i > start) names.push_back(users.substr(start, i - start));
    start = i + 1;
  }
  return names;
}

TUserLabel::TUserLabel(TTexturePool* pool, CChoosePlayer* owner, const std::string& player)
    : CButton<CChoosePlayer>(pool, owner, player + kRowSuffix, "choose"), player_(player) {
  SetHandler(&CChoosePlayer::OnButton);
  SetCaption(player, "fonts/buttons_fnt.mvec", 0.75f, 20, 0xFF000000u);
}

void TUserLabel::Select() {
  selected_ = true;
  Show(images_.down);
}

void TUserLabel::Deselect() {
  selected_ = false;
  Show(images_.normal);
}

void TUserLabel::SetName(const std::string& player) {
  player_ = player;
  // OnButton cuts the player out of the button name, so this must change along with player_ or a
  // press would look for the old name.
  name_ = player + kRowSuffix;
  SetCaption(player, "fonts/buttons_fnt.mvec", 0.75f, 20, 0xFF000000u);
}

// The selected row takes no mouse: as a plain button, a press and release on it would show
// its normal picture and the current player would look unselected.
bool TUserLabel::OnMouseDown(const TPoint& point) {
  return !selected_ && CButton<CChoosePlayer>::OnMouseDown(point);
}

bool TUserLabel::OnMouseMove(const TPoint& point) {
  return !selected_ && CButton<CChoosePlayer>::OnMouseMove(point);
}

bool TUserLabel::OnMouseUp(const TPoint& point) {
  return !selected_ && CButton<CChoosePlayer>::OnMouseUp(point);
}

void CChoosePlayer::Build() {
  GetAnimator().SetTexturePool(GlobalTexturePool());
  GetAnimator().Load("effects/change_player.xml", false);
  SetText("changeplayer", "text");
}

void CChoosePlayer::Setup(TWindowFader* fader, const std::string& name) {
  Build();
  AddTextButton("delete", "def", "deleteplayer");
  AddTextButton("add", "def", "newplayer");
  AddTextButton("edit", "def", "editname");
  // Created here but held back until the rows are in, so that it ends up last in the button list.
  std::unique_ptr<TPopupButton> ok = CreateTextButton(this, GetAnimator().GetTexturePool(), "ok", "def", "ok");
  if (const TSettings* settings = GetSettingsStore()) {
    const std::string current = settings->GetCurrentUser();
    for (const std::string& player : SplitUserList(settings->GetString("users", "", "default"))) {
      TUserLabel* row = AddUserLabel(player);
      if (player == current) row->Select();
    }
  }
  AppendButton(std::move(ok));
  PlaceButtons(fader, name, 0, 0);
}

TUserLabel* CChoosePlayer::AddUserLabel(const std::string& player) {
  auto row = std::make_unique<TUserLabel>(GetAnimator().GetTexturePool(), this, player);
  // The size is read before the new row is added: the first row lands at y 74, the second at 148.
  row->SetPos(kRowX, kRowStep * static_cast<float>(rows_.size() + 1));
  TUserLabel* added = row.get();
  // rows_ keeps a plain pointer only; the button list takes ownership in the next step, so a row
  // must leave both when it is removed.
  rows_.push_back(added);
  AppendButton(std::move(row));
  return added;
}

void CChoosePlayer::OnButton(const std::string& name) {
  const TSettings* settings = GetSettingsStore();
  if (name == "ok") {
    RequestHide();
  } else if (name == "edit") {
    // Only a listed player is renamed: "default" holds the options and the list, which a
    // rename would move away under another name.
    if (settings && RowOf(settings->GetCurrentUser())) {
      // The result goes back to the name entry: true closes it, false keeps it open with a notice.
      // A list that has gone meanwhile counts as a refusal.
      OpenEnterName(settings->GetCurrentUser(), [self = Self()](const std::string& typed) {
        CChoosePlayer* list = CastByTag<CChoosePlayer>(self.Get());
        return list && list->RenamePlayer(typed);
      });
    }
  } else if (name == "add") {
    if (rows_.size() < kMaxPlayers) {
      OpenEnterName(std::string(), [self = Self()](const std::string& typed) {
        CChoosePlayer* list = CastByTag<CChoosePlayer>(self.Get());
        return list && list->AddPlayer(typed);
      });
    }
  } else if (name == "delete") {
    // Only a listed player is deleted: "default" holds the options and the list, which a
    // delete would wipe.
    if (settings && RowOf(settings->GetCurrentUser())) {
      OpenConfirmation("deleteconfirm", [self = Self()](const std::string&) {
        CChoosePlayer* list = CastByTag<CChoosePlayer>(self.Get());
        // Unlike in the name entries, a list that has gone answers true, which closes the question
        // because there is nothing left to delete from.
        return !list || list->DeleteCurrentPlayer();
      });
    }
  } else {
    // Whatever is not one of the named buttons is taken for a row. A name without the suffix gives
    // an empty player, and the row lookup below decides whether anything happens.
    const std::string player = PlayerOfRowName(name);
    TUserLabel* row = RowOf(player);
    if (!row) return;
    SelectOnly(row);
    if (TSettings* store = GetSettingsStore()) store->SetCurrentUser(player);
  }
}

bool CChoosePlayer::OnKey(int32_t code) {
  if (code == 13) OnButton("ok");
  if (code == 27) RequestHide();
  return true;
}

bool CChoosePlayer::AddPlayer(const std::string& name) {
  TSettings* settings = GetSettingsStore();
  if (!settings || !settings->IsNewSection(name)) return false;
  if (!settings->AddUser(name)) return false;
  // The row appears only after the store has accepted the name, so a refusal leaves the list on
  // screen unchanged.
  SelectOnly(AddUserLabel(name));
  settings->SetCurrentUser(name);
  return true;
}

bool CChoosePlayer::RenamePlayer(const std::string& name) {
  TSettings* settings = GetSettingsStore();
  if (!settings) return false;
  const std::string current = settings->GetCurrentUser();
  // Looked up under the old name before the store changes; the pointer stays good through the
  // rename because the row itself is kept and only relabelled.
  TUserLabel* row = RowOf(current);
  if (!row) return false;
  // Nothing to move: renaming a section onto itself would delete the values it copies.
  if (name == current) return true;
  if (!settings->IsNewSection(name)) return false;
  if (!settings->RenameUser(current, name)) return false;
  row->SetName(name);
  return true;
}

bool CChoosePlayer::DeleteCurrentPlayer() {
  TSettings* settings = GetSettingsStore();
  if (!settings) return true;
  const std::string current = settings->GetCurrentUser();
  TUserLabel* row = RowOf(current);
  if (!row) return true;
  // The search needs no end check, since RowOf has just returned a pointer out of rows_.
  size_t index = 0;
  while (rows_[index] != row) ++index;
  if (rows_.size() == 1) {
    // No row is left to take over. With "default" current, edit and delete do nothing unless a row
    // bears that name.
    settings->SetCurrentUser("default");
  } else {
    // The following row takes over, wrapping at the end: of three rows, deleting index 2 selects
    // (2 + 1) % 3 = 0, and deleting index 0 selects 1.
    TUserLabel* next = rows_[(index + 1) % rows_.size()];
    settings->SetCurrentUser(next->GetPlayer());
    SelectOnly(next);
  }
  // The plain pointer leaves rows_ before its button is destroyed. The successor is already
  // current, so DeleteUser no longer removes the current player.
  rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(index));
  std::unique_ptr<IButton> taken = TakeButton(row);
  settings->DeleteUser(current);
  taken.reset();
  // Closes the gap: after the second of three rows goes, the third moves from y 222 up to 148.
  LayOutRows();
  return true;
}

TUserLabel* CChoosePlayer::RowOf(const std::string& player) const {
  for (TUserLabel* row : rows_) {
    if (row->GetPlayer() == player) return row;
  }
  return nullptr;
}

void CChoosePlayer::SelectOnly(TUserLabel* row) {
  for (TUserLabel* other : rows_) {
    if (other != row) other->Deselect();
  }
  // A null row simply leaves every row deselected.
  if (row) row->Select();
}

void CChoosePlayer::LayOutRows() {
  for (size_t i = 0; i < rows_.size(); ++i) rows_[i]->SetPos(kRowX, kRowStep * static_cast<float>(i + 1));
}

CChoosePlayer* OpenChoosePlayer() {
  auto* fader = new CDialogFader;
  auto* list = new CChoosePlayer;
  list->Setup(fader, "change");
  fader->Show();
  return list;
}
