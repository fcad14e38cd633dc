/*
 * Keeps the rack place of a single tool and wears the tool down while it is in the hand. SetTool
 * creates the one item that the other methods work on, and they do nothing useful until it exists.
 * TakeEntity accepts the tool back and records its "heal" as the reference. Update then watches
 * the quest's hand, and once the held tool's "heal" is used up, Wear moves both the tool and its
 * card to the picture of a higher level. SaveState and SetVariant write out and apply the model
 * and "heal" of a tool lying on the place.
 */
#include "game/quest/tools/tool_place.h"

#include <cctype>
#include <cstdlib>

#include "anim/core/animation.h"
#include "engine/assets/batch.h"
#include "anim/models/sprite_anim_model.h"
#include "engine/math/float_math.h"
#include "engine/strings/flag_text.h"
#include "engine/util/string_util.h"
#include "engine/xml/xml_node.h"
#include "game/world/entity.h"
#include "game/world/script/quest_host.h"
#include "platform/runtime/log.h"

namespace {

constexpr char kHandPart[] = "_ent";

// Removes the part wherever it stands: "pan_ent_2" and "pan_2_ent" both become "pan_2". The search
// restarts from the beginning, so a part formed by an erasure goes as well.
std::string WithoutHandPart(std::string name) {
  for (size_t at = name.find(kHandPart); at != std::string::npos; at = name.find(kHandPart))
    name.erase(at, sizeof(kHandPart) - 1);
  return name;
}

std::string LayerNameOf(const CEntity& entity) {
  const TBatchImage* layer = entity.GetModel();
  return layer ? layer->name : std::string();
}

}  // namespace

// Tool pictures are named "<base>_<level>" with a one-digit level and no "_" in the base.
TWearName ParseWearName(const std::string& layerName) {
  const std::string name = WithoutHandPart(layerName);
  const size_t cut = name.find('_');
  // A name without "_" is its own base at level 0.
  if (cut == std::string::npos) return {name, 0};
  const char digit = cut + 1 < name.size() ? name[cut + 1] : '\0';
  // The cast is needed because isdigit is undefined for negative char values. Anything but a digit
  // after the "_" reads as level 0.
  const int level = std::isdigit(static_cast<unsigned char>(digit)) ? digit - '0' : 0;
  // Dropping the last two characters turns "pan_2" into "pan"; the size test keeps the unsigned
  // subtraction from wrapping.
  return {name.substr(0, name.size() < 2 ? 0 : name.size() - 2), level};
}

CToolPlace::CToolPlace(ICollectPanel* owner, CQuestHost* quest, CView* tools, const std::string& placeId)
    : CEntityTask(owner, quest, placeId, kBoxWidth, kBoxHeight), tools_(tools) {
  margin_ = 0;
}

const TBatchImage* CToolPlace::ToolLayer(const std::string& name) const {
  return quest_ ? quest_->GetLayer("tools." + name) : nullptr;
}

// A place takes one tool for its lifetime; a second call is logged and refused.
bool CToolPlace::SetTool(CEntity* entity) {
  if (!entity) return false;
  if (toolSet_) {
    LogError("Tool place '%s' already has its tool; '%s' is refused", name_.c_str(), entity->GetId().c_str());
    return false;
  }
  toolSet_ = true;
  std::string layer = LayerNameOf(*entity);
  if (layer.find(kHandPart) != std::string::npos && layer.size() >= 4) layer.resize(layer.size() - 4);
  AddItem(entity->GetId(), "tools." + layer, std::string(), false);
  Layout();
  Update(0.0f);
  return true;
}

TVec2 CToolPlace::GetRackPos(const CEntity& entity, float width, float height) {
  // Read held to the int range (WholeNumber): an absurd "i" or "j" cast to an undefined value.
  const int i = WholeNumber(entity.GetValue("i")), j = WholeNumber(entity.GetValue("j"));
  // "j" is the column and "i" the row, and the result is the top left corner that centres the
  // picture in its cell. With i 1, j 2 and a 100 x 60 picture that is (447, 84).
  return TVec2(197.0f * static_cast<float>(j) + 103.0f - width * 0.5f,
               72.0f * static_cast<float>(i) + 42.0f - height * 0.5f);
}

// Answers the middle of the place, with fractions cut off.
TPoint CToolPlace::GetPos() const {
  return TPoint(static_cast<int32_t>(static_cast<float>(x_) + width_ * 0.5f),
                static_cast<int32_t>(static_cast<float>(y_) + height_ * 0.5f));
}

void CToolPlace::SetItemPicture(const std::string& layerName) {
  if (items_.empty()) return;
  TPanelItem& item = *items_.front();
  const TBatchImage* layer = ToolLayer(layerName);
  if (!layer) return;
  layer->CopyWithPic(item.normal);
  if (item.sprite) {
    // The sprite's position and scale are kept across ApplyTo, so a change of picture does not
    // disturb the layout of the card.
    const TVec2 pos = item.sprite->pos.GetValue();
    const float scale = item.sprite->scale.GetValue();
    item.normal->ApplyTo(*item.sprite);
    item.sprite->pos.SetValue(pos);
    item.sprite->scale.SetValue(scale);
    item.sprite->Update(0.0f);
  }
}

