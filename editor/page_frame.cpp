#include "editor/page_frame.h"

#include <string_view>

#include "console/checksum.h"
#include "console/screen.h"

namespace editor {
namespace {

constexpr std::string_view kTitle = "[ Palaver 2.1 Configuration File Editor ]";
constexpr std::string_view kStatusTemplate =
    "\xD3\xC4\xC4 Ins: OFF \xC4 Num: OFF \xC4 Caps: OFF "
    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
    "          \xC4\xC4            \xC4\xC4\xBD";
static_assert(kStatusTemplate.size() == 80);

// The title's checksum, kept as a number of its own: a title patched in the program
// file no longer matches it.
constexpr uint16_t kTitleChecksum = 0xA44A;
static_assert(console::Checksum(kTitle.data(), kTitle.size()) == kTitleChecksum, "the title and its checksum go together");

}  // namespace

bool TitleIntact() {
  // Read at run time, from the program's own data, not folded by the compiler.
  const volatile char* title = kTitle.data();
  return console::Checksum(title, kTitle.size()) == kTitleChecksum;
}

void DrawPageFrame(const Editor& editor) {
  Text<80> top("\xD6");
  top.Resize(79, '\xC4');
  top.Append('\xB7');
  console::WriteTextInCurrentColour(top, 1, 1);
  for (int16_t row = 2; row <= 24; ++row) {
    console::WriteTextInCurrentColour("\xBA", row, 1);
    console::WriteTextInCurrentColour("\xBA", row, 80);
  }
  console::WriteText(kTitle, 1, 20, editor.scheme.textAttr);
  console::WriteTextInCurrentColour(kStatusTemplate, 25, 1);
}

void ClearPageInterior(const Editor& editor) {
  if (editor.underMultitasker == 0) {
    console::FillRectangle(2, 2, 24, 79, editor.scheme.textAttr);
    return;
  }
  // The fill writes to the adapter's own memory, which the multitasker's window does
  // not show: the text writes reach its shadow buffer.
  Text<80> blanks;
  blanks.Resize(77);
  for (int16_t row = 2; row <= 24; ++row) console::WriteText(blanks, row, 2, editor.scheme.textAttr);
}

}  // namespace editor
