// The standard streams as the program prepares them first thing: a write into a pipe whose
// reader has gone (`hexavarion 2>&1 | head -c 100`) is an error the program goes on after,
// not the end of the program by SIGPIPE.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>

#include "host/session/standard_streams.h"

namespace hexavarion {
namespace {

TEST(StandardStreams, AWriteIntoAPipeNobodyReadsIsAnErrorAndTheProgramGoesOn) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int ends[2];
    if (pipe(ends) != 0) _exit(3);
    close(ends[0]);
    dup2(ends[1], 2);
    PrepareStandardStreams();
    const bool failed = write(2, "hexavarion: a line\n", 19) == -1 && errno == EPIPE;
    std::cerr << "hexavarion: and another\n" << std::flush;
    _exit(failed && std::cerr.bad() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace hexavarion
