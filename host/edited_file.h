// The configuration file that pvsetup edits on the host, found as the user named it:
// its name matched without regard to case where no file has it exactly (as DOS
// matches names), symbolic links followed to the file itself, its contents read at the
// start.
#pragma once

#include <optional>
#include <string>
#include <variant>

namespace host {

struct EditedFile {
  std::string named;  // as the user gave it, for messages
  std::string path;   // the file itself, its name spelled as on the disk
  std::optional<std::string> contents;  // none when it does not exist yet
};

// The file, or why it cannot be edited: a directory, a device, a FIFO, a socket, a file
// that cannot be read. Only a regular file is ever opened, so a device is never touched
// and a FIFO never holds the editor up.
std::variant<EditedFile, std::string> FindEditedFile(const std::string& named);

// Why saving the file would fail, as far as it can be known before editing: a folder
// that does not exist or may not be written in, a file that its mode, its attributes or
// a read-only file system keep from writing. Empty when nothing stands in the way.
std::string SaveObstacle(const EditedFile& file);

}  // namespace host
