/*
 * Builds the shop entry for one tool variant and carries out its purchase. The constructor gathers
 * the tool's picture layer and its two text layers, and LayoutToolItem ties them to a common box
 * centre, so that moving the "pos" handle moves them together. The resulting box also serves as
 * the buy button's hit area and as the area of the purchase effect. BuyTool checks the money,
 * makes the entity from the variant's element, takes the price, and then hands the entity to the
 * list and hides the entry. Restoring from a save runs through the same method with the payment
 * and the effect left out.
 */
#include "game/quest/tools/tool_item.h"

#include <algorithm>
#include <cstdlib>

#include "anim/models/common_handle.h"
#include "anim/models/sprite_anim_model.h"
#include "anim/models/text_model.h"
#include "engine/app/application.h"
#include "engine/assets/batch.h"
#include "engine/math/float_math.h"
#include "engine/settings/game_progress.h"
#include "engine/settings/money_limit.h"
#include "engine/strings/money_text.h"
#include "engine/util/number_in_range.h"
#include "engine/util/string_util.h"
#include "engine/xml/xml_node.h"
#include "game/quest/tools/tools_content.h"
#include "game/world/effects/particle_effect.h"
#include "game/world/entity.h"
#include "game/world/rotable_entity.h"
#include "game/world/script/quest_host.h"
#include "game/world/world_keywords.h"
#include "platform/runtime/log.h"

namespace {

constexpr uint32_t kTextColour = 0xFF111F0C;  // red 17, green 31, blue 12

// A text model of the shop item, width x 35, at its layer's place.
CText* AddText(CAnimator& animator, const std::string& name, int16_t width, const TBatchImage* place,
               const std::string& text) {
  auto* model = new CText(&animator, name);
  TTextStyle& style = model->Style();
  style.boxWidth = width;
  style.boxHeight = 35;
  style.horizontalAlign = 1;
  style.verticalAlign = 1;
  style.font = "fonts/ag.mvec";
  // The size comes from the localised texts; atof gives 0 for text that does not begin with a
  // number, and the test below catches that.
  style.size = static_cast<int16_t>(std::atof(Localize("font").c_str()));
  // A localisation without a usable "font" size left the captions invisible.
  if (style.size <= 0) {
    LogWarning("Tool shop: the text \"font\" gives no size; the captions use 16");
    style.size = 16;
  }
  style.colour = kTextColour;
  style.textureName = "auto";
  animator.Models().push_back(model);
  // The text goes to the middle of its layer: a layer at x 100 with width 60 gives x 130. Without
  // a layer the model keeps the position it was created with.
  if (place)
    model->pos.SetValue(TVec2(static_cast<float>(place->x) + static_cast<float>(place->width) * 0.5f,
                              static_cast<float>(place->y) + static_cast<float>(place->height) * 0.5f));
  model->SetText(text);
  return model;
}

}  // namespace

// The first entry with a layer sets the box and later ones widen it; starting from the zero box
// instead would stretch the bounds to the origin. With no layer at all the box stays zero. Layers
// spanning x 10 to 50 and 30 to 90 give a box from 10 to 90 with centre 50, and x offsets of -20
// and 10.
TRect GetItemsBounds(const std::vector<TToolLayerEntry>& entries, std::vector<TPoint>* offsets) {
  bool any = false;
  TRect box(0, 0, 0, 0);
  for (const TToolLayerEntry& entry : entries) {
    if (!entry.layer) continue;  // a tool without its "_" or "__" text layer: no null layer read
    const TBatchImage& l = *entry.layer;
    box.left = any ? std::min(box.left, l.x) : l.x;
    box.top = any ? std::min(box.top, l.y) : l.y;
    box.right = any ? std::max(box.right, l.x + l.width) : l.x + l.width;
    box.bottom = any ? std::max(box.bottom, l.y + l.height) : l.y + l.height;
    any = true;
  }
  if (offsets) {
    // There is one offset per entry, with (0, 0) standing in for a null layer, because
    // LayoutToolItem reads the offsets by the entry's index.
    offsets->clear();
    // The halves are whole numbers, so a box from 10 to 15 has its centre at 12. LayoutToolItem
    // computes the "pos" value by the same formula; the two must agree or the layers shift from
    // their places.
    const int32_t cx = box.left + (box.right - box.left) / 2, cy = box.top + (box.bottom - box.top) / 2;
    for (const TToolLayerEntry& entry : entries)
      offsets->push_back(entry.layer ? TPoint(entry.layer->x + entry.layer->width / 2 - cx,
                                              entry.layer->y + entry.layer->height / 2 - cy)
                                     : TPoint(0, 0));
  }
  return box;
}

