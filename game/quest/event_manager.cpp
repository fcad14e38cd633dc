#include "game/quest/event_manager.h"

#include <algorithm>

#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "ui/script/script_limits.h"

void TEvent::Load(TXmlNode& element) {
  type = element.GetAttribute("type");
  parameters.clear();
  for (TXmlNode& child : ChildElements(element, "PARAM")) parameters.push_back(child.GetAttribute("value"));
}

void TEvent::Save(TXmlNode& element) const {
  element.SetAttribute("type", type);
  for (const std::string& parameter : parameters) element.AddChild("PARAM")->SetAttribute("value", parameter);
}

size_t QueuedEventBytes(const TEvent& event) {
  size_t bytes = kScriptQueuedItemBytes + event.type.size();
  for (const std::string& parameter : event.parameters) bytes += kScriptQueuedItemBytes + parameter.size();
  return bytes;
}

void CEventManager::AddEvent(const TEvent& event, bool toClosers) {
  (toClosers ? closers_ : openers_).push_back(event);
  keptBytes_ += QueuedEventBytes(event);
}

// A script's events are held to a count and a size: one queuing in a loop grew the lists,
// and every save after, without end.
bool CEventManager::AddScriptEvent(const TEvent& event, bool toClosers) {
  const std::vector<TEvent>& list = toClosers ? closers_ : openers_;
  if (keptBytes_ + QueuedEventBytes(event) > kScriptQueueCap || list.size() >= kScriptQueueItemCap) return false;
  AddEvent(event, toClosers);
  return true;
}

void CEventManager::Fire(bool closers) {
  std::vector<TEvent> firing;
  firing.swap(closers ? closers_ : openers_);
  for (const TEvent& event : firing) keptBytes_ -= std::min(keptBytes_, QueuedEventBytes(event));
  for (const TEvent& event : firing)
    if (handler_) handler_(event);
}

void CEventManager::Load(TXmlNode& element) {
  for (TXmlNode& list : ChildElements(element)) {
    std::vector<TEvent>* into = list.IsName("OPENERS") ? &openers_ : list.IsName("CLOSERS") ? &closers_ : nullptr;
    if (!into) continue;
    // A full opener list is saved with the game's own report opener and the pending
    // event after it: cut at two more, or either was lost on reload.
    const size_t cap = into == &openers_ ? kScriptQueueItemCap + 2 : kScriptQueueItemCap;
    for (TXmlNode& child : ChildElements(list, "EVENT")) {
      // The rest is no saved game's: a damaged save's endless list filled memory on load.
      if (into->size() >= cap) break;
      TEvent event;
      event.Load(child);
      keptBytes_ += QueuedEventBytes(event);
      into->push_back(event);
    }
  }
}

void CEventManager::Save(TXmlNode& element) const {
  TXmlNode* openers = element.AddChild("OPENERS");
  for (const TEvent& event : openers_) event.Save(*openers->AddChild("EVENT"));
  if (!pending_.type.empty()) pending_.Save(*openers->AddChild("EVENT"));
  TXmlNode* closers = element.AddChild("CLOSERS");
  for (const TEvent& event : closers_) event.Save(*closers->AddChild("EVENT"));
}
