// Whole DOS paths: the one name under which DOS finds a program, whatever form the
// caller gave it in.
#pragma once

#include <string>
#include <string_view>

namespace sim {

// The whole path of a DOS name, in capitals with backslashes: a drive and a path from
// the root stay as they are, a path from the root gets the current drive (C:), and a
// relative name is taken from the current directory (the host's, as every file here
// is the host's). "." and ".." are worked out.
std::string WholeDosPath(std::string_view name);

}  // namespace sim
