/*
 * Judges from SDL's running driver, or before video starts from the environment, whether anything
 * can be shown. Driver lists are walked in place by AnyEntry, which hands each name to a test as a
 * pointer and a length.
 */
#include "platform/window/display_presence.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

// A list entry ends at a comma, not a zero, so its length is compared first; that also keeps "off"
// from matching "offscreen".
bool SameName(const char* name, size_t length, const char* driver) {
  return std::strlen(driver) == length && strncasecmp(name, driver, length) == 0;
}

bool IsHeadlessName(const char* name, size_t length) {
  return SameName(name, length, "offscreen") || SameName(name, length, "dummy");
}

// Calls visit(name, length) for each comma-separated entry until it answers true.
template <class Visit>
bool AnyEntry(const char* list, Visit visit) {
  if (!list) return false;
  for (const char* entry = list; *entry;) {
    const char* end = std::strchr(entry, ',');
    const size_t length = end ? static_cast<size_t>(end - entry) : std::strlen(entry);
    // Empty entries are skipped: "x11,,dummy" visits only "x11" and "dummy".
    if (length > 0 && visit(entry, length)) return true;
    if (!end) break;
    entry = end + 1;
  }
  return false;
}

// A variable set to an empty string counts as unset.
bool Set(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

}  // namespace

bool IsHeadlessVideoDriver(const char* driver) { return driver && IsHeadlessName(driver, std::strlen(driver)); }

bool VideoDriverRequested(const char* driver, const char* requested) {
  if (!driver || !*driver) return false;
  return AnyEntry(requested, [driver](const char* name, size_t length) { return SameName(name, length, driver); });
}

bool RunsWithoutDisplay() {
  // Once video runs, the driver in use decides and the environment no longer matters.
  if (SDL_WasInit(SDL_INIT_VIDEO)) return IsHeadlessVideoDriver(SDL_GetCurrentVideoDriver());
  if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY")) return true;
  // With a display, only a request for nothing but headless drivers shows nothing.
  const char* requested = std::getenv("SDL_VIDEODRIVER");
  // "dummy" alone means no display, while "dummy,x11" may still show a window. An unset or empty
  // list asks for nothing and so counts as having a display.
  const bool asksForAny = AnyEntry(requested, [](const char*, size_t) { return true; });
  const bool asksForAShowingDriver =
      AnyEntry(requested, [](const char* name, size_t length) { return !IsHeadlessName(name, length); });
  return asksForAny && !asksForAShowingDriver;
}
