// The final words on a system where standard output and standard error always lead somewhere
// a person can look (a terminal, a file, the desktop's session log).
#include "host/session/final_words.h"

#include <iostream>

namespace hexavarion {

void SayFinalWords(std::string_view output, std::string_view errors) {
  std::cout << output << std::flush;
  std::cerr << errors << std::flush;
}

}  // namespace hexavarion
