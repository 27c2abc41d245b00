// Words for the person who started the game with options: --help, --version, or why the command line
// was refused. Shown before any window is made.
#pragma once

namespace tavolen::platform {

// Shows text (lines ending in newlines) where the person who started the program reads it: standard
// output, or standard error for a complaint. A Windows program started from Explorer or a shortcut has
// neither; there the text goes to the console it was started from, if any, else to a message box.
void ShowCommandLineText(const char* text, bool complaint);

}  // namespace tavolen::platform
