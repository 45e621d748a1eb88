#include "pc/sim/shell/batch_file.h"

#include <array>
#include <utility>

#include "pc/dos.h"
#include "pc/sim/dos/names.h"
#include "pc/sim/shell/command_line.h"
#include "pc/sim/shell/shell.h"

namespace sim::command {
namespace {

constexpr uint16_t kParagraphs = 0x10;  // what DOS's interpreter keeps for a batch file
constexpr size_t kLongestLine = 127;
constexpr size_t kLabelLength = 8;
constexpr uint8_t kEndOfFile = 0x1A;

// A label as GOTO and a label line compare it: its first word, its first eight
// characters, in capitals.
std::string LabelOf(std::string_view text) {
  std::string word = Capitals(std::string(FirstWord(text)));
  return word.substr(0, kLabelLength);
}

}  // namespace

std::optional<BatchFile> BatchFile::Start(std::string path, std::vector<std::string> parameters, bool echo) {
  dos::Result block = dos::AllocateMemory(kParagraphs);
  if (!block.Ok()) return std::nullopt;
  return BatchFile(std::move(path), std::move(parameters), echo, static_cast<uint16_t>(block.value));
}

BatchFile::BatchFile(std::string path, std::vector<std::string> parameters, bool echo, uint16_t segment)
    : path_(std::move(path)), parameters_(std::move(parameters)), echoBefore_(echo), block_(segment) {}

BatchFile::DosBlock::~DosBlock() {
  if (segment_) dos::FreeMemory(segment_);
}

BatchFile::Line BatchFile::Next() {
  if (ended_) return {};
  OpenedFile file(path_);
  if (!file.opened()) return {Line::kMissing, {}};
  Line line{Line::kText, {}};
  bool any = false, complete = false;
  if (dos::SeekFile(file.handle(), static_cast<int32_t>(offset_), dos::SeekFrom::kStart).Ok()) {
    std::array<uint8_t, 128> chunk;
    while (!complete) {
      dos::Result got = dos::ReadFile(file.handle(), chunk);
      if (!got.Ok() || got.value == 0) break;
      for (size_t i = 0; i < got.value && !complete; ++i) {
        if (chunk[i] == kEndOfFile) {
          ended_ = complete = true;
          break;
        }
        any = true;
        ++offset_;
        complete = chunk[i] == '\n';
        if (!complete && line.text.size() < kLongestLine) line.text.push_back(static_cast<char>(chunk[i]));
      }
    }
  }
  if (!any) return {};
  line.text.erase(std::min(line.text.find('\r'), line.text.size()));
  return line;
}

bool BatchFile::GoTo(std::string_view label) {
  std::string wanted = LabelOf(label.starts_with(':') ? label.substr(1) : label);
  if (wanted.empty()) return false;
  offset_ = 0;
  ended_ = false;
  for (Line line = Next(); line.kind == Line::kText; line = Next()) {
    std::string_view text = SkipBlanks(line.text);
    if (text.starts_with(':') && LabelOf(text.substr(1)) == wanted) return true;
  }
  return false;
}

std::string BatchFile::Parameter(int n) const {
  size_t at = shifted_ + static_cast<size_t>(n);
  return at < parameters_.size() ? parameters_[at] : std::string();
}

void BatchFile::Shift() {
  if (shifted_ < parameters_.size()) ++shifted_;
}

}  // namespace sim::command
