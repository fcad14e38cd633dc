/*
 * Keeps a group of parts together as one object that can be dragged, turned, taken apart and put
 * together again. Each part's offset from the structure is stored by id; dragging lays the parts
 * out from these offsets, and turning moves the parts first and then records the offsets anew.
 * Taking apart swaps the unplaced parts for undrawn markers and remembers their ids, which the
 * completeness check later looks up through the quest. An undrawn footprint child spans the whole
 * group. Structures may be nested, so most of these steps recurse.
 */
#include "game/world/structure.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "anim/models/sprite_anim_model.h"
#include "engine/math/float_math.h"
#include "engine/strings/flag_text.h"
#include "engine/util/string_util.h"
#include "game/world/script/quest_host.h"
#include "game/world/rotable_entity.h"
#include "game/world/structure_scripts.h"
#include "game/world/turned_picture.h"
#include "game/world/view.h"

namespace {

// Side of the square hit area a place marker gets, whatever the size of its part.
constexpr int32_t kMarkerSize = 40;

TPoint Minus(const TPoint& a, const TPoint& b) { return TPoint(a.x - b.x, a.y - b.y); }

}  // namespace

// The pivot comes from cent_x and cent_y if given, else from the middle of the picture in whole
// pixels: a width of 75 gives 37. The footprint is made before the offsets are recorded, so it
// gets one too and follows a drag.
CStructure::CStructure(TXmlNode& element, CView* view) : CContainer(element, view) {
  kind_ = "STRUCTURE";
  CContainer::SetValue("struct", "true");
  CContainer::SetValue("angle", "0");
  if (!GetValue("cent_x").empty()) {
    SetCenter(static_cast<float>(StringToInt(GetValue("cent_x"))), static_cast<float>(StringToInt(GetValue("cent_y"))));
  } else if (model_) {
    SetCenter(static_cast<float>(model_->width / 2), static_cast<float>(model_->height / 2));
  }
  MakeFootprint();
  // Every loaded part keeps its place when the structure is dragged.
  for (CBaseEntity* child : children_)
    if (auto* part = CastByTag<CEntity>(child)) RecordOffset(part);
}

CStructure::~CStructure() { ClearSafePointers(); }

// Builds one rectangle around the structure's picture and those of its children. With the
// structure spanning x 100 to 200 and a part spanning 180 to 260, the footprint starts at 100 and
// is 160 wide. Without a model there is no footprint, so users of footprint_ must allow for null.
void CStructure::MakeFootprint() {
  if (!model_) return;
  TBatchImage record(*model_);
  record.textured = false;
  record.level = 0;
  footprint_ = new CEntity("gab", record, view_);
  footprint_->SetClickMode(true);
  footprint_->SetDraw(false);
  // Marked as placed so that PreparePlaces does not hand the footprint out as a part.
  footprint_->SetValue("placed", "true");
  footprint_->SetScript("function Pick()end;");
  children_.push_back(footprint_);
  TBatchImage* area = footprint_->GetModel();
  int32_t left = area->x, top = area->y, right = area->x + area->width, bottom = area->y + area->height;
  for (CBaseEntity* child : children_) {
    CEntity* measured = CastByTag<CEntity>(child);
    // A nested structure is measured by its own footprint, which already takes in its parts, and
    // by its bare picture if it has none.
    if (auto* inner = CastByTag<CStructure>(child); inner && inner->GetFootprint()) measured = inner->GetFootprint();
    const TBatchImage* picture = measured ? measured->GetModel() : nullptr;
    if (!picture) continue;
    left = std::min(left, picture->x);
    top = std::min(top, picture->y);
    right = std::max(right, picture->x + picture->width);
    bottom = std::max(bottom, picture->y + picture->height);
  }
  area->width = right - left;
  area->height = bottom - top;
  footprint_->SetPos(static_cast<float>(left), static_cast<float>(top));
}

// Recording again under the same id replaces the old offset, so call this after any move of a part
// that should last. A part at (130, 80) in a structure at (100, 100) gets (30, -20). Null is
// accepted because AddChild passes the result of a cast.
void CStructure::RecordOffset(CEntity* child) {
  if (child) offsets_[child->GetId()] = Minus(child->GetEntityPartPos(), GetEntityPartPos());
}

