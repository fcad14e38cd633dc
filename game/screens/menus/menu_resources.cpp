#include "game/screens/menus/menu_resources.h"

#include <chrono>
#include <iterator>
#include <string>

#include "engine/assets/asset_manager.h"
#include "engine/assets/texture.h"
#include "engine/assets/texture_pool.h"
#include "engine/math/logical_screen.h"
#include "engine/xml/xml_node.h"
#include "platform/runtime/log.h"
#include "platform/runtime/stop_signals.h"
#include "ui/cursors.h"

namespace {

constexpr const char* kLoaderDocument = "mainmenu/menu_loader.xml";

constexpr const char* kAtlases[] = {"dialogs/loader/", "locs/", "reporter/", "dialogs/statistic/", "mainmenu/"};

constexpr const char* kKeptTextures[] = {
    "backgrounds/change_player.png",
    "backgrounds/choosemode.png",
    "backgrounds/credits.png",
    "backgrounds/entername.png",
    "backgrounds/menu.png",
    "backgrounds/options.png",
    "backgrounds/menu_cook.png",
    "backgrounds/menu_confirm.png",
    "backgrounds/ok.png",
    "backgrounds/popup.png",
    "images/dogovor.png",
    "images/modal_text_map.png",
    "tutorial/okno.png",
    "backgrounds/black.png",
    "images/dark.png",
    "images/slider.png",
    "images/slider_back.png",
    "images/check.png",
    "images/check_down.png",
    "buttons/small.png",
    "buttons/small_gray.png",
    "buttons/small_down.png",
    "buttons/small_move.png",
    "buttons/middle.png",
    "buttons/middle_gray.png",
    "buttons/middle_down.png",
    "buttons/middle_move.png",
    "buttons/def.png",
    "buttons/def_down.png",
    "buttons/def_move.png",
};

// Screen-sized render textures, kept under their names for the screens that draw into
// them (their users' own requests for the same name and size get these).
constexpr const char* kRenderTextures[] = {"loader", "fader", "window_switcher", "magn"};

constexpr const char* kCursors[] = {"default",    "six",      "lupa",        "arrow_down",
                                    "arrow_left", "arrow_up", "arrow_right", "hand"};

void LogMissing(const std::string& what) { LogWarning("start-up: missing %s", what.c_str()); }

void LoadCursorFile(const char* name) {
  const std::string file = std::string("cursor/") + name + ".xml";
  TXmlNode probe;
  if (!TXmlNode::LoadXml(file, probe)) LogMissing(file);
  LoadCursor(file, name);
}

// The list in its fixed order, one file a step: the loaders' document, the atlases,
// the kept pictures, the render textures (one step), the cursors and the up cursor's
// second name; then the cursor "default" is chosen, once the cursors exist to choose from.
constexpr int kAtlasCount = static_cast<int>(std::size(kAtlases));
constexpr int kTextureCount = static_cast<int>(std::size(kKeptTextures));
constexpr int kCursorCount = static_cast<int>(std::size(kCursors));
constexpr int kStepCount = 1 + kAtlasCount + kTextureCount + 1 + kCursorCount + 1 + 1;

int g_nextStep = kStepCount;  // nothing queued

// Without an asset manager (an engine started without one) a step loads nothing: every
// load below would go through a null manager.
void RunStep(int step) {
  TAssetManager* manager = GetAssetManager();
  if (step == 0) {
    if (manager && !manager->GetXmlDocument(kLoaderDocument)->HasChildren()) LogMissing(kLoaderDocument);
    return;
  }
  step -= 1;
  if (step < kAtlasCount) {
    if (manager && !manager->GetBatch(kAtlases[step])) LogMissing(std::string("atlas ") + kAtlases[step]);
    return;
  }
  step -= kAtlasCount;
  if (step < kTextureCount) {
    if (!manager) return;
    const char* name = kKeptTextures[step];
    manager->KeepTexture(name);
    if (manager->GetGlobalPool()->GetTexture(name).IsNull()) LogMissing(name);
    return;
  }
  step -= kTextureCount;
  if (step == 0) {
    if (!manager) return;
    for (const char* name : kRenderTextures)
      manager->CreateTexture(name, kScreenWidth, kScreenHeight, TTexture::kRenderTarget);
    return;
  }
  step -= 1;
  if (step < kCursorCount) {
    LoadCursorFile(kCursors[step]);
    return;
  }
  step -= kCursorCount;
  if (step == 0) {
    // Up arrows ask for their cursor as "arrow_top": registered only as "arrow_up", they
    // would find no cursor and the pointer would stay the default arrow over them.
    LoadCursor("cursor/arrow_up.xml", "arrow_top");
    return;
  }
  SetCursor("default");
}

// Runs the next step; false when none is left or a stop was requested.
bool RunNextStep() {
  if (g_nextStep >= kStepCount || StopSignalReceived()) return false;
  RunStep(g_nextStep++);
  return true;
}

}  // namespace

// The list is run in slices between the logo's frames: loaded in one go before the first
// frame, it kept the window black for seconds at every start.
void BeginMenuResources() { g_nextStep = 0; }

bool ContinueMenuResources(double sliceMs) {
  using TClock = std::chrono::steady_clock;
  const TClock::time_point end =
      TClock::now() + std::chrono::duration_cast<TClock::duration>(std::chrono::duration<double, std::milli>(sliceMs));
  while (RunNextStep() && TClock::now() < end) {
  }
  return MenuResourcesPending();
}

void FinishMenuResources() {
  while (RunNextStep()) {
  }
}

bool MenuResourcesPending() { return g_nextStep < kStepCount; }
