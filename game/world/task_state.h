#pragma once
// The task list a quest without a task manager gives its build views: it keeps the
// TASKLIST and CURRENT_PANEL elements it was given and writes them back unchanged, so
// a build saves and reloads its progress.

#include <memory>

#include "game/world/task_list.h"

class CKeptTaskList : public ITaskList {
 public:
  CKeptTaskList();
  ~CKeptTaskList() override;
  void Load(TXmlNode& taskList, CView* view) override;
  void Save(TXmlNode& element) override;
  void Update(float) override {}
  void LoadPanel(TXmlNode& element) override;
  void SavePanel(TXmlNode& viewElement) override;

 private:
  std::unique_ptr<TXmlNode> saved_;
  std::unique_ptr<TXmlNode> panel_;
};

// Writes the source's attributes and children, at any depth, into the target.
void WriteElementCopy(TXmlNode& source, TXmlNode& target);
