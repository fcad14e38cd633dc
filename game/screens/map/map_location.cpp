/*
 * Holds what restaurants and quest places share on the world map: a picture on an animator, named
 * values, the hover look and a hit test by pixel. The constructor builds the look first and then
 * runs the element's scripts against the map. LoadModel may later swap the animator, while
 * picture_ stays and is applied to the new one. SetValue is the path by which a state change
 * reaches the saved progress.
 */
#include "game/screens/map/map_location.h"

#include <algorithm>

#include "anim/core/handle.h"
#include "anim/models/sprite_anim_model.h"
#include "engine/app/engine_main.h"
#include "engine/assets/batch.h"
#include "engine/assets/texture.h"
#include "engine/settings/game_progress.h"
#include "engine/settings/settings.h"
#include "engine/util/string_util.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "game/screens/map/game_map.h"
#include "platform/runtime/log.h"

namespace {

CSpriteAnimModel* SpriteModel(CAnimator& animator, const std::string& name) {
  return CastByTag<CSpriteAnimModel>(animator.GetModel(name));
}

}  // namespace

// The number is the place in kOrder plus one: "boncafe" at index 2 gives 3. StoreProgressState
// takes 0 as "keeps no progress", so a restaurant absent from the list would not have its state
// stored. The loop bound has to grow with the list.
int RestaurantNumber(const std::string& name) {
  static const char* const kOrder[] = {"joe",        "western",  "boncafe",   "franz_rest",
                                       "tropic_bar", "maldives", "grand_rest"};
  for (int i = 0; i < 7; ++i)
    if (name == kOrder[i]) return i + 1;
  return 0;
}

CBaseLocation::CBaseLocation(TXmlNode& element, CGameMap* map)
    : map_(map), name_(element.GetAttribute("id")), animator_(std::make_unique<CAnimator>()) {
  if (TBatchImage* image = map_->GetImage(element.GetAttribute("tex"))) {
    picture_ = std::make_unique<TBatchImage>(*image);
  } else {
    // A blank picture stands in for the missing one, so picture_ is never null and GetPicture,
    // HitTest and LoadModel can use it without a check.
    picture_ = std::make_unique<TBatchImage>(nullptr, "", 0, 0, 0, 0);
    picture_->width = picture_->height = 0;
    picture_->textured = false;
  }
  animator_->SetTexturePool(map_->GetPool());
  auto* sprite = new CSpriteAnimModel(animator_.get(), "location");
  animator_->Models().push_back(sprite);
  picture_->ApplyTo(*sprite);
  for (TXmlNode& child : ChildElements(element, "SCRIPT")) {
    // The previous script was given the address of scriptText_, so it must go before that text is
    // replaced. With several SCRIPT children only the last one stays in script_.
    script_.reset();
    scriptText_ = child.GetContent();
    script_ = std::make_unique<TMScript<CGameMap>>(map_, &scriptText_, 1, "location '" + name_ + "'");
  }
  element.ResetChildren();
}

CBaseLocation::~CBaseLocation() = default;

void CBaseLocation::Update(float dt) {
  animator_->Update(dt);
  busy_ = false;
}

// The old animator and its models are destroyed here, so pointers taken from them earlier become
// invalid.
void CBaseLocation::LoadModel(const std::string& file, const std::string& startAnimation) {
  animator_ = std::make_unique<CAnimator>();
  animator_->SetTexturePool(map_->GetPool());
  animator_->Load(file, false);
  if (CSpriteAnimModel* sprite = SpriteModel(*animator_, "location")) picture_->ApplyTo(*sprite);
  if (!startAnimation.empty()) {
    // Counts as hovered, so a pointer already on the marker does not start "show" over this
    // animation, and one elsewhere makes the next HoverFor play "hide".
    hovered_ = true;
    animator_->SetAnimation(startAnimation);
  }
}

std::string CBaseLocation::GetValue(const std::string& key) const {
  auto found = values_.find(key);
  return found == values_.end() ? std::string() : found->second;
}

void CBaseLocation::SetValue(const std::string& key, const std::string& value) {
  auto [stored, added] = values_.try_emplace(key);
  // The replaced entry leaves the count before the new one enters. Changing "price" from "100" to
  // "2500" takes off 5 + 3 and adds 5 + 4, so the total grows by 1. A new key has nothing to take
  // off.
  if (!added) storedBytes_ -= key.size() + stored->second.size();
  storedBytes_ += key.size() + value.size();
  stored->second = value;
  if (key != "state") return;
  state_ = value == "active" ? 1 : 0;
  StoreProgressState(state_);
}

void CBaseLocation::StoreProgressState(int state) const {
  if (RestaurantNumber(name_) == 0) return;  // quest places and unknown names keep no progress
  if (TGameProgress* progress = GetGameProgress()) progress->SetRestaurantState(name_, state);
}

bool CBaseLocation::HitTest(const TPoint& point) const {
  const TBatchImage& picture = *picture_;
  if (point.x < picture.x || point.x > picture.x + picture.width || point.y < picture.y ||
      point.y > picture.y + picture.height)
    return false;
  const TTexture* texture = picture.texture.Get();
  // A picture without a texture or of no size is never hit: the texel would divide by zero.
  if (!texture || texture->GetWidth() <= 0 || texture->GetHeight() <= 0) return false;
  const TRect& source = picture.source;
  // The far edges count as hits; they read the picture's last column or row, held inside
  // the picture's own part of the page: one past it reads the next picture's pixels.
  const int32_t column =
      std::clamp(source.left + point.x - picture.x, source.left, std::max(source.left, source.right - 1));
  // With the picture at x 100, 50 wide, and source columns 200 to 250, a point at x 150 passes the
  // edge test and gives column 250, which is held to 249. The std::max keeps the upper bound from
  // falling below the lower one for an empty source, as std::clamp requires.
  const int32_t row = std::clamp(source.top + point.y - picture.y, source.top, std::max(source.top, source.bottom - 1));
  // The half moves the sample to the middle of the pixel, away from the border with its neighbour:
  // column 249 on a page 1000 wide reads at 0.2495.
  return texture->IsOpaqueAt((static_cast<float>(column) + 0.5f) / static_cast<float>(texture->GetWidth()),
                             (static_cast<float>(row) + 0.5f) / static_cast<float>(texture->GetHeight()));
}

void CBaseLocation::SetAnimation(const std::string& name) { animator_->SetAnimation(name); }

// hovered_ makes each animation start once per change rather than on every mouse move. When
// answers turns false under a resting pointer, the next call counts as leaving and plays "hide".
bool CBaseLocation::HoverFor(const TPoint& point, bool answers) {
  if (answers && HitTest(point)) {
    if (!hovered_) {
      animator_->SetAnimation("show");
      hovered_ = true;
    }
    return true;
  }
  if (hovered_) {
    animator_->SetAnimation("hide");
    hovered_ = false;
  }
  return false;
}
