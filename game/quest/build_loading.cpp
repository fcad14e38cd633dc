// The build file and the saved build: LoadBuild builds the build mode from the
// player's "<name>_save" (its task lists mended when the file's have changed since) or
// from "quests/build_<name>/<name>.xml"; SaveQuest writes it back in the same layout
// under BUILDQUEST.
#include <vector>

#include "engine/app/engine_main.h"
#include "engine/settings/settings.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "game/quest/build.h"
#include "game/quest/build_tools.h"
#include "game/quest/panel/build_panel.h"
#include "game/quest/tasks/stale_task_list.h"
#include "game/quest/tutorial/quest_tutorial.h"
#include "game/quest/tutorial/tutorial_queue.h"
#include "game/world/task_state.h"
#include "game/world/view.h"
#include "game/world/view_back.h"
#include "game/world/world_keywords.h"
#include "platform/runtime/log.h"

namespace {

bool IsBuildViewKind(const TXmlNode& element) { return element.IsName("BUILD") || element.IsName("VIEW"); }

// The saved build when the player has a sound one: a damaged save that is no tree
// would leave the build without a view, so the room's file stands in.
bool LoadSavedBuild(const std::string& name, TXmlNode& document) {
  TSettings* settings = GetSettingsStore();
  std::vector<uint8_t> bytes;
  if (!settings || !settings->GetUserBinary(name + "_save", bytes)) return false;
  if (TXmlNode::SetFileContent(document, bytes.size(), bytes.data()) && document.HasChildren()) return true;
  LogError("Build '%s': the saved build is no build tree; the build starts from its file", name.c_str());
  return false;
}

}  // namespace

void CBuild::LoadBuild(const std::string& name) {
  SetName(name);
  starCounter_ = std::make_unique<CStarCounter>(this, GetLocationName());
  starCounter_->SetPos(415, 0);

  TXmlNode document;
  const bool fromSave = LoadSavedBuild(name, document);
  if (fromSave) {
    // A save written by an older release of the room keeps that release's task list,
    // whose tasks the room no longer offers: the player was stuck there for good. A
    // save the room's file still matches is used as it stands.
    TXmlNode file;
    TXmlNode::LoadXml(GetFolder() + name + ".xml", file);
    MendStaleTaskLists(document, file, name);
  } else {
    TXmlNode::LoadXml(GetFolder() + name + ".xml", document);
  }
  // What the room holds from now on is counted against the player's file as it grows.
  SettleSavedBytes(fromSave, document);
  currentView_ = nullptr;
  SetPanel(new CBuildPanel(this));
  if (TWindow* chooser = chooser_->GetWindow()) AddChild(chooser);
  GetPanel()->BringToFront();

  TXmlNode* root = FirstChild(document);
  if (root) {
    for (TXmlNode& child : ChildElements(*root))
      if (IsBuildViewKind(child)) LoadLayers(child, "");
  }
  LoadTools();
  if (root) {
    for (TXmlNode& child : ChildElements(*root)) {
      if (child.IsName("SCRIPT")) {
        LoadScript(child.GetAttribute("content").empty() ? child.GetContent() : child.GetAttribute("content"));
      } else if (child.IsName("EVENT_MANAGER")) {
        Events().Load(child);
      } else if (child.IsName("TUTORIAL")) {
        tutorial_ = std::make_unique<TTutorialQueue>();
        LoadBuildTutorial(this, child, *tutorial_);
      }
      CreateView(child);
    }
    root->ResetChildren();
  }
  // A stored current view that names no base build view leaves the first one current.
  for (CView* view : views_) {
    if (currentView_) break;
    if (view->GetType() == "BUILD" && view->GetViewType() == "base") ShowView(view);
  }
  viewUnderConstruction_ = nullptr;
  if (currentView_) {
    SwitchView(currentView_->GetName());
  } else {
    FrontPanels();
  }
  GetViewBack();  // the frame of the child views

  TSettings* settings = GetSettingsStore();
  if (settings && settings->GetUserString(name + "_panel", "") == "level") {
    if (TWindow* window = chooser_->GetWindow()) window->BringToFront();
    chooser_->SetOpen(true);
    if (CBuildPanel* panel = BuildPanel()) panel->SetShown(false);
    chooser_->StandStill();
  }

  miniStats_ = MakeMiniStats(this);
  UpdateMiniStats();
  miniStats_->BringToFront();
}

void CBuild::CreateView(TXmlNode& element) {
  if (!IsBuildViewKind(element) || !IsViewKeyword(element.name)) return;
  const std::string name = element.GetAttribute("name");
  if (!atlases_.count(name)) return;
  CView* view = CreateViewByKeyword(element.name, element, this);
  if (!view) return;
  views_.push_back(view);
  if (!element.IsName("BUILD") || currentView_ || view->GetViewType() != "base") return;
  TSettings* settings = GetSettingsStore();
  const std::string stored = settings ? settings->GetUserString(GetName() + "_curView", "") : std::string();
  if (stored.empty() || stored == name) ShowView(view);
}

void CBuild::SaveQuest(TXmlNode& root) {
  if (!GetScriptText().empty()) root.AddChild("SCRIPT")->SetAttribute("content", GetScriptText());
  Events().Save(*root.AddChild("EVENT_MANAGER"));
  if (tutorial_) SaveBuildTutorial(*tutorial_, root);
  for (CView* view : views_) view->SaveView(*root.AddChild(view->GetType()));
}

void CBuild::SaveQuest() {
  if (!BeginSave()) return;
  PushFromHand("true", "true");
  FinishEffects();
  TSettings* settings = GetSettingsStore();
  IPanel* tools = GetSharedToolsPanel();
  if (settings && tools && GetToolsOwner() == this) {
    TXmlNode panel("TOOL_PANEL");
    settings->SetUserString("tools_open", tools->IsShown() ? "true" : "false");
    tools->SaveContent(panel);
    const std::vector<uint8_t> bytes = panel.CopyOut();
    settings->SetUserBinary("tools", static_cast<uint32_t>(bytes.size()), bytes.data());
  }
  TXmlNode root("BUILDQUEST");
  SaveQuest(root);
  if (chooser_) chooser_->SaveContent();
  if (starCounter_) starCounter_->SaveScorePart();
  if (settings) {
    CBuildPanel* panel = BuildPanel();
    settings->SetUserString(GetName() + "_panel", panel && panel->IsShown() ? "quest" : "level");
    settings->SetUserString(GetName() + "_curView", currentView_ ? currentView_->GetName() : std::string());
    const std::vector<uint8_t> bytes = root.CopyOut();
    settings->SetUserBinary(SaveKey(), static_cast<uint32_t>(bytes.size()), bytes.data());
    saved_ = true;
  }
  EndSave();
}
