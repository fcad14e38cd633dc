#pragma once
// A blocking message box for fatal errors. The text always goes to the log; the box is
// not shown when there is no display (display_presence.h), with KV_NO_MESSAGE_BOX=1,
// or once tests suppress it.

#include <string>

void ShowMessageBox(const std::string& title, const std::string& text);