// The pivot is measured from the picture's top left corner. The sprite's position is moved by the
// same amount as its centre, so the picture stays where it was: a model at x 200 with pivot 50
// puts the sprite at 250. The pivot is kept even without a sprite, as SetAngle and HitTest use it.
void CStructure::SetCenter(float x, float y) {
  pivot_ = TVec2(x, y);
  CSpriteAnimModel* sprite = EntitySprite();
  if (!sprite || !model_) return;
  sprite->center.SetValue(pivot_);
  if (sprite->sprite) sprite->sprite->SetCentre(x, y);
  sprite->pos.SetValue(TVec2(static_cast<float>(model_->x) + x, static_cast<float>(model_->y) + y));
  sprite->Update(0.1f);
}

void CStructure::SetAngle(int32_t degrees) {
  const int32_t old = angle_;
  angle_ = degrees == 360 ? 0 : degrees;
  if (CSpriteAnimModel* sprite = EntitySprite()) {
    sprite->angle.SetValue(-static_cast<float>(angle_) * kRadiansPerDegree);
    sprite->Update(0.1f);
  }
  CDrawableEntity::SetValue("angle", std::to_string(std::abs(angle_)));
  const TPoint at = GetPosition();
  const float cx = static_cast<float>(at.x) + pivot_.x, cy = static_cast<float>(at.y) + pivot_.y;
  // Wrapping 360 to 0 does no harm to the turn: going from 330 to 360 gives a delta of -330, which
  // ends in the same place as +30.
  const int32_t delta = angle_ - old;
  for (CBaseEntity* child : children_) {
    // Children without an "angle" value do not turn with the structure and keep their place and
    // offset.
    if (child->GetValue("angle").empty()) continue;
    if (auto* inner = CastByTag<CStructure>(child)) {
      // The nested structure turns about its own pivot first, which renews its inner offsets. Only
      // then is its centre carried around the outer pivot, because that drag lays its parts out
      // from those offsets.
      inner->SetAngle(angle_);
      const TPoint centre = inner->GetPosition();
      const TVec2 turned = TurnedAbout(
          TVec2(static_cast<float>(centre.x) + inner->pivot_.x, static_cast<float>(centre.y) + inner->pivot_.y),
          TVec2(cx, cy), delta);
      inner->DragCentreTo(TruncToInt(turned.x), TruncToInt(turned.y));
      RecordOffset(inner);
    } else if (auto* part = CastByTag<CRotableEntity>(child)) {
      part->SetAngle(angle_);
      part->RotateAround(cx, cy, delta);
      RecordOffset(part);
    }
  }
}

// Moves every unplaced child that has a picture from children_ into parts, leaving a marker in its
// place. The structure then no longer drags or saves those parts, so the caller must take charge
// of them.
void CStructure::PreparePlaces(std::vector<CEntity*>& parts) {
  requiredCount_ = 0;
  awaited_.clear();
  std::vector<CBaseEntity*> markers;
  // A copy is walked because the loop erases from children_.
  const std::vector<CBaseEntity*> children = children_;
  for (CBaseEntity* child : children) {
    auto* part = CastByTag<CEntity>(child);
    if (!part || FlagFromText(part->GetValue("placed"), false) || !part->GetModel()) continue;
    ++requiredCount_;
    // A nested structure hands out its own parts before it is added itself, so in the list they
    // come ahead of it. They are not counted in this structure's requiredCount_ or awaited_.
    if (auto* inner = CastByTag<CStructure>(part); inner && !part->GetValue("struct").empty())
      inner->PreparePlaces(parts);
    auto* marker = new CRotableEntity(part->GetId() + "_dest", *part->GetModel(), view_);
    marker->SetDraw(false);
    marker->SetPick(false);
    marker->Update(0.0f);
    marker->SetScript(
        PlaceMarkerScript(part->GetId(), id_, part->GetValue("place_model"), !part->GetValue("angle").empty()));
    const TBatchImage* box = marker->GetModel();
    const float x = static_cast<float>(box->x), y = static_cast<float>(box->y);
    const float halfW = static_cast<float>(box->width / 2), halfH = static_cast<float>(box->height / 2);
    // Centres the hit square on the part: at x 100 and 80 wide, the square starts at 100 + 40 - 20
    // = 120, and the scale below is 40 / 80 = 0.5.
    marker->SetPos(x + halfW - kMarkerSize / 2, y + halfH - kMarkerSize / 2);
    // A picture without width or height keeps an unscaled hit area rather than divide by zero.
    marker->SetHitScale(box->width > 0 ? static_cast<float>(kMarkerSize) / static_cast<float>(box->width) : 1.0f,
                        box->height > 0 ? static_cast<float>(kMarkerSize) / static_cast<float>(box->height) : 1.0f);
    marker->MoveCentreTo(x + halfW, y + halfH);
    // The marker's picture goes back over the part's home: the part put on the marker is
    // centred on that picture, and left where the hit square was laid out it would land
    // half its width minus twenty pixels right of its place (and as much too low).
    TBatchImage* picture = marker->GetModel();
    picture->x = TruncToInt(x);
    picture->y = TruncToInt(y);
    RecordOffset(marker);
    marker->SetClickMode(true);
    markers.push_back(marker);
    awaited_.push_back(part->GetId());
    parts.push_back(part);
    children_.erase(std::find(children_.begin(), children_.end(), child));
  }
  children_.insert(children_.end(), markers.begin(), markers.end());
  CContainer::SetValue("opened", "true");
}

