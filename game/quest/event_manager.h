#pragma once
// Location events: what a quest's script wants done the next time the player enters
// the location (openers) or when the player leaves it (closers), and the one event
// whose dialog is on screen now. The world map keeps its own lists in the same XML form.

#include <functional>
#include <string>
#include <vector>

class TXmlNode;

struct TEvent {
  TEvent() = default;
  explicit TEvent(std::string eventType) : type(std::move(eventType)) {}

  // type = the attribute "type"; each PARAM child appends its "value".
  void Load(TXmlNode& element);
  void Save(TXmlNode& element) const;
  // The n-th parameter, or "" past the end.
  std::string Param(size_t index) const { return index < parameters.size() ? parameters[index] : std::string(); }

  std::string type;
  std::vector<std::string> parameters;
};

class CEventManager {
 public:
  using THandler = std::function<void(const TEvent&)>;

  explicit CEventManager(THandler handler) : handler_(std::move(handler)) {}

  // Queues an event the game itself asks for (the build's daily report): always taken.
  void AddEvent(const TEvent& event, bool toClosers);
  // Queues an event a script asks for; false (nothing queued) when the lists would then
  // keep more than the script queue cap, or the list more than its item cap: a script
  // looping over its requests would otherwise grow them without end. A saved list is
  // read to its item cap.
  bool AddScriptEvent(const TEvent& event, bool toClosers);
  // The bytes the lists keep, as the cap counts them.
  size_t KeptBytes() const { return keptBytes_; }
  void SetPending(const TEvent& event) { pending_ = event; }
  void ClearPending() { pending_.type.clear(); }
  const TEvent& GetPending() const { return pending_; }
  // Hands every event of the list to the handler, in order, and empties the list.
  // Events the handler queues on that list meanwhile wait for the next firing.
  void Fire(bool closers);
  // Appends the OPENERS and CLOSERS of an EVENT_MANAGER element to the lists.
  void Load(TXmlNode& element);
  // OPENERS (the pending event last, when there is one), then CLOSERS.
  void Save(TXmlNode& element) const;

  const std::vector<TEvent>& Openers() const { return openers_; }
  const std::vector<TEvent>& Closers() const { return closers_; }

 private:
  THandler handler_;
  std::vector<TEvent> openers_;
  std::vector<TEvent> closers_;
  TEvent pending_;
  size_t keptBytes_ = 0;
};

// The bytes a queued event counts for against the script queue cap.
size_t QueuedEventBytes(const TEvent& event);
