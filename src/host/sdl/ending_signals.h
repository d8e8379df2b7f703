#pragma once
// The signals that ask a program to end, caught so that it ends cleanly.

namespace hexavarion {

// From now on SIGTERM and SIGINT call `handler` with their number instead of ending the
// program at once; the handler may only record it.
void CatchEndingSignals(void (*handler)(int));

}  // namespace hexavarion
