#pragma once
// Finding files whose names differ only in letter case.
//
// Content is named by hand, and a name written "Images/Panel.PNG" must still find
// "images/panel.png". Exact names always win; the folded match is the fallback.

#include <string>

// The path of an existing regular file that matches `path` exactly or, failing that,
// component by component ignoring ASCII letter case (the first match in sorted order
// when several names fold alike). Empty when nothing matches. '/' separates components;
// a relative path is taken from the working folder.
std::string FindFileIgnoringCase(const std::string& path);
