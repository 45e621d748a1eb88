#include "host/installed_program.h"

#include <cstdio>
#include <system_error>

namespace host {
namespace {

std::filesystem::path ProgramFolder() {
  std::error_code error;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : program.parent_path();
}

}  // namespace

void PrintVersion(std::string_view program) {
  std::printf("%.*s (Palaver set-up) %s\n", static_cast<int>(program.size()), program.data(), PV_VERSION);
}

std::filesystem::path DataFolder() { return (ProgramFolder() / PV_DATA_FROM_PROGRAMS).lexically_normal(); }

std::optional<std::filesystem::path> DataFile(std::string_view name) {
  for (const std::filesystem::path& folder : {DataFolder(), ProgramFolder()}) {
    std::error_code error;
    if (std::filesystem::is_regular_file(folder / name, error)) return folder / name;
  }
  return std::nullopt;
}

}  // namespace host
