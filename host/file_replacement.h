// Saving a file on the host as careful editors do: the new contents on the disk before
// they count as saved, a complete file (the old or the new) under the name at every
// moment, and the file staying what it was: its mode, owner, extended attributes
// (access lists among them), hard links, and the symbolic links that lead to it.
#pragma once

#include <string>
#include <string_view>

namespace host {

// Gives the file at `path` the contents `bytes`, or creates it with them. `path` names
// the file itself, not a symbolic link to it; a file that is not a regular file, or that
// its mode keeps us from writing, is refused. Where a new file written beside the old one
// can take everything the old one had, it takes the old one's place in one rename;
// otherwise (hard links, an owner we cannot give, a folder we may not write in) the file
// is written in place, under a lock that keeps two such writers apart, with a copy of
// the old contents kept beside it (or in a folder KeepCopy finds) until the new ones are
// complete, and the old contents written back when the new ones cannot be.
// Empty on success, else why not, in the system's words.
std::string ReplaceFile(const std::string& path, std::string_view bytes);

}  // namespace host
