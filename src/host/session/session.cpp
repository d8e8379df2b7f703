#include "host/session/session.h"

#include <iostream>

#include "host/session/data_folders.h"
#include "host/session/version.h"
#include "machine/files.h"

namespace hexavarion {
namespace {

[[noreturn]] void EndWith(int status, std::string output, std::string errors) {
  throw SessionEnded(Ending{status, std::move(output), std::move(errors)});
}

[[noreturn]] void Fail(const std::string& line) { EndWith(Session::kSessionStatus, {}, "hexavarion: " + line + "\n"); }

}  // namespace

std::vector<std::string> Arguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

Session::Session(const std::vector<std::string>& arguments) {
  const ParsedOptions parsed = ParseOptions(arguments);
  if (!parsed.error.empty()) EndWith(kUsageStatus, {}, "hexavarion: " + parsed.error + "\n" + Usage());
  options_ = parsed.options;
  if (options_.help) EndWith(0, Usage(), {});
  if (options_.version) EndWith(0, VersionText(), {});
  start_ = Merge(options_, kept_);
}

void Session::ReadKeptSettings(const std::optional<std::filesystem::path>& folder) {
  if (!options_.settings || !folder) return;
  settings_file_ = *folder / kSettingsFileName;
  ReadSettings read = ReadSettingsFile(*settings_file_);
  if (!read.problem.empty()) std::cerr << "hexavarion: " << read.problem << '\n';
  kept_ = read.settings;
  const bool replay_marks = start_.colour_marks;
  start_ = Merge(options_, kept_);
  // A replay read already keeps the marks it was recorded with.
  if (replay_) start_.colour_marks = replay_marks;
}

void Session::OpenRecordingOrReplay() {
  if (options_.replay) {
    const std::filesystem::path& file = *options_.replay;
    if (const std::string why = NotARecordingFile(file); !why.empty()) Fail(ShownPath(file) + " " + why + ", not a recording");
    std::ifstream in(file);
    if (!in) Fail("cannot read the recording " + ShownPath(file));
    std::string error;
    replay_ = ParseRecording(in, kVersion, error);
    if (!replay_) Fail(ShownPath(file) + ":" + error);
    // A replay shows what was recorded, marks and all.
    start_.colour_marks = replay_->colour_marks;
  }
  if (options_.record) {
    record_file_.open(*options_.record, std::ios::trunc);
    if (!record_file_) Fail("cannot write the recording to " + ShownPath(*options_.record));
    record_file_ << RecordingHeader(kVersion, start_.colour_marks);
  }
}

void Session::Run(Host& host, std::vector<std::filesystem::path> folders, const std::function<Ending(Machine&)>& program) {
  std::optional<RecordingHost> recorder;
  std::optional<ReplayHost> replayer;
  Host* machine_host = &host;
  if (record_file_.is_open()) machine_host = &recorder.emplace(host, record_file_);
  if (replay_) machine_host = &replayer.emplace(host, std::move(*replay_));
  if (start_.colour_marks) folders = WithColourMarks(folders);
  Machine machine(*machine_host, MachineOptions{.mouse_installed = true, .file_folders = std::move(folders)});
  if (recorder) recorder->Attach(machine);
  if (replayer) replayer->Attach(machine);
  ran_ = program(machine);
  for (const std::string& problem : machine.FileProblems()) problems_ += "hexavarion: " + problem + "\n";
  if (recorder && !recorder->Finish(machine.Now(), ran_.status)) {
    problems_ += "hexavarion: the recording " + ShownPath(*options_.record) + " could not be written whole\n";
    session_failed_ = true;
  }
  if (replayer && !replayer->Finish(machine.Now(), ran_.status)) {
    problems_ += "hexavarion: " + ShownPath(*options_.replay) + ":" + replayer->Error() + "\n";
    session_failed_ = true;
  }
}

void Session::Keep(const HostEnd& end) {
  signal_ = end.signal;
  if (!settings_file_) return;
  const WindowSettings window = end.window_as_left.value_or(start_.window);
  const Settings left{.fullscreen = window.fullscreen,
                      .window_size = window.size,
                      .window_place = window.place,
                      .colour_marks = options_.replay ? kept_.colour_marks : std::optional<bool>(start_.colour_marks)};
  if (const std::optional<std::string> problem = WriteSettingsFile(*settings_file_, left)) {
    std::cerr << "hexavarion: " << *problem << '\n';
  }
}

Ending Session::End() const {
  if (signal_ != 0) return {128 + signal_, {}, {}};
  // The report ends on its prompt line; what the host adds goes on lines of its own.
  std::string errors = ran_.errors;
  if (!errors.empty() && errors.back() != '\n') errors += '\n';
  return {session_failed_ ? kSessionStatus : ran_.status, ran_.output, errors + problems_};
}

Ending TellSession(const std::vector<std::string>& arguments, const std::function<void(Session&)>& story) {
  try {
    Session session(arguments);
    story(session);
    return session.End();
  } catch (const SessionEnded& ended) {
    return ended.ending;
  }
}

}  // namespace hexavarion
