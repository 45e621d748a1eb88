/*
 * Opens the help file for reading and reads its 128-byte header. The file is accepted only when
 * the header's first two bytes, read low byte first, equal kHelpVersion; only then does the handle
 * stay open, and CloseHelpFile closes it only in that state.
 */
#include "editor/help_file.h"

#include <algorithm>

#include "pc/dos.h"

namespace editor {

void OpenHelpFile(Editor& editor) {
  dos::Result opened = dos::OpenFile("PVSETUP.HLP", dos::Access::kRead, dos::Sharing::kDenyNone);
  if (!opened.Ok()) {
    editor.helpStatus = kHelpNotFound;
    return;
  }
  auto handle = static_cast<uint16_t>(opened.value);
  // A file shorter than the header leaves blanks in the rest of it.
  std::fill(editor.helpHeader.begin(), editor.helpHeader.end(), ' ');
  dos::ReadFile(handle, editor.helpHeader);
  uint16_t version = static_cast<uint16_t>(editor.helpHeader[0] | editor.helpHeader[1] << 8);
  if (version != kHelpVersion) {
    editor.helpStatus = kHelpWrongVersion;
    dos::CloseFile(handle);
    return;
  }
  editor.helpStatus = kHelpReady;
  editor.helpFile = handle;
}

void CloseHelpFile(Editor& editor) {
  if (editor.helpStatus == kHelpReady) dos::CloseFile(editor.helpFile);
}

}  // namespace editor
