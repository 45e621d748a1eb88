#include "pc/sim/dos/host_folder_drive.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "pc/sim/dos/names.h"

namespace sim {
namespace {

constexpr uint16_t kPathNotFound = 3;

}  // namespace

std::string WithCaseOnDisk(const std::string& hostPath) {
  struct stat info;
  if (hostPath.empty() || lstat(hostPath.c_str(), &info) == 0) return hostPath;
  size_t slash = hostPath.rfind('/');
  std::string directory = slash == std::string::npos ? "." : hostPath.substr(0, std::max<size_t>(slash, 1));
  std::string name = hostPath.substr(slash == std::string::npos ? 0 : slash + 1);
  if (DIR* listing = opendir(directory.c_str())) {
    while (dirent* entry = readdir(listing)) {
      if (strcasecmp(entry->d_name, name.c_str()) == 0) {
        name = entry->d_name;
        break;
      }
    }
    closedir(listing);
  }
  return slash == std::string::npos ? name : hostPath.substr(0, slash + 1) + name;
}

HostFolderDrive::HostFolderDrive(std::string root) {
  std::error_code error;
  std::filesystem::path canonical = std::filesystem::weakly_canonical(root, error);
  root_ = error ? root : canonical.string();
  while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
}

std::string HostFolderDrive::Joined(const std::vector<std::string>& parts) const {
  std::string path = root_;
  for (const std::string& part : parts) path += (path.back() == '/' ? "" : "/") + part;
  return path;
}

std::vector<std::string> HostFolderDrive::CurrentParts() const {
  std::error_code error;
  std::filesystem::path here = std::filesystem::current_path(error);
  if (error) return {};
  if (offHost_ && offHost_->hostCurrent == here.string()) return offHost_->parts;
  std::filesystem::path inside = here.lexically_relative(root_);
  if (inside.empty() || *inside.begin() == "..") return {};
  std::vector<std::string> parts;
  for (const std::filesystem::path& part : inside)
    if (part != ".") parts.push_back(part.string());
  return parts;
}

std::optional<std::vector<std::string>> HostFolderDrive::Parts(std::string_view dosName) const {
  if (dosName.size() >= 2 && dosName[1] == ':') {
    if (Capital(dosName[0]) != 'C') return std::nullopt;
    dosName.remove_prefix(2);
  }
  if (dosName.empty()) return std::nullopt;
  bool fromRoot = dosName.front() == '\\' || dosName.front() == '/';
  std::vector<std::string> parts = fromRoot ? std::vector<std::string>{} : CurrentParts();
  size_t start = 0;
  while (start <= dosName.size()) {
    size_t end = std::min(dosName.find_first_of("\\/", start), dosName.size());
    std::string part(dosName.substr(start, end - start));
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      if (SpelledName(part)) {
        parts.push_back(names_.HostName(Joined(parts), part).value_or(part));
      } else {
        parts.push_back(part);
        std::string path = WithCaseOnDisk(Joined(parts));
        parts.back() = path.substr(path.rfind('/') + 1);
      }
    }
    start = end + 1;
  }
  return parts;
}

std::string HostFolderDrive::HostPath(std::string_view dosName) const {
  std::optional<std::vector<std::string>> parts = Parts(dosName);
  return parts ? Joined(*parts) : std::string();
}

std::string HostFolderDrive::DosPath(const std::vector<std::string>& parts) const {
  std::string path;
  std::vector<std::string> folder;
  for (const std::string& part : parts) {
    std::optional<EntryName> name = names_.DosName(Joined(folder), part);
    path += (path.empty() ? "" : "\\") + (name ? DisplayName(*name) : Capitals(part));
    folder.push_back(part);
  }
  return path;
}

std::string HostFolderDrive::WholePath(std::string_view dosName) const {
  std::optional<std::vector<std::string>> parts = Parts(dosName);
  return parts ? "C:\\" + DosPath(*parts) : std::string();
}

bool HostFolderDrive::IsRoot(const std::string& hostPath) const {
  std::error_code error;
  return std::filesystem::equivalent(hostPath, root_, error);
}

std::string HostFolderDrive::CurrentDirectory() const { return DosPath(CurrentParts()); }

uint16_t HostFolderDrive::ChangeDirectory(std::string_view dosName) {
  std::string path = HostPath(dosName);
  struct stat info;
  if (path.empty() || stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return kPathNotFound;
  if (chdir(path.c_str()) != 0) return kPathNotFound;
  offHost_.reset();
  return 0;
}

void HostFolderDrive::EnterFolderOffHost(std::string_view dosName) {
  std::error_code error;
  std::optional<std::vector<std::string>> parts = Parts(dosName);
  if (parts) offHost_ = OffHost{std::filesystem::current_path(error).string(), *parts};
}

}  // namespace sim
