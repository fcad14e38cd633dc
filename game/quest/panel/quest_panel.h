#pragma once
// The bottom strip of the quest screen: the quest's task list, a "menu" button and a
// "hint" button. Button names go to the quest's command handler.

#include <string>

#include "engine/math/logical_screen.h"
#include "game/world/panel.h"

class CHintButton2;
class CStaticPanel;

class CQuestPanel : public IPanel {
 public:
  KV_CLASS_TAG(CQuestPanel, IPanel)

  static constexpr int32_t kHeight = 122;
  static constexpr int32_t kTop = kScreenHeight - kHeight;

  explicit CQuestPanel(CQuestHost* quest);
  ~CQuestPanel() override;

  void OnCommand(const std::string& name) override;
  // The hint button nods.
  void PressHint();
  CHintButton2* GetHintButton() const { return hint_; }
  CStaticPanel* GetTaskList() const;

 protected:
  // For the build panel: no task list of its own, another picture.
  CQuestPanel(CQuestHost* quest, const std::string& picture);
  // Puts the panel at the bottom of the screen and loads its slide and its picture.
  void Place(CQuestHost* quest, const std::string& picture);
  // The hint button at its place, captioned; flashing after a click or not.
  void AddHintButton(CQuestHost* quest, bool inBuild);

  CHintButton2* hint_ = nullptr;  // in the button list
  int32_t height_ = kHeight;
};
