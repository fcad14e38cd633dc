/*
 * Remembers the content files that failed to load in one process-wide record. Noting a path logs
 * and queues it; the reader then takes queued paths one at a time, oldest first.
 */
#include "engine/xml/refused_content.h"

#include <deque>
#include <set>

#include "platform/runtime/log.h"

namespace {

struct TRefusals {
  // Paths stay here after they are told, so a repeated failure is neither logged nor queued again.
  std::set<std::string> noted;
  std::deque<std::string> untold;
};

TRefusals& Refusals() {
  static TRefusals refusals;
  return refusals;
}

}  // namespace

void NoteRefusedContent(const std::string& path) {
  TRefusals& refusals = Refusals();
  if (!refusals.noted.insert(path).second) return;
  LogError("The game's file \"%s\" is damaged and could not be read", path.c_str());
  refusals.untold.push_back(path);
}

std::string TakeUntoldRefusedContent() {
  TRefusals& refusals = Refusals();
  if (refusals.untold.empty()) return std::string();
  std::string path = refusals.untold.front();
  refusals.untold.pop_front();
  return path;
}

void ResetRefusedContent() { Refusals() = TRefusals(); }
