// A host program as Linux installs it (see cmake/HostProgram.cmake): its version, and
// the data files that the install puts in the project's data folder, found from where
// the program itself lies, so that any install prefix works. In the build tree the
// data files lie beside the programs.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace host {

// The answer to --version on standard output: the program's name, the package's and
// the version, as the build names it.
void PrintVersion(std::string_view program);

// The data folder of the installed program.
std::filesystem::path DataFolder();

// The data file of that name in the data folder, or else beside the program; none
// when it is in neither.
std::optional<std::filesystem::path> DataFile(std::string_view name);

}  // namespace host