// The handles are found by name and must be in the animator before the call; one that is missing
// is skipped and its property stays undriven. With suffix "a" and underscore set the names are
// "pos_a", "scale_a" and so on.
TRect LayoutToolItem(CAnimator& animator, const std::vector<TToolLayerEntry>& entries, const std::string& suffix,
                     bool underscore) {
  std::vector<TPoint> offsets;
  const TRect box = GetItemsBounds(entries, &offsets);
  // A box without width or height returns before any model is added, so callers have to expect
  // that the sprites and "_pos" models do not exist.
  if (box.right == box.left || box.bottom == box.top) return box;
  const std::string tail = underscore ? "_" + suffix : suffix;
  auto* scale = CastByTag<CCommonFloatHandle>(animator.GetModel("scale" + tail));
  auto* angle = CastByTag<CCommonFloatHandle>(animator.GetModel("angle" + tail));
  auto* trans = CastByTag<CCommonFloatHandle>(animator.GetModel("trans" + tail));
  auto* pos = CastByTag<CCommonVectorHandle>(animator.GetModel("pos" + tail));

  for (size_t i = 0; i < entries.size(); ++i) {
    const TToolLayerEntry& entry = entries[i];
    const bool drawable = entry.layer && entry.layer->textured;
    if (drawable) {
      // A sprite already in the animator under the entry's name is reused, so a second one is not
      // added beside it.
      auto* sprite = CastByTag<CSpriteAnimModel>(animator.GetModel(entry.name));
      if (!sprite) {
        sprite = new CSpriteAnimModel(&animator, entry.name);
        animator.Models().push_back(sprite);
      }
      entry.layer->ApplyTo(*sprite);
    }
    // The entry's place: the box centre (driven by "pos") plus its offset, scaled and
    // turned with the item.
    auto* place = new CCommonVectorTransformModel(&animator, entry.name + "_pos");
    animator.Models().push_back(place);
    // An entry without a drawable layer still gets its place model. The constructor relies on this
    // to hang the texts on the "_pos" models.
    if (drawable) place->BindHandle(entry.name + ".pos");
    place->shift.SetValue(TVec2(static_cast<float>(offsets[i].x), static_cast<float>(offsets[i].y)));
    if (pos) pos->BindHandle(entry.name + "_pos.h");
    if (scale) {
      scale->BindHandle(entry.name + "_pos.mult");
      if (drawable) scale->BindHandle(entry.name + ".scale");
    }
    if (angle) {
      angle->BindHandle(entry.name + "_pos.angle");
      if (drawable) angle->BindHandle(entry.name + ".angle");
    }
    if (trans && drawable) trans->BindHandle(entry.name + ".trans");
  }

  // Values travel from a handle to the place models and from there to the sprites, and the moves
  // below arrange the models in that order. The starting values, box centre, scale 1, angle 0 and
  // trans 1, put the layers back where the tools view has them.
  if (pos) {
    animator.MoveModelToFront("pos" + tail);
    pos->h.SetValue(TVec2(static_cast<float>(box.left + (box.right - box.left) / 2),
                          static_cast<float>(box.top + (box.bottom - box.top) / 2)));
  }
  if (scale) {
    animator.MoveModelToFront("scale" + tail);
    scale->h.SetValue(1.0f);
  }
  if (angle) {
    animator.MoveModelToFront("angle" + tail);
    angle->h.SetValue(0.0f);
  }
  if (trans) {
    animator.MoveModelToFront("trans" + tail);
    trans->h.SetValue(1.0f);
  }
  CAnimator::MoveSpriteModelsToBack(animator.Models());
  animator.Update(0.0f);
  return box;
}

