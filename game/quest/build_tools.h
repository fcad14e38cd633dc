#pragma once
// The tools every build of a run shares: the tools atlas and its layer pictures (from
// "tools/"), and the tools panel with its list (from "tools/tools.xml"). The first
// build loaded makes them; the build entered last holds the panel as its child.

#include <functional>
#include <string>

class CBuild;
class CView;
class IPanel;
class TBatch;
class TBatchImage;

// Makes the tools panel for a build over the tools view; the default makes a
// CToolsPanel (a test installs its own; null restores the default).
using TToolsPanelFactory = std::function<IPanel*(CBuild* build, CView* toolsView)>;
void SetToolsPanelFactory(TToolsPanelFactory factory);

// Drops the tools (the end of a run, or a test).
void ResetBuildTools();

IPanel* GetSharedToolsPanel();
// The view "tools" whose layers are the tool pictures; null until a build has loaded it.
CView* GetSharedToolsView();
// Takes the tools panel out of the window that shows it (leaving the game for the
// menu or another city); the build entered next takes it back.
void DetachSharedToolsPanel();
// The build is going: the tools forget it (as owner, and as the quest of the panel, its
// places and the tools view) until another build is entered.
void ReleaseBuildTools(CBuild* build);
CBuild* GetToolsOwner();
void SetToolsOwner(CBuild* build);
TBatch* GetToolsAtlas();
// The tools picture of that name ("tools." + name in the tools layer map), or null.
const TBatchImage* FindToolsLayer(const std::string& name);
