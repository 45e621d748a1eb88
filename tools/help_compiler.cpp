#include "tools/help_compiler.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <string_view>

#include "encodings/cp437.h"
#include "encodings/utf8.h"

namespace help {
namespace {

struct Topic {
  const TopicSource* source;
  std::vector<std::string> lines;  // code page 437
};

std::string BaseName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::optional<int> TopicNumberOf(const std::string& fileName) {
  std::string name = BaseName(fileName);
  size_t digits = std::min(name.find_first_not_of("0123456789"), name.size());
  if (digits == 0 || digits > 3) return std::nullopt;
  return std::stoi(name.substr(0, digits));
}

std::string Hex(char32_t character) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(character));
  return text;
}

class Compiler {
 public:
  CompiledHelp Compile(const std::vector<TopicSource>& sources) {
    std::map<int, Topic> topics;
    for (const TopicSource& source : sources) {
      std::optional<int> number = TopicNumberOf(source.fileName);
      if (!number) {
        Refuse(source.fileName + ": the name does not start with a topic number (as in 07-name-colour.txt)");
      } else if (*number < 1 || *number > kLastEntry) {
        Refuse(source.fileName + ": topic " + std::to_string(*number) + " is outside 1 to " +
               std::to_string(kLastEntry) + ", the topics the header has room for");
      } else if (auto same = topics.find(*number); same != topics.end()) {
        Refuse(source.fileName + ": topic " + std::to_string(*number) + " is also given by " +
               same->second.source->fileName);
      } else {
        topics[*number] = Read(source, *number);
      }
    }
    for (int number = 1; number <= kEditorTopics; ++number)
      if (!topics.contains(number))
        Refuse("topic " + std::to_string(number) + " is missing: the editor shows topics 1 to " +
               std::to_string(kEditorTopics) + ", and each needs a source file named like " + (number < 10 ? "0" : "") +
               std::to_string(number) + "-name.txt");
    if (result_.errors.empty()) Lay(topics);
    if (!result_.errors.empty()) result_.file.clear();
    return std::move(result_);
  }

 private:
  void Refuse(std::string message) { result_.errors.push_back(std::move(message)); }

  Topic Read(const TopicSource& source, int number) {
    Topic topic{&source, {}};
    std::string_view text = source.text;
    while (!text.empty()) {
      size_t end = text.find('\n');
      std::string_view line = text.substr(0, end);
      if (line.ends_with('\r')) line.remove_suffix(1);
      topic.lines.push_back(Encode(line, source, number, topic.lines.size() + 1));
      text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    if (topic.lines.size() > kTopicLines)
      Refuse(source.fileName + ": topic " + std::to_string(number) + " has " + std::to_string(topic.lines.size()) +
             " lines; the help window shows " + std::to_string(kTopicLines));
    return topic;
  }

  // The line in code page 437, refused where it does not fit the window or the PC.
  std::string Encode(std::string_view line, const TopicSource& source, int number, size_t lineNumber) {
    std::string where = source.fileName + ":" + std::to_string(lineNumber) + ": topic " + std::to_string(number) +
                        ", line " + std::to_string(lineNumber);
    std::string bytes;
    for (size_t at = 0; at < line.size();) {
      std::string column = ", character " + std::to_string(bytes.size() + 1);
      // A cut sequence takes nothing; a byte that is not UTF-8 comes alone as U+FFFD.
      host::Utf8Character decoded = host::DecodeUtf8(line.substr(at));
      if (decoded.length == 0 || (decoded.character == U'\uFFFD' && decoded.length == 1)) {
        Refuse(where + column + ": not UTF-8");
        return bytes;
      }
      at += decoded.length;
      char32_t character = decoded.character;
      std::optional<uint8_t> byte = host::Cp437Of(character);
      if (!byte) {
        bool control = character < 0x20 || character == 0x7F;
        Refuse(where + column + ": " + Hex(character) +
               (control ? " is a control character, which the PC would show as a symbol (blanks, not tabs)"
                        : " does not fit code page 437"));
        return bytes;
      }
      bytes.push_back(static_cast<char>(*byte));
    }
    if (bytes.size() > kLineLength)
      Refuse(where + " has " + std::to_string(bytes.size()) + " characters; the help window shows " +
             std::to_string(kLineLength));
    return bytes;
  }

  void Lay(const std::map<int, Topic>& topics) {
    std::vector<uint8_t>& file = result_.file;
    file.assign(kHeaderBytes, 0);
    PutWord(0, kVersion);
    for (const auto& [number, topic] : topics) {
      if (file.size() > kLargestOffset) {
        Refuse(topic.source->fileName + ": topic " + std::to_string(number) + " would start at byte " +
               std::to_string(file.size()) + ", past the " + std::to_string(kLargestOffset) +
               " that a header entry can hold");
        return;
      }
      PutWord(static_cast<size_t>(2 * number), static_cast<uint16_t>(file.size()));
      for (const std::string& line : topic.lines) {
        file.push_back(static_cast<uint8_t>(line.size()));
        file.insert(file.end(), line.begin(), line.end());
      }
      // The twentieth line fills the window; the viewer reads no further.
      if (topic.lines.size() < kTopicLines) file.push_back(kTopicEnd);
    }
  }

  void PutWord(size_t at, uint16_t value) {
    result_.file[at] = static_cast<uint8_t>(value);
    result_.file[at + 1] = static_cast<uint8_t>(value >> 8);
  }

  CompiledHelp result_;
};

}  // namespace

CompiledHelp CompileHelp(const std::vector<TopicSource>& sources) { return Compiler().Compile(sources); }

}  // namespace help
