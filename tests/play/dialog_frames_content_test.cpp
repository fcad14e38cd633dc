// Every dialog the demo can show keeps its words and its buttons inside its frame: each
// animation file of assets/ drawn on a dialog frame picture is opened as the game opens
// it, each of its texts is laid out with the game's own fonts with every string the
// content lets it show, and every line and every button lies inside the frame's inner
// area (the panel's fill inside its outline, measured from the picture's own pixels)
// with a margin, clear of the panel's light strip, and over no picture of the dialog
// (a text standing on a picture, as a typed name on its field, stays inside it).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "anim/core/animator.h"
#include "anim/models/sprite_anim_model.h"
#include "anim/models/text_model.h"
#include "engine/assets/asset_manager.h"
#include "engine/strings/money_text.h"
#include "game/screens/dialogs/choose_mode.h"
#include "game/screens/dialogs/choose_player.h"
#include "game/screens/dialogs/confirm_menu.h"
#include "game/screens/dialogs/credits.h"
#include "game/screens/dialogs/dialog_fader.h"
#include "game/screens/dialogs/enter_name.h"
#include "game/screens/dialogs/info.h"
#include "game/screens/dialogs/modal_text_message.h"
#include "game/screens/dialogs/options.h"
#include "game/screens/dialogs/pause_menus.h"
#include "game/screens/map/loc_stats.h"
#include "tests/play/build_room_start.h"
#include "tests/play/saloon_sale.h"
#include "tests/play/text_fit.h"
#include "tests/support/test_support.h"
#include "ui/window_fader.h"
#include "ui/window_manager.h"

