// APPEND switched off while the program runs.
#pragma once

// APPEND would hand an open (and under /X a search) of a script that is not in the game
// directory one of the same name from its own list of directories. SuspendAppend switches a
// resident APPEND off; ResumeAppend puts its state back and may be called more than once.
void SuspendAppend();
void ResumeAppend();