// The variant, the script element and the list are kept as plain pointers and are not freed here,
// so they must outlive the item.
CToolItem::CToolItem(CToolsContent* list, TToolVariant* variant, TXmlNode* script)
    : animator_(std::make_unique<CAnimator>()), script_(script), variant_(variant), list_(list) {
  const std::string layer = variant->layerName;
  // Set before GetPrice is called further down, which puts this name in its log line.
  name_ = variant->element->GetAttribute("id") + ":" + layer;
  CQuestHost* quest = list->GetQuest();
  animator_->SetTexturePool(list->GetPool());
  // LayoutToolItem looks this handle up by name, so it has to be added first.
  animator_->Models().push_back(new CCommonVectorHandle(animator_.get(), "pos"));
  auto toolsLayer = [&](const std::string& name) { return quest ? quest->GetLayer("tools." + name) : nullptr; };
  const std::vector<TToolLayerEntry> entries = {
      {layer, variant->layer}, {"_" + layer, toolsLayer("_" + layer)}, {"__" + layer, toolsLayer("__" + layer)}};
  box_ = LayoutToolItem(*animator_, entries, "", false);

  buy_ = std::make_unique<CBaseButton<CToolItem>>(this, quest ? quest->GetBatch("tools") : nullptr, "buy", layer);
  buy_->SetHandler(&CToolItem::BuyTool);
  buy_->SetHitRect(box_);
  // The main picture goes into the pictures before the texts, because IsVisible judges the item by
  // the first one.
  if (auto* main = CastByTag<CSpriteAnimModel>(animator_->GetModel(layer))) {
    main->trans.SetValue(0.5f);
    buy_->SetModel(main);
    pictures_.push_back(main);
  }
  const std::string names[2] = {"_" + layer, "__" + layer};
  const std::string texts[2] = {Localize("tool_" + layer), FormatMoneyText(Localize("money_template"), GetPrice())};
  const int16_t widths[2] = {160, 140};
  // Entry 0 is the main picture, so text i belongs to entry i + 1: the tool's name on the "_"
  // layer, the price on the "__" layer.
  for (int i = 0; i < 2; ++i) {
    pictures_.push_back(AddText(*animator_, names[i], widths[i], entries[i + 1].layer, texts[i]));
    // Binding the place model to the text makes the caption follow "pos" along with the picture.
    if (auto* place = CastByTag<CCommonHandle<CVectorHandle>>(animator_->GetModel(names[i] + "_pos")))
      place->BindHandle(names[i] + ".pos");
  }
  // The texts were bound after LayoutToolItem ran its own update, so the values have to be passed
  // on again.
  animator_->Update(0.0f);
  animator_->Update(0.0f);
}

CToolItem::~CToolItem() = default;

// A price that is no number of at least 0 would pay the player: it reads 0. One beyond
// the money range is held to it (a larger one is undefined as an integer).
int32_t CToolItem::GetPrice() const {
  const std::string text = variant_->element->GetAttribute("price");
  char* end = nullptr;
  const double price = std::strtod(text.c_str(), &end);
  // The comparison is negated so that NaN, which compares false with everything, is refused too.
  // strtod leaves the end pointer at the start when it finds no number.
  if (text.empty() || end == text.c_str() || !(price >= 0.0)) {
    LogError("Tool '%s': the price '%s' is no amount; it is read as 0", name_.c_str(), text.c_str());
    return 0;
  }
  return ReadWholeNumberInRange(text, 0, kMoneyLimit, "tool price");
}

void CToolItem::SetVisible(bool on) {
  // The main picture is named like its layer, without "_"; the texts are "_" and "__" + it.
  for (CAnimModel* picture : pictures_) {
    auto* sprite = CastByTag<CSpriteTransformModel>(picture);
    if (!sprite) continue;
    const bool main = sprite->GetName().find('_') == std::string::npos;
    sprite->trans.SetValue(main ? (on ? 0.5f : 0.0f) : (on ? 1.0f : 0.0f));
    sprite->Update(0.0f);
  }
}

