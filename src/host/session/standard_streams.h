#pragma once
// The standard streams as a program may be started with them: some launchers and services
// start programs with standard error, or all three streams, closed; a shell's pipe may be
// closed by its reader before the program writes (`hexavarion 2>&1 | head -c 100`).
namespace hexavarion {

// Opens each of descriptors 0 to 2 that is closed on the null device (/dev/null; NUL on
// Windows), and makes a write into a pipe that nobody reads any more an error the program
// handles, as it handles a full disk, instead of its end (POSIX: SIGPIPE ignored; Windows has
// no such signal). Called first in main, before anything opens a file or a connection: a
// closed descriptor is the next one handed out, to a file or to the X server's connection,
// and what the program writes to that stream would go into it.
void PrepareStandardStreams();

}  // namespace hexavarion
