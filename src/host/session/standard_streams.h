#pragma once
// The standard streams a program may be started without: some launchers and services start
// programs with standard error, or all three streams, closed.
namespace hexavarion {

// Opens each of descriptors 0 to 2 that is closed on the null device (/dev/null; NUL on
// Windows). Called first in main, before anything opens a file or a connection: a closed one
// is the next descriptor handed out, to a file or to the X server's connection, and what the
// program writes to that stream would go into it.
void OpenClosedStandardStreams();

}  // namespace hexavarion
