#include "app/command_line.h"
#include "app/game.h"
#include "platform/command_line_text.h"
#include "platform/port_mapping.h"

// The command line is read before anything else: --help, --version and a refused option show their
// text and end without a window and without touching Log.txt. Only the router dialogue's process, which
// the game starts itself with an internal argument, goes elsewhere.
int main(int argc, char* argv[]) {
  using namespace tavolen;
  const int dialogue = platform::RunPortMappingDialogueWhenAsked(argc, argv);
  if (dialogue >= 0) return dialogue;
  const CommandLine line = ReadCommandLine(argc, argv);
  switch (line.command) {
    case Command::Help:
      platform::ShowCommandLineText(HelpText(), false);
      return 0;
    case Command::Version:
      platform::ShowCommandLineText(VersionText(), false);
      return 0;
    case Command::Refuse:
      platform::ShowCommandLineText(line.complaint, true);
      return 2;
    case Command::Play:
      break;
  }
  return RunGame(line.computer);
}
