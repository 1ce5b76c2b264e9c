#pragma once
#include <string>

// The platform's message box. The engine has none yet, so headless and desktop runs show it
// as one log line.
void showMessageBox(const std::string& title, const std::string& text);