bool CStructure::IsComplete() const {
  // Every handed-out part its marker placed counts, whether it went back into the
  // structure or, without an angle, into the view; only placed ones count, or the
  // structure was complete before its last part was put back.
  CQuestHost* quest = GetQuest();
  // A part that cannot be found, or a structure without a quest, counts as incomplete. With
  // nothing awaited, only the nested structures below decide.
  for (const std::string& id : awaited_) {
    CBaseEntity* part = quest ? quest->FindEntity(id) : nullptr;
    if (!part || !FlagFromText(part->GetValue("placed"), false)) return false;
    // A nested structure handed out counts wherever it was placed, with its own parts.
    if (auto* inner = CastByTag<CStructure>(part); inner && !inner->IsComplete()) return false;
  }
  for (CBaseEntity* child : children_)
    if (auto* inner = CastByTag<CStructure>(child); inner && !inner->IsComplete()) return false;
  return true;
}

// The offset is taken from where the entity stands once the base class has added it; moving the
// entity alone afterwards does not change it.
void CStructure::AddChild(CBaseEntity* entity) {
  CContainer::AddChild(entity);
  RecordOffset(CastByTag<CEntity>(entity));
}

// The structure moves first, since the parts are laid out from its new position. Children without
// a recorded offset stay where they are.
void CStructure::DragCentreTo(int32_t x, int32_t y) {
  CEntity::DragCentreTo(x, y);
  const TPoint base = GetEntityPartPos();
  for (CBaseEntity* child : children_) {
    auto* part = CastByTag<CEntity>(child);
    auto offset = part ? offsets_.find(part->GetId()) : offsets_.end();
    if (offset == offsets_.end()) continue;
    const TPoint target(base.x + offset->second.x, base.y + offset->second.y);
    part->DragCentreTo(target.x, target.y);
    if (TBatchImage* picture = part->GetModel()) {
      // The target is the part's centre, so the picture's corner lies half its size back: a target
      // of 330 and a width of 75 give 292.5, cut to 292.
      picture->x = TruncToInt(static_cast<float>(target.x) - static_cast<float>(picture->width) * 0.5f);
      picture->y = TruncToInt(static_cast<float>(target.y) - static_cast<float>(picture->height) * 0.5f);
    }
  }
}

// Does nothing unless both have a picture. The parts follow through DragCentreTo.
void CStructure::CenterOn(CDrawableEntity* other) {
  if (!other || !model_ || !other->GetModel()) return;
  const TPoint centre = other->ModelCentre();
  model_->x = centre.x - model_->width / 2;
  model_->y = centre.y - model_->height / 2;
  DragCentreTo(centre.x, centre.y);
}

bool CStructure::HitTest(const TPoint& point) const {
  if (HitTestTurned(*this, GetPosition(), pivot_, angle_, TVec2(0, 0), point)) return true;
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    // The footprint is passed over because it also covers the gaps between parts, where a click
    // should miss. Later children are asked first.
    auto* part = CastByTag<CEntity>(*it);
    if (part && part != footprint_ && part->HitTest(point)) return true;
  }
  return false;
}

void CStructure::Save(TXmlNode& node) {
  CDrawableEntity::SetValue("rotable", "true");
  // The footprint is made anew on loading: saving it would add one more each time.
  auto footprint = std::find(children_.begin(), children_.end(), footprint_);
  if (footprint != children_.end()) children_.erase(footprint);
  CContainer::Save(node);
  // Back in the list, now at its end, so that it goes on following drags after a save.
  if (footprint_) children_.push_back(footprint_);
}
