/*
 * Lets an animated tree carry scene entities: after the tree's own update, every linked entity
 * still alive is moved to its named point and, if it can rotate, tilted by the sway. The links are
 * resolved at the first Update from a private copy of the element, and from then on the map of
 * safe pointers serves both updates and saves. Until then a save reads the copy.
 */
#include "game/world/tree_entity.h"

#include <cmath>

#include "anim/core/handle.h"
#include "engine/math/float_math.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "game/world/rotable_entity.h"
#include "game/world/view.h"
#include "platform/runtime/random.h"

namespace {

constexpr float kTurn = 6.2831853f;

}  // namespace

CTree::CTree(TXmlNode& element, CView* view)
    : CDynEntity<CCellTree>(element, view, element.GetAttribute("script")), element_(std::make_unique<TXmlNode>()) {
  kind_ = "TREE";
  element_->CopyFrom(element);
  SyncPosHandle();
}

CTree::~CTree() {
  ClearSafePointers();
  handlers_.clear();
}

void CTree::LinkHandlers() {
  linked_ = true;
  for (TXmlNode& child : ChildElements(*element_, "ENTITY")) {
    const std::string handler = child.GetAttribute("handler");
    // For a repeated handler name the first child wins. An id the view does not know still takes
    // its name, with a null pointer that the later loops skip.
    if (handlers_.count(handler) != 0) continue;
    CEntity* entity = view_ ? CastByTag<CEntity>(view_->FindEntity(child.GetAttribute("id"))) : nullptr;
    handlers_[handler] = TSafePointer<CEntity*>(entity);
  }
  element_->ResetChildren();
  for (const auto& [name, entity] : handlers_) {
    if (entity.IsNull() || !animator_) continue;
    if (CVectorHandle* place = AsVectorHandle(animator_->GetHandle(name + ".h"))) {
      // The entity's present place goes into its point first, because from now on the point leads
      // and Update moves the entity to it.
      const TPoint at = entity->GetEntityPartPos();
      place->SetValue(TVec2(static_cast<float>(at.x), static_cast<float>(at.y)));
    }
  }
  if (CCellSpriteModel* cell = GetCellModel()) cell->LoadDeferred();
  if (CCellTree* model = GetTypedModel()) model->linked = true;
  if (animator_) animator_->Update(0.01f);
}

void CTree::Update(float dt) {
  if (!linked_) LinkHandlers();
  CEntity::Update(dt);
  const CCellTree* tree = GetTypedModel();
  for (const auto& [name, entity] : handlers_) {
    if (entity.IsNull() || !animator_) continue;
    CVectorHandle* place = AsVectorHandle(animator_->GetHandle(name + ".h"));
    if (!place) continue;
    const TVec2 at = place->GetValue();
    entity->MoveCentreTo(at.x, at.y);
    if (!tree || entity.IsNull()) continue;
    // A new turn shows in the whole part of phase / kTurn: from 6.2 to 6.3 it goes from 0 to 1 and
    // a new amplitude is drawn, 0.1 for a remainder of 0 and 0.99991 for 9999. The phase is stored
    // at once, so the handlers after this one do not draw again for the same turn.
    const int turnsBefore = static_cast<int>(lastPhase_ / kTurn);
    const float phase = tree->Sway().arg;
    lastPhase_ = phase;
    if (static_cast<int>(phase / kTurn) > turnsBefore) amplitude_ = static_cast<float>(Rand() % 10000) * 0.00009f + 0.1f;
    // The amplitude in degrees becomes radians here: at amplitude 1 the tilt peaks at about
    // 0.01745.
    if (auto* rotable = CastByTag<CRotableEntity>(entity.Get()))
      rotable->SetRotation(std::sin(phase) * (amplitude_ * kPi) / 180.0f);
  }
}

void CTree::Save(TXmlNode& node) {
  CEntity::Save(node);
  if (!linked_) {
    // Not updated yet: the handlers are still those of the element (a save before the
    // first update dropped them all).
    for (TXmlNode& child : ChildElements(*element_, "ENTITY")) {
      TXmlNode* copy = node.AddChild("ENTITY");
      copy->SetAttribute("id", child.GetAttribute("id"));
      copy->SetAttribute("handler", child.GetAttribute("handler"));
    }
    element_->ResetChildren();
    return;
  }
  for (const auto& [name, entity] : handlers_) {
    if (entity.IsNull()) continue;
    TXmlNode* child = node.AddChild("ENTITY");
    child->SetAttribute("id", entity->GetId());
    child->SetAttribute("handler", name);
  }
}
