// The help file of the configuration editor, PVSETUP.HLP, compiled from readable
// sources: one UTF-8 text file a topic, named by its topic number ("07-name-colour.txt").
//
// The file: a 128-byte header (the version as a little-endian word at 0, the offset of
// topic t as a little-endian word at 2t), then each topic as lines of one length byte
// and that many bytes of code page 437, ended by the byte 219 unless it has the 20
// lines that fill the window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace help {

inline constexpr uint16_t kVersion = 21;
inline constexpr size_t kHeaderBytes = 128;
inline constexpr int kLastEntry = 63;      // the header holds entries 1 to 63
inline constexpr int kEditorTopics = 18;   // the editor asks for topics 1 to 18
inline constexpr size_t kLineLength = 73;  // the window's columns 5 to 77
inline constexpr size_t kTopicLines = 20;  // the window's rows 3 to 22
inline constexpr uint8_t kTopicEnd = 219;
inline constexpr size_t kLargestOffset = 32767;  // an entry is a signed word

// A length byte must never read as the end of a topic.
static_assert(kLineLength < kTopicEnd);

struct TopicSource {
  std::string fileName;  // its last part starts with the topic number
  std::string text;      // UTF-8, a line ending in LF or CR LF
};

struct CompiledHelp {
  std::vector<uint8_t> file;
  std::vector<std::string> errors;  // one line each, naming the file, topic and line; empty when it compiled
};

CompiledHelp CompileHelp(const std::vector<TopicSource>& sources);

}  // namespace help
