/*
 * Keeps one process-wide pointer to the application record, whose string table Localize reads to
 * turn ids into text. SetApplication only stores the pointer and leaves deleting the old record to
 * its caller.
 */
#include "engine/app/application.h"

#include "engine/strings/string_table.h"

namespace {
TApplication* g_application = nullptr;
}

TApplication::TApplication() = default;
TApplication::~TApplication() {
  // Destroying a record that has already been replaced must leave its successor installed.
  if (g_application == this) g_application = nullptr;
}

void TApplication::SetConfig(const std::string& key, const std::string& value) { config_[key] = value; }

std::string TApplication::GetConfig(const std::string& key) const {
  auto found = config_.find(key);
  return found == config_.end() ? std::string() : found->second;
}

void TApplication::SetStringTable(std::unique_ptr<TStringTable> table) { stringTable_ = std::move(table); }

TApplication* GetApplication() { return g_application; }
void SetApplication(TApplication* application) { g_application = application; }

std::string Localize(const std::string& id) {
  // Before start-up or after shutdown there is no table to read: the id stands in.
  if (!g_application || !g_application->GetStringTable()) return id;
  return g_application->GetStringTable()->GetString(id);
}
