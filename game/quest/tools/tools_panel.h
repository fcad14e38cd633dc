#pragma once
// The tools panel: it waits beyond the right edge of the screen and slides in to
// x = 620 along "effects/tools_move.xml". Its content is the tool shop and rack.

#include "engine/math/logical_screen.h"
#include "game/world/panel.h"

class CToolsContent;
class CView;

class CToolsPanel : public IPanel {
 public:
  KV_CLASS_TAG(CToolsPanel, IPanel)

  static constexpr int32_t kClosedLeft = kScreenWidth;
  static constexpr int32_t kOpenLeft = 620;
  static constexpr int32_t kTop = 52;

  // The panel keeps a texture pool of its own, so it outlives the build that made it;
  // tools is the view that holds the tool pictures.
  CToolsPanel(CQuestHost* quest, CView* tools);
  ~CToolsPanel() override;

  void Show(TTexturePool* pool) override;
  // Starts "hide" unless an animation runs (the current one is not stopped first).
  void Hide() override;
  bool OnMouseMove(const TPoint& point) override;
  void OnCommand(const std::string&) override {}

  // Where the open panel stands: the last point of the slide-in.
  TPoint GetOpenPos();
  void SetOwnerQuest(CQuestHost* quest);
  CToolsContent& GetTools() const;
  TTexturePool* GetOwnPool() const { return pool_.get(); }

 private:
  std::unique_ptr<TTexturePool> pool_;
};
