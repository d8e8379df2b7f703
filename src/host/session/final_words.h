#pragma once
// What the program has to say as it ends, said where the player can read it.
#include <string_view>

namespace hexavarion {

// Called once, as the program ends (after the window has closed, if it opened): `output` is
// what belongs on standard output (the text screen's last words, --help), `errors` what
// belongs on standard error (the error report, the host's complaints), each written as
// given, line ends included; either may be empty. Where the program has a console or its
// output is redirected, both are written there. A Windows program started from the desktop
// has neither: there the words, if any, are shown in a message box, and the call returns
// when it is closed.
void SayFinalWords(std::string_view output, std::string_view errors);

}  // namespace hexavarion
