/*
 * Takes the path of a refused file not yet told of, logs it and shows a notice, or does nothing
 * when the path is empty.
 */
#include "game/screens/dialogs/refused_content_notice.h"

#include <string>

#include "engine/xml/refused_content.h"
#include "game/screens/dialogs/modal_text_message.h"
#include "platform/runtime/log.h"

TWindowFader* ShowRefusedContentNotice() {
  const std::string path = TakeUntoldRefusedContent();
  if (path.empty()) return nullptr;
  LogWarning("the player is told that the game's file \"%s\" could not be read", path.c_str());
  return ShowNotice("content_refused");
}
