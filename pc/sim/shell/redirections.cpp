#include "pc/sim/shell/redirections.h"

#include <algorithm>
#include <utility>

#include "pc/sim/shell/command_line.h"

namespace sim::command {
namespace {

constexpr std::string_view kNameEnds = " \t,;=/<>|";

bool IsSign(char c) { return c == '<' || c == '>' || c == '|'; }

}  // namespace

std::optional<RedirectedLine> TakeRedirections(std::string_view line) {
  RedirectedLine taken;
  std::string command;
  // A quote opens a quoted text only when another one follows to close it.
  auto quotes = static_cast<size_t>(std::count(line.begin(), line.end(), '"'));
  for (size_t at = 0; at < line.size();) {
    char c = line[at];
    if (c == '"') {
      size_t close = quotes >= 2 ? line.find('"', at + 1) : at;
      command.append(line.substr(at, close - at + 1));
      quotes -= close == at ? 1 : 2;
      at = close + 1;
    } else if (c == '|') {
      taken.commands.push_back(std::exchange(command, {}));
      std::string_view next = SkipSeparators(line.substr(at + 1));
      if (next.empty() || next.starts_with('|')) return std::nullopt;
      ++at;
    } else if (c == '<' || c == '>') {
      bool append = c == '>' && line.substr(at).starts_with(">>");
      std::string_view rest = SkipSeparators(line.substr(at + (append ? 2 : 1)));
      size_t end = std::min(rest.find_first_of(kNameEnds), rest.size());
      std::string name(rest.substr(0, end));
      if (name.find('"') != std::string::npos) return std::nullopt;
      if (name.size() > 1 && name.ends_with(':')) name.pop_back();
      if (c == '<') {
        taken.input = name;
      } else {
        taken.output = name;
        taken.append = append;
      }
      at = line.size() - rest.size() + end;
      if (at < line.size()) {
        // The character that ended the name stands in its place; a sign is a blank there,
        // and begins the next redirection.
        command.push_back(IsSign(line[at]) ? ' ' : line[at]);
        if (!IsSign(line[at])) ++at;
      }
    } else {
      command.push_back(c);
      ++at;
    }
  }
  taken.commands.push_back(std::move(command));
  return taken;
}

}  // namespace sim::command
