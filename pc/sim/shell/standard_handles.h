// Standard input or output led to a file while a command runs, as DOS's interpreter
// leads it: it opens the file through DOS, moves it onto handle 0 or 1 (46h) and keeps
// a duplicate of what the handle led to before (45h), which it puts back once the
// command is done, also when a Ctrl-C ends it. A program started meanwhile inherits the
// handles as they stand.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sim::command {

// A standard handle led to a file while this lives.
class Redirection {
 public:
  Redirection() = default;
  Redirection(const Redirection&) = delete;
  Redirection& operator=(const Redirection&) = delete;
  ~Redirection();

  // Leads `standard` to the file open at `file`, a handle that goes; false when DOS has
  // no handle left to keep the old one in.
  bool Lead(uint16_t standard, uint16_t file);

 private:
  uint16_t standard_ = 0, saved_ = 0;
  bool led_ = false;
};

// Standard input from a file. When it cannot be opened: DOS's message ("File not
// found"), or `failure` where given, and false.
bool LeadInput(Redirection& input, const std::string& name, std::string_view failure = {});
// Standard output to a file, made afresh, or added to after its end-of-file mark with
// `append`. When it cannot be: "File creation error" (or DOS's message for a file it may
// not open), or `failure` where given, and false.
bool LeadOutput(Redirection& output, const std::string& name, bool append, std::string_view failure = {});

}  // namespace sim::command
