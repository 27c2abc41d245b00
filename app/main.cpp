#include "app/game.h"

// The command line is not read: the game has no options.
int main() { return tavolen::RunGame(); }
