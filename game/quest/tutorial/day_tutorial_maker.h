#pragma once
// The cooking day's tutorial: a queue of GameTutorial stages made from the TUTORIAL
// element of a level's orders, one per STAGE child.

class CGame;
class TTutorialQueue;
class TXmlNode;

TTutorialQueue* MakeDayTutorial(CGame& game, TXmlNode& tutorial);
