/*
 * Builds and runs one day tile of the chooser strip. The constructor reads the day's numbers from
 * its XML element, loads the tile's animation and places it by index; from then on state,
 * selection and money are shown by setting handles and texts of that animator. Most setters end
 * with an Update(0), which carries the new values into the picture without moving time on. DayTile
 * and TakeDayMoney are the two ends of an exchange: the first fills a record for the cooking day,
 * the second takes the money back out of it.
 */
#include "game/screens/map/level_tile.h"

#include "anim/core/handle.h"
#include "anim/models/sprite_anim_model.h"
#include "anim/models/text_model.h"
#include "engine/app/application.h"
#include "engine/sprite/sprite.h"
#include "engine/util/content_range.h"
#include "engine/util/string_util.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"

namespace {

constexpr uint32_t kMarkedTextColour = 0xFF111F0C;

// Guests of one day, held to the content bound: the day subtracts those served from it,
// and a damaged count of billions would make a day no player can finish.
constexpr int kMaxPeople = kMaxContentCount;
// Patience factors, held far beyond the tuned 0.5 .. 2.5: a damaged "1e30" or "inf" would
// reach the patience sums as infinities and NaN.
constexpr float kMaxPatienceFactor = 100.0f;

// A path that the loaded animation lacks, or one that is no float, is passed over silently, so the
// two tile animations need not hold the same handles.
void SetFloat(CAnimator& animator, const std::string& path, float value) {
  if (CFloatHandle* handle = AsFloatHandle(animator.GetHandle(path))) handle->SetValue(value);
}

void ShowSprite(CAnimator& animator, const std::string& model, bool shown) {
  SetFloat(animator, model + ".trans", shown ? 1.0f : 0.0f);
}

}  // namespace

