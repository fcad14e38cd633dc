#pragma once
// The world map's deferred script requests: openers, carried out the next time the map
// is shown; closers, kept and saved but never fired by the map; and the one event whose
// dialog is on screen now. The lists and their XML form are the quest's.

#include <functional>

#include "game/quest/event_manager.h"

class CGameMap;

class MapEventQueue {
 public:
  explicit MapEventQueue(CGameMap* owner);

  void SetHandler(CEventManager::THandler handler) { handler_ = std::move(handler); }
  // False (nothing queued) when the lists are full (the script queue cap).
  bool Queue(const TEvent& event, bool toClosers) { return events_.AddScriptEvent(event, toClosers); }
  size_t KeptBytes() const { return events_.KeptBytes(); }
  void SetPending(const TEvent& event) { events_.SetPending(event); }
  void ClearPending() { events_.ClearPending(); }
  const TEvent& GetPending() const { return events_.GetPending(); }
  // Every opener to the handler, in order; the openers are emptied.
  void Dispatch() { events_.Fire(false); }
  void Load(TXmlNode& element) { events_.Load(element); }
  // OPENERS (the pending event last), then CLOSERS.
  void Save(TXmlNode& element) const { events_.Save(element); }
  // At the end of every map update: a faded-out dialog on top is closed, the pending
  // event cleared, and its result name goes to the script's OnDoModal.
  void CheckModal();

  const std::vector<TEvent>& Openers() const { return events_.Openers(); }
  const std::vector<TEvent>& Closers() const { return events_.Closers(); }

 private:
  CGameMap* owner_;
  CEventManager::THandler handler_;
  CEventManager events_;
};
