#pragma once
// The tools every build of a run shares: the tools atlas and its layer pictures (from
// "tools/"), and the tools panel with its list (from "tools/tools.xml"). The first
// build loaded makes them; the build entered last holds the panel as its child.

#include <functional>
#include <string>

class CBuild;
class IPanel;
class TBatch;
class TBatchImage;

// Makes the tools panel for a build; installed by the tools. Without one the builds
// have no tools panel.
using TToolsPanelFactory = std::function<IPanel*(CBuild* build)>;
void SetToolsPanelFactory(TToolsPanelFactory factory);

// Makes the tools once per run; later calls do nothing. True when this call made them.
bool LoadBuildTools(CBuild* build);
// Drops the tools (the end of a run, or a test).
void ResetBuildTools();
bool BuildToolsLoaded();

IPanel* GetSharedToolsPanel();
CBuild* GetToolsOwner();
void SetToolsOwner(CBuild* build);
TBatch* GetToolsAtlas();
// The tools picture of that name ("tools." + name in the tools layer map), or null.
const TBatchImage* FindToolsLayer(const std::string& name);
