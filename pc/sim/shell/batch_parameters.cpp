#include "pc/sim/shell/batch_parameters.h"

#include "pc/sim/shell/environment.h"

namespace sim::command {

std::string ExpandParameters(std::string_view line, const BatchFile& batch) {
  std::string expanded;
  for (size_t at = 0; at < line.size(); ++at) {
    char c = line[at];
    char next = at + 1 < line.size() ? line[at + 1] : '\0';
    if (c != '%') {
      expanded.push_back(c);
    } else if (next >= '0' && next <= '9') {
      expanded += batch.Parameter(next - '0');
      ++at;
    } else if (next == '%') {
      expanded.push_back('%');
      ++at;
    } else if (size_t end = line.find('%', at + 1); end != std::string_view::npos) {
      expanded += Variable(line.substr(at + 1, end - at - 1)).value_or("");
      at = end;
    }
  }
  return expanded;
}

}  // namespace sim::command