bool CToolPlace::TakeEntity(CEntity* entity) {
  if (!entity || entity->GetValue("tool_id") != name_ || items_.empty()) return false;
  TPanelItem& item = *items_.front();
  // An item that already holds an entity refuses another.
  if (item.entity.IsSet()) return false;
  const std::string layer = LayerNameOf(*entity);
  // On the first filling the tool gets its "_ent" picture if there is one. On a later return the
  // card instead takes the rack form of the tool's current picture, so that wear shows.
  if (!item.filled) {
    if (const TBatchImage* hand = ToolLayer(layer + kHandPart)) entity->SetModel(hand, true);
    SetHandle("trans.h", 1.0f);  // the rack never plays "show": the card shows at once
  } else {
    SetItemPicture(WithoutHandPart(layer));
  }
  // Back on the rack the tool lives in the tools view again, not in the view of the
  // build that used it last, which may go before the rack does.
  if (tools_) entity->SetView(tools_);
  CEntityTask::TakeEntity(entity);
  // Wear is counted from the "heal" the tool had when it last came back.
  referenceHeal_ = WholeNumber(entity->GetValue("heal"));
  return true;
}

void CToolPlace::SetVariant(const std::string& model, const std::string& heal) {
  if (items_.empty()) return;
  CEntity* tool = items_.front()->entity.Get();
  if (!tool) return;
  const TBatchImage* picture = ToolLayer(model);
  // If the tools view lacks the named picture, the name without "_ent" is tried; if that fails
  // too, the tool keeps its picture.
  if (!picture) picture = ToolLayer(WithoutHandPart(model));
  if (picture) tool->SetModel(picture, true);
  tool->SetValue("heal", heal);
  SetItemPicture(WithoutHandPart(model));
}

void CToolPlace::SaveState(TXmlNode& element) {
  element.SetAttribute("id", name_);
  CEntity* tool = items_.empty() ? nullptr : items_.front()->entity.Get();
  // While the tool is away from the place only the id is written.
  if (!tool) return;
  element.SetAttribute("model", LayerNameOf(*tool));
  element.SetAttribute("heal", tool->GetValue("heal"));
}

void CToolPlace::Update(float dt) {
  CEntityTask::Update(dt);
  if (items_.empty() || !quest_) return;
  const TPanelItem& item = *items_.front();
  CEntity* held = quest_->GetHand();
  // Goes on only when the item has been filled, its tool is now out, and the hand holds the tool
  // of this very place.
  if (!item.filled || !held || item.entity.IsSet() || held->GetValue("tool_id") != name_) return;
  // Held to the int range like "i" and "j": an absurd "heal" cast to an undefined value.
  const int heal = WholeNumber(held->GetValue("heal"));
  if (FlagFromText(held->GetValue("immortal"), false)) held->SetValue("heal", std::to_string(referenceHeal_));
  // A reference of 0 must stop here, since Wear divides by it.
  if (heal > 0 || referenceHeal_ == 0) return;
  Wear(held, heal);
}

void CToolPlace::Wear(CEntity* held, int32_t heal) {
  const TWearName name = ParseWearName(LayerNameOf(*held));
  // In 64 bits: a heal or reference at the edge of the int range (a damaged save or
  // tools file) overflowed the sums, and -2147483648 / -1 trapped.
  const int64_t wideHeal = heal, reference = referenceHeal_;
  // One level is added for reaching zero and one more for each full reference overspent. With
  // reference 50 and level 1, a heal of -10 gives level 2, and -120 gives 2 + 1 + 1 = 4.
  const int64_t k = std::abs(wideHeal / reference) + 1 + name.level;
  const std::string rack = name.base + "_" + std::to_string(k);
  // No picture for the new level means the tool is worn out; its picture and "heal" stay as they
  // were.
  if (!ToolLayer(rack)) {
    wornOut_ = true;
    return;
  }
  const TBatchImage* hand = ToolLayer(name.base + "_ent_" + std::to_string(k));
  // Read before the picture changes, so that the new one can be centred on the same point.
  const TPoint part = held->GetEntityPartPos();
  held->SetModel(hand ? hand : ToolLayer(rack), true);
  held->MoveCentreTo(static_cast<float>(part.x), static_cast<float>(part.y));
  // The overspent rest is charged to the new level: reference 50 with heal -120 leaves 50 - 20 =
  // 30.
  held->SetValue("heal", std::to_string(reference - std::abs(wideHeal % reference)));
  SetItemPicture(rack);
}

// Comparing names keeps an animation from restarting on every mouse move. "off" needs a current
// animation, so it does not start on a card that has played none. The answer is false even on a
// hit.
bool CToolPlace::OnMouseMove(const TPoint& point) {
  if (items_.empty()) return false;
  const std::string id = items_.front()->id;
  CAnimator::CAnim* current = animator_->GetCurrentAnimation();
  const std::string currentName = current ? current->GetName() : std::string();
  if (HitTest(point)) {
    if (currentName != id + "on" && animator_->GetAnimation(id + "on")) animator_->SetAnimation(id + "on");
  } else if (current && currentName != id + "off" && animator_->GetAnimation(id + "off")) {
    animator_->SetAnimation(id + "off");
  }
  return false;
}
