#pragma once
// The console of a Windows program that is a GUI program (src/host/windows/final_words.cpp).
namespace hexavarion {

// A GUI program started from a console (cmd, PowerShell, a batch file) gets no standard
// handles from it, and what it writes would be lost: when the process has neither standard
// output nor standard error, it takes its parent's console (or the console it was given) for
// both, as a console program would have it, and the C runtime's descriptors 1 and 2 and the C++ streams with it, the
// latter writing the program's UTF-8 to the console as UTF-16 (which shows every script
// whatever the console's code page). Nothing changes where there is no such console (a
// program started from Explorer or a shortcut) or where a handle was handed over (a
// redirection, a pipe). Called first in main, before anything is written.
void AttachParentConsole();

}  // namespace hexavarion
