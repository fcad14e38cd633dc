/*
 * Builds an event's list of items from XML and runs it against an animator. Load makes one item
 * per recognised child element, Fire executes the items, and Advance then either marks the event
 * fired or moves its time on by its period. Items hold paths and names as text and resolve them
 * only when they execute, so a target may appear or vanish between loading and firing. Rewind
 * undoes the moves of Advance before a new run. Both can change t, so the owner of a time-ordered
 * event list must put it back in order afterwards.
 */
#include "anim/core/anim_event.h"

#include "anim/core/animator.h"
#include "engine/strings/flag_text.h"
#include "engine/util/string_util.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"

void CAnimEvent::CSetValue::Execute(CAnimator& animator) {
  if (CFloatHandle* h = AsFloatHandle(animator.GetHandle(path))) h->SetValue(value);
}

void CAnimEvent::CSetValue2d::Execute(CAnimator& animator) {
  if (CVectorHandle* h = AsVectorHandle(animator.GetHandle(path))) h->SetValue(TVec2(x, y));
}

void CAnimEvent::CSetAnimation::Execute(CAnimator& animator) {
  // RunAnimation leaves the current animation in place. SetAnimation replaces it, unless the named
  // animation is itself marked not to become current.
  if (no_set) {
    animator.RunAnimation(animation);
  } else {
    animator.SetAnimation(animation);
  }
}

void CAnimEvent::CUnhandle::Execute(CAnimator& animator) {
  // A spline function driving this handle finds its guard unset at its next Update and stops
  // writing the value, though its clock still advances.
  if (CHandle* h = animator.GetHandle(path)) h->SafePointers().ClearAll();
}

void CAnimEvent::CDeactivate_Anim::Execute(CAnimator& animator) {
  // This acts on whichever animation is current when the item runs, which need not be the one that
  // holds the event.
  if (CAnimator::CAnim* current = animator.GetCurrentAnimation()) current->Deactivate();
}

void CAnimEvent::CPushFrontBackModel::Execute(CAnimator& animator) {
  // Front means the start of the model list, which Draw walks first.
  if (front) {
    animator.MoveModelToFront(model);
  } else {
    animator.MoveModelToBack(model);
  }
}

void CAnimEvent::Fire(CAnimator& animator) {
  // Items may start animations, which never touch this list; index anyway.
  for (size_t i = 0; i < items.size(); ++i) items[i]->Execute(animator);
}

// The item stays owned by the event. A later item with the same name cannot be reached from here,
// even if it is of the kind the caller wants.
CAnimEvent::CEventItem* CAnimEvent::FindItem(const std::string& itemName) const {
  for (const auto& item : items) {
    if (item->name == itemName) return item.get();
  }
  return nullptr;
}

CAnimEvent::CSetValue* CAnimEvent::GetSetValue(const std::string& itemName) const {
  return CastByTag<CSetValue>(FindItem(itemName));
}

CAnimEvent::CSetValue2d* CAnimEvent::GetSetValue2d(const std::string& itemName) const {
  return CastByTag<CSetValue2d>(FindItem(itemName));
}

CAnimEvent::CSetAnimation* CAnimEvent::GetSetAnimation(const std::string& itemName) const {
  return CastByTag<CSetAnimation>(FindItem(itemName));
}

void CAnimEvent::AddSetValue(const std::string& path, float value, const std::string& itemName) {
  items.push_back(std::make_unique<CSetValue>(itemName, path, value));
}

// The item name comes second here but last in AddSetValue; both are strings, so the compiler will
// not notice a swap.
void CAnimEvent::AddSetValue2d(const std::string& path, const std::string& itemName, float x, float y) {
  items.push_back(std::make_unique<CSetValue2d>(itemName, path, x, y));
}

void CAnimEvent::Advance() {
  // A cyclic event whose period does not move its time (0, negative, or too small for
  // the time's precision) would stay inside the firing window for ever; it fires once
  // like a plain event.
  const float next = t + cycle_time;
  // With t 0.5 and a period of 0.25 the event moves to 0.75 and stays unfired. The base is saved
  // on the first move only, so after a second move to 1.0 Rewind still returns to 0.5.
  if (cycle && next > t) {
    if (!advanced_) {
      base_t_ = t;
      advanced_ = true;
    }
    t = next;
  } else {
    fired = true;
  }
}

void CAnimEvent::Rewind() {
  fired = false;
  if (advanced_) {
    t = base_t_;
    advanced_ = false;
  }
}

static std::string FirstNonEmpty(TXmlNode& node, const char* a, const char* b, const char* c) {
  std::string value = node.GetAttribute(a);
  if (value.empty()) value = node.GetAttribute(b);
  if (value.empty()) value = node.GetAttribute(c);
  return value;
}

// Items are appended to those already held, so a second Load on the same event adds to the first.
void CAnimEvent::Load(TXmlNode& node) {
  id = node.GetAttribute("id");
  t = FloatAttribute(node, "t");
  cycle = FlagFromText(node.GetAttribute("cycle"), false);
  cycle_time = FloatAttribute(node, "cycle_time");
  for (TXmlNode& child : ChildElements(node)) {
    const std::string itemName = child.GetAttribute("id");
    if (child.IsName("SET_VALUE")) {
      const std::string path = FirstNonEmpty(child, "handler", "handle", "h");
      if (child.GetAttribute("type") == "2d") {
        AddSetValue2d(path, itemName, FloatAttribute(child, "x"), FloatAttribute(child, "y"));
      } else {
        AddSetValue(path, FloatAttribute(child, "value"), itemName);
      }
    } else if (child.IsName("SET_ANIMATION")) {
      // Any text in no_set counts as true, even "0" or "false", whereas front below goes through
      // FlagFromText.
      items.push_back(
          std::make_unique<CSetAnimation>(itemName, child.GetAttribute("anim"), !child.GetAttribute("no_set").empty()));
    } else if (child.IsName("UNHANDLE")) {
      items.push_back(std::make_unique<CUnhandle>(itemName, child.GetAttribute("handler")));
    } else if (child.IsName("DEACTIVATE_ANIM")) {
      items.push_back(std::make_unique<CDeactivate_Anim>(itemName));
    } else if (child.IsName("PUSH_MODEL")) {
      items.push_back(std::make_unique<CPushFrontBackModel>(itemName, child.GetAttribute("model"),
                                                            FlagFromText(child.GetAttribute("front"), false)));
    }
  }
}
