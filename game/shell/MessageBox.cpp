/*
 * Writes a message box's title and text to the log.
 */
#include "game/shell/MessageBox.h"

#include "engine/base/Log.h"

void showMessageBox(const std::string& title, const std::string& text) {
    eng::log::info("message box [" + title + "] " + text);
}
