#pragma once
// Lists of names kept in one text: ";A;B;" holds A and B; the empty text holds none.

#include <string>
#include <vector>

// The texts between consecutive ';', scanning from the second character; text after
// the last ';' is not part of the list.
std::vector<std::string> SplitNameList(const std::string& list);

// True when the list holds name as a whole entry.
bool NameListContains(const std::string& list, const std::string& name);

// The list with name added at its end.
std::string AppendToNameList(const std::string& list, const std::string& name);
