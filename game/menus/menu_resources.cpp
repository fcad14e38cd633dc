/*
 * Loads the shared menu assets in a fixed order: the loader document, the atlases, the kept
 * pictures, the render targets and finally the cursors. Everything but the cursors goes through
 * the asset manager. A failed load is logged and the next one tried, so one absent file never ends
 * the run of steps; only a stop request does that.
 */
#include "game/menus/menu_resources.h"

#include <string>

#include "engine/assets/asset_manager.h"
#include "engine/assets/texture.h"
#include "engine/assets/texture_pool.h"
#include "engine/render/render_device.h"
#include "engine/xml/xml_node.h"
#include "platform/runtime/log.h"
#include "platform/runtime/stop_signals.h"
#include "ui/cursors.h"

namespace {

constexpr const char* kLoaderDocument = "mainmenu/menu_loader.xml";

constexpr const char* kAtlases[] = {"dialogs/loader/", "locs/", "reporter/", "dialogs/statistic/", "mainmenu/"};

constexpr const char* kKeptTextures[] = {
    "backgrounds/change_player.png", "backgrounds/choosemode.png", "backgrounds/credits.png",
    "backgrounds/entername.png",     "backgrounds/menu.png",       "backgrounds/options.png",
    "backgrounds/menu_cook.png",     "backgrounds/menu_confirm.png", "backgrounds/ok.png",
    "backgrounds/popup.png",         "images/dogovor.png",         "images/modal_text_map.png",
    "tutorial/okno.png",             "backgrounds/black.png",      "images/dark.png",
    "images/slider.png",             "images/slider_back.png",     "images/check.png",
    "images/check_down.png",         "buttons/small.png",          "buttons/small_gray.png",
    "buttons/small_down.png",        "buttons/small_move.png",     "buttons/middle.png",
    "buttons/middle_gray.png",       "buttons/middle_down.png",    "buttons/middle_move.png",
    "buttons/def.png",               "buttons/def_down.png",       "buttons/def_move.png",
};

// The screen-sized targets of the loaders, faders, screen switches and the magnifier.
constexpr const char* kRenderTextures[] = {"loader", "fader", "window_switcher", "magn"};
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

// Each entry is both the file name under "cursor/" and the name the cursor is registered by, so
// "hand" loads "cursor/hand.xml".
constexpr const char* kCursors[] = {"default", "six", "lupa", "arrow_down", "arrow_left", "arrow_up", "arrow_right",
                                    "hand"};

void LogMissing(const std::string& what) { LogWarning("start-up: missing %s", what.c_str()); }

void LoadCursors() {
  for (const char* name : kCursors) {
    const std::string file = std::string("cursor/") + name + ".xml";
    // The parsed node is thrown away: it only shows whether the file loads, so that a failure can
    // be logged. LoadCursor is called either way.
    TXmlNode probe;
    if (!TXmlNode::LoadXml(file, probe)) LogMissing(file);
    LoadCursor(file, name);
  }
  // Up arrows name their cursor "arrow_top".
  LoadCursor("cursor/arrow_up.xml", "arrow_top");
}

}  // namespace

void LoadMenuResources() {
  // Without an asset manager this whole block is skipped and only the cursors are loaded.
  if (TAssetManager* manager = GetAssetManager()) {
    // A document without child elements counts as missing.
    if (!manager->GetXmlDocument(kLoaderDocument)->HasChildren()) LogMissing(kLoaderDocument);
    // A stop request (SIGTERM) ends the loading at its next step: the program quits at
    // its first frame.
    for (const char* folder : kAtlases) {
      // Returning here skips the later stages too, including the render targets and the cursors.
      if (StopSignalReceived()) return;
      if (!manager->GetBatch(folder)) LogMissing(std::string("atlas ") + folder);
    }
    for (const char* name : kKeptTextures) {
      if (StopSignalReceived()) return;
      manager->KeepTexture(name);
      // Looking the picture up in the global pool right after keeping it is what reveals a failed
      // load.
      if (manager->GetGlobalPool()->GetTexture(name).IsNull()) LogMissing(name);
    }
    // This loop does not check for a stop request, so once it is reached all the targets are
    // attempted.
    for (const char* name : kRenderTextures) {
      if (manager->CreateTexture(name, kScreenWidth, kScreenHeight, kTextureRenderTarget).IsNull()) {
        LogMissing(std::string("render texture ") + name);
      }
    }
  }
  LoadCursors();
}
