/*
 * Turns the STAGE children of a tutorial element into a new queue of loaded stages, in document
 * order; the caller has to take over the returned queue.
 */
#include "game/quest/tutorial/day_tutorial_maker.h"

#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "game/quest/tutorial/game_tutorial.h"
#include "game/quest/tutorial/tutorial_queue.h"

TTutorialQueue* MakeDayTutorial(CGame& game, TXmlNode& tutorial) {
  auto* queue = new TTutorialQueue();
  for (TXmlNode& stage : ChildElements(tutorial, "STAGE")) {
    auto* tutor = new GameTutorial(&game);
    tutor->LoadTutorial(stage);
    queue->Push(tutor);
  }
  tutorial.ResetChildren();
  return queue;
}