namespace {

using text_fit::InkOf;
using text_fit::TBox;

// The least room between a line's letters and the frame's inner edge, and between a
// button's picture (its own outline) and that edge: words or a button nearer the outline
// read as pressed against it.
constexpr float kTextFrameMargin = 16.0f, kButtonFrameMargin = 12.0f;
// The least room between a line and a picture of the dialog it does not stand on, and
// between a line and a button: a line between two buttons nearer than a button keeps
// from the frame reads as squeezed between them.
constexpr float kPictureGap = 8.0f, kButtonGap = kButtonFrameMargin;

// The frame pictures of the dialogs: a dialog definition is an animation file whose
// "back" is one of them.
const std::regex kFramePicture(R"re(<MODEL type="sprite" id="back" texture="(effects/popup_[a-z_]+)")re");

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every dialog definition of the content, by its file name under assets/.
std::set<std::string> DialogFiles() {
  std::set<std::string> files;
  const std::filesystem::path assets = testing_support::SourceDir() / "assets";
  for (const auto& entry : std::filesystem::recursive_directory_iterator(assets))
    if (entry.is_regular_file() && entry.path().extension() == ".xml" &&
        std::regex_search(ReadFile(entry.path()), kFramePicture))
      files.insert(std::filesystem::relative(entry.path(), assets).generic_string());
  return files;
}

// Every text id a script of the content shows in a message ("ModalTextMessage").
std::set<std::string> ScriptMessageIds() {
  std::set<std::string> ids;
  const std::regex call(R"(ModalTextMessage\(\s*['"]([A-Za-z0-9_]+)['"])");
  const std::filesystem::path assets = testing_support::SourceDir() / "assets";
  for (const auto& entry : std::filesystem::recursive_directory_iterator(assets)) {
    if (!entry.is_regular_file()) continue;
    const std::string ext = entry.path().extension().string();
    if (ext != ".xml" && ext != ".lua") continue;
    const std::string text = ReadFile(entry.path());
    for (auto it = std::sregex_iterator(text.begin(), text.end(), call); it != std::sregex_iterator(); ++it)
      ids.insert((*it)[1]);
  }
  return ids;
}

// The inner area of a dialog's frame picture: from the picture's centre out to its
// outline (the colour of the first opaque pixel in from the left edge of the centre row)
// or to its transparent border, across and down. Thin lines drawn across the panel, in
// other colours than the outline, count as inside.
TBox InnerAreaOf(const CHandle* model) {
  TImage image;
  TBox drawn;
  if (!text_fit::PictureOf(model, &image, &drawn)) return {};
  auto at = [&image](int x, int y) { return &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4]; };
  const int cx = image.width / 2, cy = image.height / 2;
  int edge = 0;
  while (edge < cx && at(edge, cy)[3] <= 200) ++edge;
  const uint8_t* outline = at(edge, cy);
  auto inside = [&](int x, int y) {
    const uint8_t* pixel = at(x, y);
    if (pixel[3] <= 200) return false;
    for (int c = 0; c < 3; ++c)
      if (std::abs(pixel[c] - outline[c]) > 24) return true;
    return false;
  };
  int left = cx, right = cx, top = cy, bottom = cy;
  while (left > 0 && inside(left - 1, cy)) --left;
  while (right + 1 < image.width && inside(right + 1, cy)) ++right;
  while (top > 0 && inside(cx, top - 1)) --top;
  while (bottom + 1 < image.height && inside(cx, bottom + 1)) ++bottom;
  const float sx = (drawn.right - drawn.left) / image.width, sy = (drawn.bottom - drawn.top) / image.height;
  return {drawn.left + left * sx, drawn.top + top * sy, drawn.left + (right + 1) * sx, drawn.top + (bottom + 1) * sy};
}

// A dialog as the game opens it: its animator, placed, and its buttons' pictures, in the
// dialog's own pixels.
struct TOpenDialog {
  CAnimator* animator = nullptr;
  CAnimator* lines = nullptr;  // a window of lines of its own (the credits' scrolling lines)
  std::vector<std::pair<std::string, const CHandle*>> buttons;
  std::map<std::string, const CHandle*> captions;  // each button's caption, by its name
  std::function<void()> close;
};

template <class Owner>
bool AddButtonPicture(IButton* button, TOpenDialog* open) {
  auto* placed = dynamic_cast<CButton<Owner>*>(button);
  if (!placed) return false;
  placed->GetAnimator().Update(0.0f);
  open->buttons.emplace_back(button->GetName(), placed->GetAnimator().GetModel("button"));
  open->captions[button->GetName()] = placed->GetAnimator().GetModel("text");
  return true;
}

TOpenDialog OpenedPopup(CPopup* popup, std::function<void()> close = nullptr) {
  TOpenDialog open;
  open.animator = &popup->GetAnimator();
  for (const auto& button : popup->Buttons())
    if (!AddButtonPicture<CPopup>(button.get(), &open) && !AddButtonPicture<CChoosePlayer>(button.get(), &open))
      ADD_FAILURE() << "a button " << button->GetName() << " of a kind the check cannot read";
  open.close = close ? close : [popup] { CloseWindow(popup->GetFader()); };
  return open;
}

TOpenDialog OpenedMessage(const std::string& file) {
  auto* fader = new TWindowFader("effects/window.xml", "effects/fade.xml");
  auto* message = new CModalTextMessage(file);
  message->Show(fader, "popup");
  message->SetText("press", "press");
  message->SetPicture("candy", "pic");
  return OpenedPopup(message);
}

// How the game opens each dialog definition.
const std::map<std::string, std::function<TOpenDialog()>>& Openers() {
  static const std::map<std::string, std::function<TOpenDialog()>> openers = {
      {"effects/buy_rest.xml", [] { return OpenedPopup(OpenTheSaloonsSale()); }},
      {"effects/change_player.xml", [] { return OpenedPopup(OpenChoosePlayer()); }},
      {"effects/choosemode.xml",
       [] {
         auto* fader = new CDialogFader;
         auto* mode = new CChooseMode(nullptr);
         mode->Setup(fader, "quitconfirm");
         return OpenedPopup(mode);
       }},
      {"effects/credits.xml",
       [] {
         CCredits* credits = OpenCredits();
         TOpenDialog open = OpenedPopup(credits);
         open.lines = &credits->GetText()->GetAnimator();
         return open;
       }},
      {"effects/entername.xml", [] { return OpenedPopup(OpenEnterName("Wwwwwwwwww", nullptr)); }},
      {"effects/menu_build.xml", [] { return OpenedPopup(OpenBuildMenu()); }},
      {"effects/menu_confirm.xml", [] { return OpenedPopup(OpenConfirmation("quitconfirm", nullptr)); }},
      {"effects/menu_cook.xml", [] { return OpenedPopup(OpenGameMenu()); }},
      {"effects/menu_map.xml", [] { return OpenedPopup(OpenMapMenu()); }},
      {"effects/menu_options.xml", [] { return OpenedPopup(OpenOptions()); }},
      {"effects/menu_quest.xml", [] { return OpenedPopup(OpenQuestMenu()); }},
      {"effects/message.xml", [] { return OpenedMessage("effects/message.xml"); }},
      {"effects/modal_text_map.xml", [] { return OpenedMessage("effects/modal_text_map.xml"); }},
      {"effects/news.xml", [] { return OpenedMessage("effects/news.xml"); }},
      {"effects/ok.xml", [] { return OpenedPopup(OpenInfo("nameinuse")); }},
      {"effects/route_help.xml", [] { return OpenedMessage("effects/route_help.xml"); }},
      {"effects/stats.xml",
       [] {
         auto* card = new CLocStats("joe", "brooklin");
         card->Show("stats");
         return OpenedPopup(card, [card] { delete card; });
       }},
      // The room's purchase popup is an effect of the room, not a popup window: its
      // panel placed at (0, 0) and its "yes" button, a "def" button, at "button_pos",
      // whose picture fades in with the popup ("trans.h"), so drawn whole once open.
      {"effects/popup_small.xml",
       [] {
         static CAnimator animator;
         static std::unique_ptr<CButton<CPopup>> yes;
         animator.SetTexturePool(GetAssetManager()->GetGlobalPool());
         animator.Load("effects/popup_small.xml", false);
         const TBox back = text_fit::DrawnBounds(animator.GetModel("back"));
         if (CVectorHandle* pos = AsVectorHandle(animator.GetHandle("pos.h")))
           pos->SetValue(TVec2((back.right - back.left) / 2, (back.bottom - back.top) / 2));
         if (CFloatHandle* trans = AsFloatHandle(animator.GetHandle("trans.h"))) trans->SetValue(1.0f);
         animator.Update(0.0f);
         yes = std::make_unique<CButton<CPopup>>(GetAssetManager()->GetGlobalPool(), nullptr, "yes", "def");
         const TVec2 at = animator.GetHandleVector("button_pos");
         yes->SetPos(std::trunc(at.x), std::trunc(at.y));
         if (CFloatHandle* picture = AsFloatHandle(yes->GetAnimator().GetHandle("button.trans")))
           picture->SetValue(animator.GetHandleFloat("trans.h"));
         yes->GetAnimator().Update(0.0f);
         TOpenDialog open;
         open.animator = &animator;
         open.buttons.emplace_back("yes", yes->GetAnimator().GetModel("button"));
         open.captions["yes"] = yes->GetAnimator().GetModel("text");
         open.close = [] {};
         return open;
       }},
  };
  return openers;
}

// The biggest sum a dialog shows: a restaurant's price or a purse, with room to spare.
constexpr int64_t kBiggestMoney = 99999;

// The strings a text of a dialog can show beside the one it was opened with: the
// localised texts of `keys` and the sums in `amounts`, bold when `bold`.
struct TShownStrings {
  std::vector<std::string> keys;
  std::vector<int64_t> amounts = {};
  bool bold = false;
};

std::map<std::pair<std::string, std::string>, TShownStrings> OtherStrings() {
  std::map<std::pair<std::string, std::string>, TShownStrings> strings = {
      {{"effects/buy_rest.xml", "text"}, {{"joe_buy", "western_buy"}, {}, true}},
      {{"effects/buy_rest.xml", "price"}, {{}, {0, 1400, kBiggestMoney}}},
      {{"effects/buy_rest.xml", "money"}, {{}, {0, 1000, kBiggestMoney}}},
      {{"effects/menu_confirm.xml", "text"}, {{"quitconfirm", "deleteconfirm", "tutorconfirm"}}},
      {{"effects/ok.xml", "text"}, {{"displayerror", "pleaseenteraname", "nameinuse"}}},
      {{"effects/stats.xml", "text"}, {{"joe_stats", "western_stats"}, {}, true}},
      {{"effects/popup_small.xml", "text"},
       {{"joe_sofa_label", "joe_lamp_label", "western_piano_label", "western_cactus_label"}}},
      {{"effects/route_help.xml", "route1"}, {{"route1"}}},
      {{"effects/route_help.xml", "route2"}, {{"route2"}}},
      {{"effects/route_help.xml", "route3"}, {{"route3"}}},
  };
  // A message shows what the scripts ask for and the game's own notices.
  TShownStrings& messages = strings[{"effects/modal_text_map.xml", "text"}];
  for (const std::string& id : ScriptMessageIds()) messages.keys.push_back(id);
  for (const char* id : {"content_refused", "save_failed", "save_failed_disk_full", "save_failed_not_permitted",
                         "save_failed_not_a_file", "save_read_damaged"})
    messages.keys.push_back(id);
  return strings;
}

class DialogFrames : public BuildRoomStart {
 protected:
  void SetUp() override { OpenBuildRoom("joe"); }
};

TEST_F(DialogFrames, EveryDialogsTextsAndButtonsStayInsideItsFrameAndOffItsPictures) {
  const std::set<std::string> files = DialogFiles();
  ASSERT_FALSE(files.empty());
  const auto others = OtherStrings();
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    const auto opener = Openers().find(file);
    if (opener == Openers().end()) {
      ADD_FAILURE() << "the check does not know how the game opens the dialog " << file;
      continue;
    }
    TOpenDialog open = opener->second();
    ASSERT_NE(open.animator, nullptr);
    CAnimator& dialog = *open.animator;
    for (int frame = 0; frame < 60; ++frame) dialog.Update(1.0f / 60);  // its opening played to its end
    const CHandle* back = dialog.GetModel("back");
    const TBox frame = InnerAreaOf(back);
    ASSERT_FALSE(frame.Empty());
    const TBox room = frame.Inset(kTextFrameMargin, kTextFrameMargin);
    const TBox buttonRoom = frame.Inset(kButtonFrameMargin, kButtonFrameMargin);
    const TBox light = text_fit::LightOf(back, TVec2((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2));
    // The pictures drawn on the panel, and the buttons.
    std::vector<std::pair<std::string, TBox>> pictures;
    for (const CHandle* model : dialog.Models()) {
      const auto* sprite = CastByTag<CSpriteAnimModel>(model);
      if (!sprite || model == back || !sprite->GetSprite() || !sprite->GetSprite()->GetTexture().IsSet() ||
          sprite->trans.GetValue() <= 0.0f)
        continue;
      // A dial drawn over its empty places (the card's stars and hats) shows none of its
      // picture at 0.
      const TRect cell = sprite->GetSprite()->GetSourceRect();
      if (cell.right <= cell.left || cell.bottom <= cell.top) continue;
      pictures.emplace_back(sprite->GetName(), InkOf(model));
    }
    for (const auto& [name, picture] : open.buttons) {
      // A button drawn without its picture (the room's purchase popup's "yes") shows its
      // caption only: the caption keeps the words' margin.
      const auto* sprite = CastByTag<CSpriteAnimModel>(picture);
      if (!sprite || sprite->trans.GetValue() <= 0.0f) {
        const auto found = open.captions.find(name);
        const auto* caption = found != open.captions.end() ? CastByTag<CText>(found->second) : nullptr;
        if (caption)
          for (const TBox& line : text_fit::DrawnLines(*caption, caption->GetText()))
            EXPECT_TRUE(room.Contains(line))
                << "the caption \"" << caption->GetText() << "\" of " << name << " drawn at " << line.Describe()
                << " leaves the frame's inner area " << frame.Describe() << " or comes within " << kTextFrameMargin
                << " pixels of its edge";
        continue;
      }
      const TBox ink = InkOf(picture);
      EXPECT_TRUE(buttonRoom.Contains(ink))
          << "the button " << name << " at " << ink.Describe() << " leaves the frame's inner area " << frame.Describe()
          << " or comes within " << kButtonFrameMargin << " pixels of its edge";
      pictures.emplace_back("button " + name, ink);
    }
    for (const CHandle* model : dialog.Models()) {
      const auto* text = CastByTag<CText>(model);
      if (!text) continue;
      std::vector<std::string> strings;
      if (!text->GetText().empty()) strings.push_back(text->GetText());
      if (const auto other = others.find({file, text->GetName()}); other != others.end()) {
        for (const std::string& key : other->second.keys)
          strings.push_back(other->second.bold ? "<b>" + Localize(key) + "</b>" : Localize(key));
        for (int64_t amount : other->second.amounts)
          strings.push_back(FormatMoneyText(Localize("money_template"), amount));
      }
      for (const std::string& shown : strings) {
        const std::string site = file + " " + text->GetName() + " \"" + shown + "\"";
        for (const TBox& line : text_fit::DrawnLines(*text, shown)) {
          EXPECT_TRUE(room.Contains(line))
              << site << " drawn at " << line.Describe() << " leaves the frame's inner area " << frame.Describe()
              << " or comes within " << kTextFrameMargin << " pixels of its edge";
          if (!light.Empty())
            EXPECT_FALSE(line.Overlaps(light.Inset(-kPictureGap, -kPictureGap)))
                << site << " drawn at " << line.Describe() << " touches the frame's light strip " << light.Describe();
          const TVec2 centre = text->pos.GetValue();
          for (const auto& [name, picture] : pictures) {
            if (picture.Empty()) continue;
            const bool standsOn = picture.left <= centre.x && centre.x <= picture.right && picture.top <= centre.y &&
                                  centre.y <= picture.bottom;
            if (standsOn)
              EXPECT_TRUE(picture.Contains(line)) << site << " drawn at " << line.Describe() << " leaves the picture "
                                                  << name << " it stands on " << picture.Describe();
            else if (const float gap = name.rfind("button ", 0) == 0 ? kButtonGap : kPictureGap;
                     line.Overlaps(picture.Inset(-gap, -gap)))
              ADD_FAILURE() << site << " drawn at " << line.Describe() << " comes within " << gap << " pixels of the "
                            << name << " at " << picture.Describe();
          }
        }
      }
    }
    open.close();
  }
}

// The band of empty panel under a dialog's buttons: no deeper than this, and the same in
// every dialog drawn on the same frame picture. A deeper band, or one that differs between
// dialogs of one frame, reads as a panel cut for more buttons than it holds (the pause
// menus share one frame picture and hold four or five buttons).
constexpr float kDeepestBandUnderButtons = 52.0f, kBandsOfOneFrameDiffer = 4.0f;
// The gap between two buttons stacked one over the other and the band under the lowest:
// a column whose gaps are much wider or narrower than its foot reads as buttons spread to
// fill a panel cut for another number of them.
constexpr float kGapsAgainstBand = 8.0f;

TEST_F(DialogFrames, TheBandUnderEveryDialogsButtonsIsShallowAndTheSameOnOneFrame) {
  std::map<std::string, std::pair<std::string, float>> bandOfFrame;  // frame picture: first dialog, its band
  const std::regex framePicture(R"re(texture="(effects/popup_[a-z_]+)")re");
  for (const std::string& file : DialogFiles()) {
    SCOPED_TRACE(file);
    const auto opener = Openers().find(file);
    if (opener == Openers().end()) continue;  // reported by the check above
    TOpenDialog open = opener->second();
    ASSERT_NE(open.animator, nullptr);
    CAnimator& dialog = *open.animator;
    for (int frame = 0; frame < 60; ++frame) dialog.Update(1.0f / 60);
    const TBox frame = InnerAreaOf(dialog.GetModel("back"));
    ASSERT_FALSE(frame.Empty());
    float lowest = frame.top;
    std::string lowestButton;
    std::vector<std::pair<std::string, TBox>> drawn;
    for (const auto& [name, picture] : open.buttons) {
      const auto* sprite = CastByTag<CSpriteAnimModel>(picture);
      if (!sprite || sprite->trans.GetValue() <= 0.0f) continue;
      drawn.emplace_back(name, InkOf(picture));
      if (const float bottom = drawn.back().second.bottom; bottom > lowest) lowest = bottom, lowestButton = name;
    }
    open.close();
    if (lowestButton.empty()) continue;  // no button drawn on its panel
    const float band = frame.bottom - lowest;
    EXPECT_LE(band, kDeepestBandUnderButtons) << "under its lowest button " << lowestButton << " the panel "
                                              << frame.Describe() << " runs on empty for " << band << " pixels";
    // The column the lowest button closes, from the top: each button over the next one.
    // A button set apart from the ones above it (a gap over twice the column's least, as
    // the player list's "ok" under its actions) starts the column anew.
    std::sort(drawn.begin(), drawn.end(), [](const auto& a, const auto& b) { return a.second.top < b.second.top; });
    std::vector<std::pair<std::string, float>> gaps;  // the button over the gap, the gap
    for (size_t upper = 0; upper < drawn.size(); ++upper)
      for (size_t lower = upper + 1; lower < drawn.size(); ++lower) {
        const TBox &a = drawn[upper].second, &b = drawn[lower].second;
        if (a.right <= b.left || b.right <= a.left || b.top < a.bottom) continue;  // not under it
        gaps.emplace_back(drawn[upper].first, b.top - a.bottom);
        break;
      }
    float least = 1e9f;
    for (const auto& gap : gaps) least = std::min(least, gap.second);
    for (auto gap = gaps.rbegin(); gap != gaps.rend() && gap->second <= 2 * least; ++gap)
      EXPECT_NEAR(gap->second, band, kGapsAgainstBand)
          << "the gap under the button " << gap->first << " is unlike the band of " << band
          << " pixels under the lowest, " << lowestButton;
    std::smatch picture;
    const std::string text = ReadFile(testing_support::SourceDir() / "assets" / file);
    ASSERT_TRUE(std::regex_search(text, picture, framePicture));
    const auto [first, added] = bandOfFrame.emplace(picture[1], std::make_pair(file, band));
    if (!added)
      EXPECT_NEAR(band, first->second.second, kBandsOfOneFrameDiffer)
          << "the band under the buttons differs from the one of " << first->second.first << " on the same frame "
          << picture[1];
  }
}

// A dialog's words (its question, its title, its message) are drawn at the size the
// dialog gives them: a text too long for its box is drawn smaller, and a question drawn
// smaller than the dialogs around it reads as small print.
// A line of a window of lines is drawn at its own size, as every other line of its kind.
constexpr float kLeastShareOfItsSize = 0.9f, kLineShareOfItsSize = 0.99f;

TEST_F(DialogFrames, EveryDialogsWordsAreDrawnAtTheirOwnSize) {
  const auto others = OtherStrings();
  for (const std::string& file : DialogFiles()) {
    SCOPED_TRACE(file);
    const auto opener = Openers().find(file);
    if (opener == Openers().end()) continue;  // reported by the first check
    TOpenDialog open = opener->second();
    ASSERT_NE(open.animator, nullptr);
    // The dialog's own words, and every line of a window of lines (the credits': a line
    // drawn smaller than the others of its kind reads as a different kind of line).
    std::vector<std::pair<const CText*, float>> words;  // each text, the least share of its size
    for (const CHandle* model : open.animator->Models())
      if (const auto* text = CastByTag<CText>(model); text && text->GetName() == "text")
        words.emplace_back(text, kLeastShareOfItsSize);
    if (open.lines)
      for (const CHandle* model : open.lines->Models())
        if (const auto* text = CastByTag<CText>(model)) words.emplace_back(text, kLineShareOfItsSize);
    for (const auto& [text, share] : words) {
      std::vector<std::string> strings;
      if (!text->GetText().empty()) strings.push_back(text->GetText());
      if (const auto other = others.find({file, text->GetName()}); other != others.end())
        for (const std::string& key : other->second.keys)
          strings.push_back(other->second.bold ? "<b>" + Localize(key) + "</b>" : Localize(key));
      for (const std::string& shown : strings) {
        const bool bold = shown.find("<b>") != std::string::npos;
        const auto own = text_fit::DrawnLineBands(*text, bold ? "<b>x</b>" : "x");
        ASSERT_EQ(own.size(), 1u);
        const float ownHeight = own[0].xBand.bottom - own[0].xBand.top;
        for (const auto& line : text_fit::DrawnLineBands(*text, shown))
          EXPECT_GE(line.xBand.bottom - line.xBand.top, share * ownHeight)
              << file << " text \"" << shown << "\" is drawn smaller than its size " << text->Style().size
              << " to fit its box";
      }
    }
    open.close();
  }
}

// The pause menus, each as its opener makes it.
const std::vector<std::pair<const char*, std::function<CPopup*()>>>& PauseMenus() {
  static const std::vector<std::pair<const char*, std::function<CPopup*()>>> menus = {
      {"the cooking day's pause menu", [] { return OpenGameMenu(); }},
      {"the quest's pause menu", [] { return OpenQuestMenu(); }},
      {"the build room's pause menu", [] { return OpenBuildMenu(); }},
      {"the map's pause menu", [] { return OpenMapMenu(); }},
  };
  return menus;
}

// A picture of a popup on the screen: where the popup stands plus where it draws it.
TBox OnScreen(const CPopup& popup, const TBox& drawn) {
  const float x = static_cast<float>(popup.GetX()), y = static_cast<float>(popup.GetY());
  return {drawn.left + x, drawn.top + y, drawn.right + x, drawn.bottom + y};
}

// The options open over a pause menu, which stays open below them: each of the menu's
// buttons is covered by the options' panel whole, or shows whole beside it. A button half
// covered reads as a part of the options cut off by their edge.
TEST_F(DialogFrames, TheOptionsOverEveryPauseMenuCoverEachOfItsButtonsWholeOrNotAtAll) {
  for (const auto& [site, open] : PauseMenus()) {
    SCOPED_TRACE(site);
    CPopup* menu = open();
    ASSERT_NE(menu, nullptr);
    COptions* options = OpenOptions();
    ASSERT_NE(options, nullptr);
    const TBox panel = OnScreen(*options, InkOf(options->GetAnimator().GetModel("back"), 128));
    ASSERT_FALSE(panel.Empty());
    for (const auto& button : menu->Buttons()) {
      auto* placed = dynamic_cast<CButton<CPopup>*>(button.get());
      if (!placed) continue;
      placed->GetAnimator().Update(0.0f);
      const TBox ink = OnScreen(*menu, InkOf(placed->GetAnimator().GetModel("button")));
      const bool covered = panel.Inset(kButtonFrameMargin, kButtonFrameMargin).Contains(ink);
      const bool beside = !ink.Overlaps(panel.Inset(-kButtonFrameMargin, -kButtonFrameMargin));
      EXPECT_TRUE(covered || beside) << "the button " << button->GetName() << " at " << ink.Describe()
                                     << " is half covered by the options' panel at " << panel.Describe();
    }
    CloseWindow(options->GetFader());
    CloseWindow(menu->GetFader());
  }
}

// The options' rows (the two sliders, then the two boxes) step down at one rhythm: the
// step from the last slider to the first box lies between the sliders' own step and the
// boxes' own step. A smaller step reads as the boxes pushed up against the sliders.
TEST_F(DialogFrames, TheOptionsRowsStepDownAtOneRhythm) {
  COptions* options = OpenOptions();
  ASSERT_NE(options, nullptr);
  // The middle of each row's track or box, top to bottom.
  const auto middle = [](const CAnimator& widget, const char* model) {
    const TBox drawn = text_fit::DrawnBounds(widget.GetModel(model));
    return (drawn.top + drawn.bottom) / 2;
  };
  const std::vector<float> rows = {middle(*options->GetVolumeSlider(), "slider_back"),
                                   middle(*options->GetMusicSlider(), "slider_back"),
                                   middle(*options->GetFullscreenBox(), "box"), middle(*options->GetMuteBox(), "box")};
  const float sliders = rows[1] - rows[0], between = rows[2] - rows[1], boxes = rows[3] - rows[2];
  EXPECT_GE(between, std::min(sliders, boxes)) << "the rows stand at " << rows[0] << ", " << rows[1] << ", "
                                               << rows[2] << ", " << rows[3];
  EXPECT_LE(between, std::max(sliders, boxes)) << "the rows stand at " << rows[0] << ", " << rows[1] << ", "
                                               << rows[2] << ", " << rows[3];
  CloseWindow(options->GetFader());
}

}  // namespace
