#include "host/session/recording.h"

#include <charconv>
#include <cstdio>
#include <istream>
#include <ostream>
#include <sstream>

#include "machine/files.h"

namespace hexavarion {
namespace {

constexpr std::string_view kMagic = "hexavarion-recording";

// The pointer as the host hands it to the driver, in its units: x 0 to 639 across the
// picture, y 0 to 200, 200 on the picture's last row and below it (where a mouse moved on
// down stops at the driver's greatest y).
constexpr int kMoveGreatestX = 639;
constexpr int kMoveGreatestY = 200;
constexpr double kSecondsADay = 86400;

// FNV-1a, 64 bits.
constexpr uint64_t kFnvPrime = 0x100000001b3;
uint64_t Mix(uint64_t hash, uint8_t byte) { return (hash ^ byte) * kFnvPrime; }

std::string Escape(std::string_view value) {
  std::string out;
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\') {
      out += "\\\\";
    } else if (byte < 0x20 || byte == 0x7f) {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", byte);
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

std::optional<std::string> Unescape(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
    } else if (i + 1 < text.size() && text[i + 1] == '\\') {
      out += '\\';
      ++i;
    } else if (i + 3 < text.size() && text[i + 1] == 'x') {
      unsigned value = 0;
      const auto [end, error] = std::from_chars(text.data() + i + 2, text.data() + i + 4, value, 16);
      if (error != std::errc{} || end != text.data() + i + 4) return std::nullopt;
      out += static_cast<char>(value);
      i += 3;
    } else {
      return std::nullopt;
    }
  }
  return out;
}

// Splits off the next word (up to a space) from `rest`.
std::string_view Word(std::string_view& rest) {
  const size_t space = rest.find(' ');
  const std::string_view word = rest.substr(0, space);
  rest = space == std::string_view::npos ? std::string_view{} : rest.substr(space + 1);
  return word;
}

template <typename T>
std::optional<T> Number(std::string_view word, int base = 10) {
  T value{};
  if (word.empty() || word.front() == '+') return std::nullopt;
  std::from_chars_result result{};
  if constexpr (std::is_floating_point_v<T>) {
    result = std::from_chars(word.data(), word.data() + word.size(), value);
  } else {
    result = std::from_chars(word.data(), word.data() + word.size(), value, base);
  }
  if (result.ec != std::errc{} || result.ptr != word.data() + word.size()) return std::nullopt;
  return value;
}

std::string Hex(uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

// Parses one event line; the reason in `error` when it does not.
std::optional<RecordedEvent> ParseEvent(std::string_view line, std::string& error) {
  RecordedEvent event;
  std::string_view rest = line;
  const std::string_view time = Word(rest);
  const std::optional<int64_t> at = Number<int64_t>(time);
  if (!at && !time.empty() && time.find_first_not_of("0123456789") == std::string_view::npos) {
    // Emulated time is 64-bit nanoseconds, some 292 years.
    error = "the time is past the greatest a recording can hold, " + std::to_string(EmuTime::max().count()) + " ns";
    return std::nullopt;
  }
  if (!at || *at < 0) {
    error = "the line does not begin with a time in nanoseconds";
    return std::nullopt;
  }
  event.at = EmuTime(*at);
  const std::string_view kind = Word(rest);
  auto words = [&rest](size_t count) {
    std::vector<std::string_view> out;
    while (!rest.empty()) out.push_back(Word(rest));
    if (out.size() != count) out.clear();
    return out;
  };
  auto bad = [&error, kind]() -> std::optional<RecordedEvent> {
    error = "bad values for '" + std::string(kind) + "'";
    return std::nullopt;
  };
  if (kind == "move") {
    const auto w = words(2);
    const auto x = w.empty() ? std::nullopt : Number<int>(w[0]);
    const auto y = w.empty() ? std::nullopt : Number<int>(w[1]);
    if (!x || !y || *x < 0 || *x > kMoveGreatestX || *y < 0 || *y > kMoveGreatestY) return bad();
    event.input = HostInput::Move(*x, *y);
  } else if (kind == "buttons") {
    const auto w = words(1);
    const auto mask = w.empty() ? std::nullopt : Number<uint8_t>(w[0]);
    if (!mask || *mask > 7) return bad();
    event.input = HostInput::Buttons(*mask);
  } else if (kind == "key") {
    const auto w = words(2);
    const auto character = w.empty() ? std::nullopt : Number<uint8_t>(w[0]);
    const auto scan = w.empty() ? std::nullopt : Number<uint8_t>(w[1]);
    if (!character || !scan) return bad();
    event.input = HostInput::Typed(Key{*character, *scan});
  } else if (kind == "close") {
    if (!rest.empty()) return bad();
    event.input = HostInput::PowerOff();
  } else if (kind == "env") {
    event.kind = RecordedEvent::Kind::Environment;
    const size_t equals = rest.find('=');
    event.name = std::string(rest.substr(0, equals));
    if (event.name.empty() || event.name.find(' ') != std::string::npos) return bad();
    if (equals != std::string_view::npos) {
      event.value = Unescape(rest.substr(equals + 1));
      if (!event.value) return bad();
    }
  } else if (kind == "clock") {
    event.kind = RecordedEvent::Kind::Clock;
    const auto w = words(1);
    const auto seconds = w.empty() ? std::nullopt : Number<double>(w[0]);
    // Written so that NaN, which compares false with everything, is refused too.
    if (!seconds || !(*seconds >= 0 && *seconds < kSecondsADay)) return bad();
    event.seconds = *seconds;
  } else if (kind == "end") {
    event.kind = RecordedEvent::Kind::End;
    const auto w = words(3);
    const auto status = w.empty() ? std::nullopt : Number<int>(w[0]);
    const auto frame = w.empty() || w[1].size() != 16 ? std::nullopt : Number<uint64_t>(w[1], 16);
    const auto sound = w.empty() || w[2].size() != 16 ? std::nullopt : Number<uint64_t>(w[2], 16);
    if (!status || !frame || !sound) return bad();
    event.status = *status;
    event.frame_hash = *frame;
    event.sound_hash = *sound;
  } else {
    error = "unknown event '" + ShownText(kind) + "'";
    return std::nullopt;
  }
  return event;
}

std::string Seconds(double value) {
  char text[64];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return std::string(text, error == std::errc{} ? end : text);
}

}  // namespace

RecordedEvent RecordedEvent::Taken(EmuTime at, const HostInput& input) {
  RecordedEvent event;
  event.at = at;
  event.input = input;
  return event;
}

RecordedEvent RecordedEvent::Read(EmuTime at, std::string name, std::optional<std::string> value) {
  RecordedEvent event;
  event.at = at;
  event.kind = Kind::Environment;
  event.name = std::move(name);
  event.value = std::move(value);
  return event;
}

RecordedEvent RecordedEvent::ClockRead(EmuTime at, double seconds) {
  RecordedEvent event;
  event.at = at;
  event.kind = Kind::Clock;
  event.seconds = seconds;
  return event;
}

RecordedEvent RecordedEvent::Ended(EmuTime at, int status, uint64_t frame_hash, uint64_t sound_hash) {
  RecordedEvent event;
  event.at = at;
  event.kind = Kind::End;
  event.status = status;
  event.frame_hash = frame_hash;
  event.sound_hash = sound_hash;
  return event;
}

std::string RecordingHeader(std::string_view program_version, bool colour_marks) {
  // Without colour marks the header is as it was before marks were stated.
  return std::string(kMagic) + " " + std::to_string(kRecordingFormat) + "\nprogram " + std::string(program_version) +
         "\n" + (colour_marks ? "colour-marks yes\n" : "");
}

std::string FormatEvent(const RecordedEvent& event) {
  std::string line = std::to_string(event.at.count()) + " ";
  switch (event.kind) {
    case RecordedEvent::Kind::Input:
      switch (event.input.kind) {
        case HostInput::Kind::Move:
          return line + "move " + std::to_string(event.input.x) + " " + std::to_string(event.input.y);
        case HostInput::Kind::Buttons: return line + "buttons " + std::to_string(event.input.buttons);
        case HostInput::Kind::Key:
          return line + "key " + std::to_string(event.input.key.character) + " " +
                 std::to_string(event.input.key.scan_code);
        case HostInput::Kind::PowerOff: return line + "close";
      }
      break;
    case RecordedEvent::Kind::Environment:
      line += "env " + event.name;
      if (event.value) {
        line += '=';
        line += Escape(*event.value);
      }
      return line;
    case RecordedEvent::Kind::Clock: return line + "clock " + Seconds(event.seconds);
    case RecordedEvent::Kind::End:
      return line + "end " + std::to_string(event.status) + " " + Hex(event.frame_hash) + " " + Hex(event.sound_hash);
  }
  return line;
}

std::string RecordingText(const Recording& recording) {
  std::string text = RecordingHeader(recording.program_version, recording.colour_marks);
  size_t read = 0;
  for (const RecordedInput& input : recording.inputs) {
    for (; read < recording.reads.size() && recording.reads[read].at < input.at; ++read) {
      text += FormatEvent(recording.reads[read]) + "\n";
    }
    text += FormatEvent(RecordedEvent::Taken(input.at, input.input)) + "\n";
  }
  for (; read < recording.reads.size(); ++read) text += FormatEvent(recording.reads[read]) + "\n";
  return text + FormatEvent(recording.end) + "\n";
}

std::optional<Recording> ParseRecording(std::istream& in, std::string_view expected_version, std::string& error) {
  Recording recording;
  std::string line;
  std::vector<char> buffer(kMostRecordingLineBytes + 1);
  int number = 0;
  bool too_long = false;
  auto fail = [&](int at, const std::string& what) -> std::optional<Recording> {
    error = std::to_string(at) + ": " + what;
    return std::nullopt;
  };
  // The next line that is not blank or a note, without its end (LF, or CR LF); false at the
  // end of the file, or at a line too long, which is not read on.
  auto next = [&]() -> bool {
    while (in.getline(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {
      ++number;
      if (in.fail() && !in.eof()) {
        too_long = true;
        return false;
      }
      // The line end was taken with the line unless the file ended first.
      const auto taken = static_cast<size_t>(in.gcount());
      line.assign(buffer.data(), in.eof() ? taken : taken - 1);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty() || line.front() == '#') continue;
      return true;
    }
    return false;
  };
  const auto quoted = [&line]() { return std::string(1, '\'').append(ShownText(line)).append("'"); };
  const std::string long_line = "the line is longer than " + std::to_string(kMostRecordingLineBytes) + " bytes";
  const std::string format = std::string(kMagic) + " " + std::to_string(kRecordingFormat);
  if (!next()) return fail(number + 1, too_long ? long_line : "this is not a recording: it is empty");
  if (line != format) {
    if (line.starts_with(std::string(kMagic) + " ")) {
      return fail(number, "the recording is in format " + ShownText(line.substr(kMagic.size() + 1)) +
                              "; this program reads format " + std::to_string(kRecordingFormat));
    }
    return fail(number, "this is not a recording: it does not begin with '" + format + "'");
  }
  if (!next() || !line.starts_with("program ")) {
    return fail(number, too_long ? long_line : "the line naming the program's version is missing");
  }
  recording.program_version = line.substr(8);
  if (recording.program_version != expected_version) {
    return fail(number, "the recording was made by version " + ShownText(recording.program_version) + "; this is version " +
                            std::string(expected_version));
  }
  // Whether the session had colour marks: a recording without the line had none.
  bool more = next();
  if (more && line.starts_with("colour-marks ")) {
    const std::string value = line.substr(13);
    if (value != "yes" && value != "no") return fail(number, "colour-marks is 'yes' or 'no': " + quoted());
    recording.colour_marks = value == "yes";
    more = next();
  }
  EmuTime last{0};
  bool ended = false;
  for (; more; more = next()) {
    if (ended) return fail(number, "a line after the end");
    std::string what;
    std::optional<RecordedEvent> event = ParseEvent(line, what);
    if (!event) return fail(number, what + ": " + quoted());
    if (event->at < last) return fail(number, "the time goes back: " + quoted());
    last = event->at;
    event->line = number;
    switch (event->kind) {
      case RecordedEvent::Kind::Input: recording.inputs.push_back({event->at, event->input}); break;
      case RecordedEvent::Kind::Environment:
      case RecordedEvent::Kind::Clock: recording.reads.push_back(std::move(*event)); break;
      case RecordedEvent::Kind::End:
        recording.end = *event;
        ended = true;
        break;
    }
  }
  if (too_long) return fail(number, long_line);
  if (in.bad()) return fail(number, "the file could not be read on");
  if (!ended) return fail(number + 1, "the recording ends before its 'end' line: it is cut short");
  return recording;
}

std::string NotARecordingFile(const std::filesystem::path& path) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (std::filesystem::is_directory(status)) return "is a folder";
  if (std::filesystem::is_character_file(status) || std::filesystem::is_block_file(status)) return "is a device";
  return {};
}

void OutputHash::Present(const hexavarion::Frame& frame) {
  graphics_ = frame.graphics;
  pixels_.assign(frame.pixels.begin(), frame.pixels.end());
  if (frame.palette) palette_ = *frame.palette;
  pointer_ = frame.pointer;
}

void OutputHash::Play(const AudioChunk& chunk) {
  for (int shift = 0; shift < 32; shift += 8) sound_ = Mix(sound_, static_cast<uint8_t>(chunk.rate_hz >> shift));
  for (const uint8_t sample : chunk.samples) sound_ = Mix(sound_, sample);
}

uint64_t OutputHash::Frame() const {
  uint64_t hash = 0xcbf29ce484222325;
  hash = Mix(hash, graphics_ ? 1 : 0);
  if (!graphics_) return hash;
  for (const uint8_t pixel : pixels_) hash = Mix(hash, pixel);
  for (const auto& colour : palette_) {
    hash = Mix(Mix(Mix(hash, colour.red), colour.green), colour.blue);
  }
  hash = Mix(hash, pointer_.visible ? 1 : 0);
  for (const int16_t value : {pointer_.x, pointer_.y}) {
    hash = Mix(Mix(hash, static_cast<uint8_t>(value)), static_cast<uint8_t>(static_cast<uint16_t>(value) >> 8));
  }
  return hash;
}

// Recording.

void HashingHost::Present(const Frame& frame) {
  hash_.Present(frame);
  inner_.Present(frame);
}

void HashingHost::PlayAudio(const AudioChunk& chunk) {
  hash_.Play(chunk);
  inner_.PlayAudio(chunk);
}

RecordingHost::RecordingHost(Host& inner, std::ostream& out) : HashingHost(inner), out_(out) {}

void RecordingHost::Attach(Machine& machine) {
  machine_ = &machine;
  machine.SetInputTap(this);
}

void RecordingHost::Write(const RecordedEvent& event) const { out_ << FormatEvent(event) << '\n'; }

bool RecordingHost::Take(EmuTime at, const HostInput& input) {
  Write(RecordedEvent::Taken(at, input));
  return true;
}

void RecordingHost::Sync(Machine& machine) { inner_.Sync(machine); }

std::optional<std::string> RecordingHost::Environment(std::string_view name) const {
  std::optional<std::string> value = inner_.Environment(name);
  Write(RecordedEvent::Read(machine_ ? machine_->Now() : EmuTime{0}, std::string(name), value));
  return value;
}

double RecordingHost::SecondsSinceMidnight() const {
  const double seconds = inner_.SecondsSinceMidnight();
  Write(RecordedEvent::ClockRead(machine_ ? machine_->Now() : EmuTime{0}, seconds));
  return seconds;
}

bool RecordingHost::Finish(EmuTime end, int status) {
  Write(RecordedEvent::Ended(end, status, hash_.Frame(), hash_.Sound()));
  out_.flush();
  if (machine_) machine_->SetInputTap(nullptr);
  return static_cast<bool>(out_);
}

// Replay.

ReplayHost::ReplayHost(Host& inner, Recording recording)
    : HashingHost(inner), recording_(std::move(recording)) {}

void ReplayHost::Attach(Machine& machine) {
  machine_ = &machine;
  machine.SetInputTap(this);
}

void ReplayHost::Fail(int line, const std::string& what) const {
  if (!error_.empty()) return;
  error_ = std::to_string(line) + ": " + what;
  if (machine_) machine_->Apply(HostInput::PowerOff());
}

bool ReplayHost::Take(EmuTime, const HostInput& input) {
  // The real pointer, buttons and keys stay out; the close button still ends the session.
  if (input.kind != HostInput::Kind::PowerOff) return false;
  closed_by_user_ = true;
  return true;
}

void ReplayHost::Sync(Machine& machine) {
  inner_.Sync(machine);
  const EmuTime now = machine.Now();
  const std::deque<RecordedInput>& inputs = recording_.inputs;
  for (; next_input_ < inputs.size() && inputs[next_input_].at <= now; ++next_input_) machine.Apply(inputs[next_input_].input);
  if (now > End().at && error_.empty()) {
    Fail(End().line, "the recording ran out at " + std::to_string(End().at.count()) +
                         " ns, before the program ended");
  }
}

int ReplayHost::NextReadLine() const {
  return next_read_ < recording_.reads.size() ? recording_.reads[next_read_].line : End().line;
}

std::optional<std::string> ReplayHost::Environment(std::string_view name) const {
  const std::vector<RecordedEvent>& reads = recording_.reads;
  if (next_read_ >= reads.size() || reads[next_read_].kind != RecordedEvent::Kind::Environment ||
      reads[next_read_].name != name) {
    Fail(NextReadLine(), "the program read the variable " + std::string(name) + " where the recording has none");
    return std::nullopt;
  }
  return reads[next_read_++].value;
}

double ReplayHost::SecondsSinceMidnight() const {
  const std::vector<RecordedEvent>& reads = recording_.reads;
  if (next_read_ >= reads.size() || reads[next_read_].kind != RecordedEvent::Kind::Clock) {
    Fail(NextReadLine(), "the program read the time of day where the recording has no time");
    return 0;
  }
  return reads[next_read_++].seconds;
}

bool ReplayHost::Finish(EmuTime end, int status) {
  if (machine_) machine_->SetInputTap(nullptr);
  if (!error_.empty()) return false;
  if (closed_by_user_) return true;
  const RecordedEvent& recorded = End();
  if (end != recorded.at || status != recorded.status || hash_.Frame() != recorded.frame_hash ||
      hash_.Sound() != recorded.sound_hash) {
    std::ostringstream what;
    what << "the replay ended at " << end.count() << " ns with status " << status << ", frame " << Hex(hash_.Frame())
         << " and sound " << Hex(hash_.Sound()) << "; the recording ends at " << recorded.at.count()
         << " ns with status " << recorded.status << ", frame " << Hex(recorded.frame_hash) << " and sound "
         << Hex(recorded.sound_hash);
    error_ = std::to_string(recorded.line) + ": " + what.str();
    return false;
  }
  return true;
}

}  // namespace hexavarion