// Anything above 0 counts, so the half-transparent main picture is visible; an item without
// pictures is not.
bool CToolItem::IsVisible() const {
  auto* main = pictures_.empty() ? nullptr : CastByTag<CSpriteTransformModel>(pictures_.front());
  return main && main->trans.GetValue() > 0.0f;
}

// The buy button's handler ("buy": paid for) and the restore step of the list's load
// ("load").
void CToolItem::BuyTool(const std::string& mode) {
  CQuestHost* quest = list_->GetCurrentQuest();
  CView* tools = list_->GetToolsView();
  const int32_t price = GetPrice();
  // A null progress marks the restore, which neither checks nor pays. In a purchase without
  // progress the money counts as 0, so any price above 0 is refused.
  TGameProgress* progress = mode != "load" ? GetGameProgress() : nullptr;
  const float money = progress ? progress->mMoney : 0.0f;
  // Money equal to the price is enough: 120 against 120 leaves 0 and passes, 100 against 120 gives
  // -20 and is refused.
  if (mode != "load" && money - static_cast<float>(price) < 0.0f) {
    if (quest) quest->ShowNoMoney();
    return;
  }
  // Without the tools view the tool had nowhere to go (a null view): the purchase is refused
  // and logged, unpaid.
  if (!tools) {
    LogError("Tool '%s': no tools view to make the tool in", name_.c_str());
    return;
  }
  TXmlNode& element = *variant_->element;
  CBaseEntity* made = CreateEntityByKeyword(element.name, element, tools);
  auto* tool = CastByTag<CEntity>(made);
  if (!tool) {
    // Covers both a null result, where delete does nothing, and an object that is not a CEntity.
    delete made;
    LogError("Tool '%s': its element makes no entity", name_.c_str());
    return;
  }
  // Paid only once the tool is made: a refused purchase took the price and gave nothing.
  if (progress) progress->mMoney = money - static_cast<float>(price);
  // An empty "content" leaves the script of the new tool as it is.
  if (script_ && !script_->GetAttribute("content").empty()) tool->SetScript(script_->GetAttribute("content"));
  const int type = WholeNumber(tool->GetValue("type"));
  // Types above 10 are cut to their last digit: 23 becomes 3, while 10 itself stays.
  if (type > 10) tool->SetValue("type", std::to_string(type % 10));
  tool->SetState(kEntityInTools);
  if (const TBatchImage* layer = tool->GetModel()) {
    // A rotating tool is centred on its pivot, any other on the middle of its picture.
    auto* rotable = CastByTag<CRotableEntity>(tool);
    const TVec2 offset = rotable
                             ? rotable->GetPivot()
                             : TVec2(static_cast<float>(layer->width) * 0.5f, static_cast<float>(layer->height) * 0.5f);
    // The layer's corner is converted to the coordinates of the panel's parent before the offset
    // is added. A corner at (300, 200) with an 80 x 60 picture centres the tool at (340, 230).
    const TPoint corner = list_->OnPanelsParent(TPoint(layer->x, layer->y));
    tool->MoveCentreTo(static_cast<float>(corner.x) + offset.x, static_cast<float>(corner.y) + offset.y);
  }
  list_->AddEntity(tool);
  list_->TakeEntity(tool);
  // Set again so that the tool ends in this state whatever the two list calls did to it.
  tool->SetState(kEntityInTools);
  SetVisible(false);
  if (mode != "load" && quest) {
    const TRect& box = box_;
    // The effect sits 20 units left of the box's middle: a box from x 100 to 200 gives 130 before
    // the conversion.
    const TPoint at =
        list_->OnPanelsParent(TPoint((box.right - box.left) / 2 + box.left - 20, (box.bottom - box.top) / 2 + box.top));
    quest->AddEffect(new CParticleEffect(quest->GetPool(), "effects/build_buy.xml", static_cast<float>(at.x),
                                         static_cast<float>(at.y), static_cast<float>(box.right - box.left),
                                         static_cast<float>(box.bottom - box.top)));
  }
}