std::string DayCaption(int restaurantNumber, int index) {
  // For restaurant 2 and index 0 this gives "Level 2-1" in level mode and the localized "Monday"
  // in bold otherwise. Index 5 has no weekday and gives "Level 2-6", also in bold.
  if (Localize("level_mode") == "on") return FormatString("Level %d-%d", restaurantNumber, index + 1);
  static const char* const kDays[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday"};
  const std::string day =
      index >= 0 && index < 5 ? Localize(kDays[index]) : FormatString("Level %d-%d", restaurantNumber, index + 1);
  return "<b>" + day + "</b>";
}

CLevel::CLevel(TXmlNode& element, CGame* game, int index, int restaurantNumber, const std::string& file)
    : id_(element.GetAttribute("id")),
      level_(element.GetAttribute("level")),
      sub_(IntAttribute(element, "sub")),
      index_(index),
      mindKoef_(ClampedFloatAttribute(element, "mind_koef", 0.0f, kMaxPatienceFactor, file,
                                      "SUBLEVEL " + element.GetAttribute("id"), 0.6f)),
      reduceSpeed_(ClampedFloatAttribute(element, "reduce_speed", 0.0f, kMaxPatienceFactor, file,
                                         "SUBLEVEL " + element.GetAttribute("id"), 2.0f)),
      clientType_(IntAttribute(element, "client_type")),
      game_(game),
      goal_(IntAttribute(element, "goal")),
      people_(ClampedIntAttribute(element, "people", 0, kMaxPeople, file, "SUBLEVEL " + id_)) {
  caption_ = DayCaption(restaurantNumber, index);
  // The third day (index 2) loads an animation of its own; the code below asks both files for the
  // same model and handle names.
  animator_.Load(index == 2 ? "effects/cook_level_minigame.xml" : "effects/cook_level.xml", false);
  // Tiles stand 129 apart and are 124 wide, which leaves a gap of 5. Index 2 gives x = 129 * 2 +
  // 245 = 503.
  x_ = static_cast<int>(129.0f * static_cast<float>(index) + 245.0f);
  y_ = 10;
  // The handle takes the tile's centre, not its corner: for index 2 that is (503 + 62, 10 + 52) =
  // (565, 62).
  if (CVectorHandle* pos = AsVectorHandle(animator_.GetHandle("pos.h")))
    pos->SetValue(TVec2(static_cast<float>(x_) + width_ / 2.0f, static_cast<float>(y_) + height_ / 2.0f));
  ShowSprite(animator_, "select", false);
  if (auto* day = CastByTag<CText>(animator_.GetModel("day"))) day->SetText(caption_);
  ShowMoney();
  animator_.Update(0.0f);
}

void CLevel::ShowMoney() {
  if (auto* money = CastByTag<CText>(animator_.GetModel("money"))) money->SetText(FormatString("%d/%d", money_, goal_));
  animator_.Update(0.0f);
}

void CLevel::SetMoney(int money) {
  money_ = money;
  ShowMoney();
}

void CLevel::SetState(int state) {
  state_ = state;
  // Marks are only switched on here. Going back to 0 or 1 leaves the hats showing, and going back
  // to 0 leaves the coin and the text colour too.
  if (state != 0) {
    ShowSprite(animator_, "coin", true);
    for (const char* name : {"money", "day"}) {
      auto* text = CastByTag<CText>(animator_.GetModel(name));
      if (!text) continue;
      text->Style().colour = kMarkedTextColour;
      // The same text is applied again after the style has changed, so that it is set anew in the
      // new colour.
      text->ApplyText(text->GetText());
    }
  }
  if (state == 2) ShowSprite(animator_, "hat_white", true);
  if (state == 3) {
    // The white hat may be showing from an earlier state 2, so it is hidden before the gold one
    // appears.
    ShowSprite(animator_, "hat_white", false);
    ShowSprite(animator_, "hat_gold", true);
  }
}

void CLevel::SetSelected(bool selected) {
  selected_ = selected;
  ShowSprite(animator_, "select", selected);
  SetFloat(animator_, "scale.h", animator_.GetHandleFloat(selected ? "normal_scale" : "sel_scale"));
  animator_.Update(0.0f);
}

// The cheap rectangle test comes first, then the picture's own shape. A tile whose "back" model,
// sprite or texture is absent can't be hit at all.
bool CLevel::HitTest(const TPoint& point) const {
  if (!(x_ < point.x && point.x < x_ + width_ && y_ < point.y && point.y < y_ + height_)) return false;
  auto* back = CastByTag<CSpriteAnimModel>(animator_.GetModel("back"));
  TSprite* sprite = back ? back->GetSprite() : nullptr;
  TSafePointer<TTexture*> texture = sprite ? sprite->GetTexture() : TSafePointer<TTexture*>();
  if (!texture.Get()) return false;
  // The tile's corner is taken off to get texture coordinates, and the half addresses the middle
  // of a pixel rather than its edge.
  return texture->IsOpaqueAt(static_cast<float>(point.x - x_) + 0.5f, static_cast<float>(point.y - y_) + 0.5f);
}

void CLevel::Draw(const TPoint& shift) {
  // Without a shift, or without the position handle, the tile is drawn where it stands.
  CVectorHandle* centre = shift == TPoint(0, 0) ? nullptr : AsVectorHandle(animator_.GetHandle("pos.h"));
  if (!centre) {
    animator_.Draw();
    return;
  }
  const TVec2 at = centre->GetValue();
  centre->SetValue(TVec2(at.x + static_cast<float>(shift.x), at.y + static_cast<float>(shift.y)));
  animator_.Update(0.0f);
  animator_.Draw();
  // The centre is put back and updated again after drawing; otherwise the shift would add up from
  // one frame to the next.
  centre->SetValue(at);
  animator_.Update(0.0f);
}

bool CLevel::Hover(const TPoint& point) {
  // A locked tile never lights up. The answer is true in either case, whether or not the pointer
  // is over the tile.
  if (state_ == 0) return true;
  ShowSprite(animator_, "back_light", HitTest(point));
  animator_.Update(0.0f);
  return true;
}

// Every call overwrites the record with the tile's present values, money included, so TakeDayMoney
// has to run before the next call or the day's result is lost. The reference points into this tile
// and lives as long as it does.
TDayTile& CLevel::DayTile() {
  tile_.id = id_;
  tile_.state = state_;
  tile_.mindKoef = mindKoef_;
  tile_.reduceSpeed = reduceSpeed_;
  tile_.clientType = clientType_;
  tile_.caption = caption_;
  tile_.money = money_;
  return tile_;
}

void CLevel::TakeDayMoney() {
  money_ = tile_.money;
  ShowMoney();
}
