// A copy of a file's contents kept where its owner will find it, when the file itself
// cannot have them or must not lose them yet: beside the file, else in the home folder,
// else in the temporary folder.
#pragma once

#include <string>
#include <string_view>

namespace host {

// Writes `bytes` to a new file named after the file at `path` with `suffix`
// ("palaver.cnf.save", else "palaver.cnf.save.1" and on) in the first of those folders
// that takes it whole, readable by its owner only, since settings may be private; on
// the disk before it counts. Its path, or empty when no folder took it.
std::string KeepCopy(const std::string& path, std::string_view bytes, std::string_view suffix);

}  // namespace host
