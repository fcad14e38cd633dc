/*
 * Keeps one set of tools that successive builds share: a texture pool, an atlas, its layer
 * pictures, a view and a panel. The first LoadTools fills the set by loading the layers, making
 * the view, then making the panel over that view and giving it the XML's content; later calls
 * return false until ResetBuildTools empties the set. The getters hand out raw pointers to objects
 * the set owns. A build that goes away is unlinked by ReleaseBuildTools, while the tools stay
 * loaded.
 */
#include "game/quest/build_tools.h"

#include <map>
#include <memory>

#include "engine/assets/batch.h"
#include "engine/assets/texture_pool.h"
#include "engine/util/content_range.h"
#include "engine/util/string_util.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "game/quest/build.h"
#include "game/quest/tools/tools_content.h"
#include "game/quest/tools/tools_panel.h"
#include "game/world/panel.h"
#include "game/world/view.h"
#include "game/world/world_keywords.h"
#include "platform/runtime/log.h"

namespace {

struct TBuildTools {
  bool loaded = false;
  std::unique_ptr<TTexturePool> pool;
  std::unique_ptr<TBatch> atlas;
  std::map<std::string, std::unique_ptr<TBatchImage>> layers;
  std::unique_ptr<CView> view;
  std::unique_ptr<IPanel> panel;
  CBuild* owner = nullptr;
  TToolsPanelFactory factory;
};

// Made on the first call and kept until the program ends, so a factory can be installed before any
// build exists.
TBuildTools& Tools() {
  static TBuildTools tools;
  return tools;
}

}  // namespace

// The tools outlive every build, so their atlas loads through a pool of their own: in the
// first build's pool their pictures were freed with that build while still drawn.
TBatch* CBuild::LoadToolsLayers(TXmlNode& viewElement, const std::string& folder) {
  TBuildTools& tools = Tools();
  const std::string viewName = viewElement.GetAttribute("name");
  tools.pool = std::make_unique<TTexturePool>();
  tools.atlas = std::make_unique<TBatch>();
  tools.atlas->pool = tools.pool.get();
  tools.atlas->Load(folder);
  TXmlNode document;
  TXmlNode::LoadXml(folder + "layers.xml", document);
  int32_t index = 0;
  for (TXmlNode& layer : ChildElements(document, "LAYER")) {
    const std::string tex = layer.GetAttribute("tex");
    // A repeated tex is skipped before the index moves on, so the first picture wins and the
    // levels have no gaps: a, b, a, c give levels 0, 1 and 2.
    if (tools.layers.count(tex)) continue;
    auto pixels = [&](const char* attribute) {
      return PixelAttribute(layer, attribute, folder + "layers.xml", "LAYER " + tex);
    };
    auto image = std::make_unique<TBatchImage>(tools.atlas.get(), tex, pixels("x"), pixels("y"), pixels("w"), pixels("h"));
    image->level = index++;
    image->master = viewName;
    tools.layers[tex] = std::move(image);
  }
  return tools.atlas.get();
}

void SetToolsPanelFactory(TToolsPanelFactory factory) { Tools().factory = std::move(factory); }

bool CBuild::LoadTools() {
  CBuild* build = this;
  TBuildTools& tools = Tools();
  if (tools.loaded) return false;
  tools.loaded = true;
  TXmlNode document;
  TXmlNode::LoadXml("tools/tools.xml", document);
  TXmlNode viewElement("VIEW");
  viewElement.SetAttribute("type", "base");
  viewElement.SetAttribute("name", "tools");
  viewElement.SetAttribute("tex", "background");
  LoadToolsLayers(viewElement, "tools/");
  tools.view.reset(CreateViewByKeyword("VIEW", viewElement, build));
  if (tools.factory) {
    tools.panel.reset(tools.factory(build, tools.view.get()));
  } else {
    tools.panel = std::make_unique<CToolsPanel>(build, tools.view.get());
  }
  // An installed factory may return null; the tools then count as loaded but have no panel.
  if (tools.panel) {
    for (TXmlNode& child : ChildElements(document, "TOOLS")) tools.panel->LoadContent(child);
  }
  LogInfo("Build '%s': tools loaded (%zu pictures)", build->GetName().c_str(), tools.layers.size());
  return true;
}

// Takes the set apart users first: the panel was given the view, the pictures the atlas and the
// atlas the pool, so each goes before what it points to. The installed factory is kept for the
// next load.
void ResetBuildTools() {
  TBuildTools& tools = Tools();
  if (tools.panel && tools.panel->GetParent()) tools.panel->GetParent()->RemoveChild(tools.panel.get());
  tools.panel.reset();
  tools.view.reset();
  tools.layers.clear();
  tools.atlas.reset();
  tools.pool.reset();
  tools.owner = nullptr;
  tools.loaded = false;
}

IPanel* GetSharedToolsPanel() { return Tools().panel.get(); }

CView* GetSharedToolsView() { return Tools().view.get(); }

void DetachSharedToolsPanel() {
  IPanel* panel = GetSharedToolsPanel();
  if (panel && panel->GetParent()) panel->GetParent()->RemoveChild(panel);
}

// Each link is compared with this build before it is cleared, so a build released late does not
// disturb another that has already taken the tools over.
void ReleaseBuildTools(CBuild* build) {
  TBuildTools& tools = Tools();
  if (tools.owner == build) tools.owner = nullptr;
  const CQuestHost* quest = build;
  if (auto* shared = CastByTag<CToolsPanel>(tools.panel.get());
      shared && (shared->GetOwner() == quest || shared->GetTools().GetQuest() == quest))
    shared->SetOwnerQuest(nullptr);
  if (tools.view && tools.view->GetQuest() == quest) tools.view->SetQuest(nullptr);
}

CBuild* GetToolsOwner() { return Tools().owner; }

void SetToolsOwner(CBuild* build) { Tools().owner = build; }

TBatch* GetToolsAtlas() { return Tools().atlas.get(); }

const TBatchImage* FindToolsLayer(const std::string& name) {
  auto found = Tools().layers.find(name);
  return found == Tools().layers.end() ? nullptr : found->second.get();
}
