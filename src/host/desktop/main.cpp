// The desktop program's story: the options, the kept settings, the recording or the replay,
// the window, the run of the game, what is kept for the next run; then its last words and its
// status for the shell.
#include "host/game/hosted_game.h"
#include "host/sdl/process_data_search.h"
#include "host/sdl/user_folders.h"
#include "host/session/final_words.h"
#include "host/session/session.h"
#include "host/session/standard_streams.h"

int main(int argc, char** argv) {
  using namespace hexavarion;
  // Before anything opens a file or a connection, which would take a closed stream's place.
  PrepareStandardStreams();
  const Ending end = TellSession(Arguments(argc, argv), [](Session& session) {
    session.ReadKeptSettings(SettingsFolder());
    session.OpenRecordingOrReplay();
    const std::unique_ptr<SdlHost> host = OpenGameHost(session);
    session.Run(*host, DataFolders(ProcessDataSearch(session.options().data_dir)), RunGame);
    session.Keep(CloseGameHost(*host));
  });
  SayFinalWords(end.output, end.errors);
  return end.status;
}
