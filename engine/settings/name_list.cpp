/*
 * Splits, searches and extends name lists held as text, relying on a ';' at both ends of every
 * entry.
 */
#include "engine/settings/name_list.h"

std::vector<std::string> SplitNameList(const std::string& list) {
  std::vector<std::string> names;
  size_t start = 1;
  while (start <= list.size()) {
    size_t end = list.find(';', start);
    if (end == std::string::npos) break;
    names.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

bool NameListContains(const std::string& list, const std::string& name) {
  // The added separators keep "A" from matching inside ";AB;".
  return list.find(';' + name + ';') != std::string::npos;
}

std::string AppendToNameList(const std::string& list, const std::string& name) {
  return (list.empty() ? std::string(";") : list) + name + ';';
}
