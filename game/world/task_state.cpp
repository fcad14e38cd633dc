/*
 * Keeps copies of two XML elements and replays them into whatever element a later save supplies;
 * an element that was never loaded adds nothing to the save.
 */
#include "game/world/task_state.h"

#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"

void WriteElementCopy(TXmlNode& source, TXmlNode& target) {
  std::string name, value;
  // The read position lives in the source node, so it is rewound before reading and again
  // afterwards for the next reader.
  source.ResetAttributes();
  while (source.NextAttribute(name, value)) target.SetAttribute(name, value);
  source.ResetAttributes();
  for (TXmlNode& child : ChildElements(source)) WriteElementCopy(child, *target.AddChild(child.name));
  source.ResetChildren();
}

CKeptTaskList::CKeptTaskList() = default;
CKeptTaskList::~CKeptTaskList() = default;

void CKeptTaskList::Load(TXmlNode& taskList, CView*) { saved_ = CopyOf(taskList); }

void CKeptTaskList::Save(TXmlNode& element) {
  if (saved_) WriteElementCopy(*saved_, element);
}

void CKeptTaskList::LoadPanel(TXmlNode& element) { panel_ = CopyOf(element); }

void CKeptTaskList::SavePanel(TXmlNode& viewElement) {
  if (panel_) WriteElementCopy(*panel_, *viewElement.AddChild("CURRENT_PANEL"));
}
