#pragma once
// A saved build keeps its own copy of the room's task list, and on loading that copy
// replaces the list of the room's file. A save written before the file's list changed
// can therefore hold tasks and groups the file no longer has: nothing checks or offers
// them, so they never finish, and the groups after them never start. Its groups also
// keep the script they had: one written before a group's script learnt to start the
// next group would stop the list there.
//
// MendStaleTaskLists finds such a save and rebuilds each stale list on the file's groups
// and tasks, keeping what the player had done:
// - a saved group or task the file no longer holds is dropped, logged;
// - a group of the file that the save no longer lists was finished; it stays finished;
// - a group the save still lists takes the file's tasks and script: a task the save
//   still lists (in whatever group) keeps its saved state; one it no longer lists was
//   finished. A group whose tasks were all finished keeps its last task, struck out,
//   so that it completes (and pays its stars) as it would have;
// - an entity whose "task" names a task the file's list no longer holds counts for the
//   task the file gives it.
// A save whose every task and group the file still holds at the same place, each group
// with the file's script, is not touched.

#include <string>

class TXmlNode;

// document: the saved build as LoadBuild reads it (an element "file" holding
// BUILDQUEST); file: the room's file, loaded the same way. True when a list was mended:
// the document then holds the mended build.
bool MendStaleTaskLists(TXmlNode& document, TXmlNode& file, const std::string& buildName);
