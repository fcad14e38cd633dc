/*
 * Matches the current user against a stored name; null settings or an empty name give false.
 */
#include "engine/settings/developer_profile.h"

#include "engine/settings/settings.h"

bool IsDeveloperProfile(const TSettings* settings) {
  if (!settings) return false;
  const std::string developer = settings->GetString(kDeveloperProfileKey, "", "default");
  return !developer.empty() && developer == settings->GetCurrentUser();
}
