#include "editor/pages.h"

#include "editor/chat_parameters_page.h"
#include "editor/page_frame.h"
#include "editor/paging_hours_page.h"
#include "pc/dos.h"

namespace editor {

void EditPages(Editor& editor, int16_t startPage) {
  if (!TitleIntact()) dos::Exit(0);
  // Values a lock state never has, so that the first poll writes every cell.
  editor.statusLine = StatusLineState{1, 1, 0, 0};
  DrawPageFrame(editor);
  bool pagingHours = startPage == 2;
  while (true) {
    PageExit exit = pagingHours ? EditPagingHours(editor) : EditChatParameters(editor);
    if (exit == PageExit::kLeave) break;
    pagingHours = !pagingHours;
  }
  editor.pageMode = 0;
}

}  // namespace editor
