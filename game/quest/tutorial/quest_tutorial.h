#pragma once
// A tutorial stage over the build mode of a restaurant. Its scripts see the stage
// functions and every quest and build function, bound to the build. The build draws it
// over everything else (DrawBuildTutorial), so its own draw stays off.
//
// The build's part: every STAGE of its TUTORIAL element becomes one of these
// (LoadBuildTutorial); the queue runs while the build is open with no fader on top and
// no opener event waiting; the build writes a TUTORIAL only when the queue holds a
// stage and the player's tutorial switch is on (SaveBuildTutorial).

#include "game/quest/tutorial/tutorial.h"

class CBuild;
class TTutorialQueue;

class QuestTutorial : public ITutorial {
 public:
  KV_CLASS_TAG(QuestTutorial, ITutorial)
  explicit QuestTutorial(CBuild* build);

  void Activate() override;
  // While the build's view is dimmed ("fade") and no not-enough-money popup is open, a
  // press first brings the build back ("quest"), except a press on the open day chooser;
  // then the stage handles the press as usual.
  bool OnMouseDown(const TPoint& point) override;
  void RegisterScriptFunctions(TScriptPool& pool) override;

 private:
  bool IsOnOpenDayChooser(const TPoint& point) const;

  CBuild* build_;
};

// One QuestTutorial per STAGE child, loaded and pushed.
void LoadBuildTutorial(CBuild* build, TXmlNode& tutorial, TTutorialQueue& queue);
// A TUTORIAL child of the parent, only with a stage queued and the switch on. The
// current stage first settles what has already finished.
void SaveBuildTutorial(TTutorialQueue& queue, TXmlNode& parent);
// The current stage, drawn by the build's DrawOver when the build holds it.
void DrawBuildTutorial(CBuild* build);
