// compile_help OUTPUT SOURCE...: compiles the help sources, one file a topic, into the
// editor's help file. On any refusal it names the file, topic and line, writes
// nothing, and fails; an older OUTPUT stays as it was.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tools/help_compiler.h"

namespace {

bool ReadWhole(const char* path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Through a temporary file beside it, so that a failed write leaves no half file.
bool WriteWhole(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) return false;
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (error) std::filesystem::remove(temporary, error);
  return !error;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: compile_help OUTPUT SOURCE...\n");
    return 2;
  }
  std::vector<help::TopicSource> sources;
  for (int i = 2; i < argc; ++i) {
    help::TopicSource source{argv[i], {}};
    if (!ReadWhole(argv[i], source.text)) {
      std::fprintf(stderr, "compile_help: %s: cannot be read\n", argv[i]);
      return 1;
    }
    sources.push_back(std::move(source));
  }
  help::CompiledHelp help = help::CompileHelp(sources);
  for (const std::string& error : help.errors) std::fprintf(stderr, "compile_help: %s\n", error.c_str());
  if (!help.errors.empty()) return 1;
  if (!WriteWhole(argv[1], help.file)) {
    std::fprintf(stderr, "compile_help: %s: cannot be written\n", argv[1]);
    return 1;
  }
  return 0;
}
