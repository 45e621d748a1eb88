#include "chooser/run_talkkey.h"

#include "chooser/banner.h"
#include "chooser/chooser_settings.h"
#include "chooser/command_line.h"
#include "chooser/environment.h"
#include "chooser/kernel.h"
#include "chooser/pop_up.h"
#include "chooser/resident_copy.h"
#include "console/desqview.h"
#include "console/screen.h"
#include "pc/bios.h"
#include "pc/dos.h"

namespace chooser {
namespace {

// The save block: three screen rows, requested as 480 / 16 + 1 paragraphs.
constexpr uint16_t kSaveBlockParagraphs = 31;

// The run's one message: the banner and the text, unless /S silences it. A message
// that cannot be written is not missed.
void Say(const CommandLine& line, std::string_view text) {
  if (line.Has(kSilentSwitch)) return;
  Text<80> message(bannerText.Get());
  message.Append(text);
  message.Append("\r\n");
  dos::WriteStdout(message.view());
}

void Remove(const CommandLine& line, uint16_t resident) {
  if (resident == 0) return Say(line, " not resident");
  Say(line, RemoveResidentCopy(resident) ? " uninstalled" : " uninstall failed");
}

// The screen the pop-ups draw on and the bar's colours, chosen once for the life of
// the resident copy: a multitasker's window buffer, or the adapter's own text memory.
void ChooseScreen() {
  if (console::DesqviewVersion() != 0) {
    uint16_t window = bios::ShadowBuffer(0x0000);
    videoSegment.Set(window);
    console::UseScreenSegment(window);
    barAttr.Set(0x07);
    return;
  }
  bool monochrome = pc::PeekByte({0x40, 0x63}) == 0xB4;
  videoSegment.Set(monochrome ? 0xB000 : 0xB800);
  barAttr.Set(monochrome ? 0x07 : 0x1F);
}

}  // namespace

void RunTalkKey() {
  pc::StartUp();
  // Read before anything is written to the program's data, which lies where DOS put
  // the command line.
  CommandLine line = CommandLine::Read();
  console::Begin();
  StartKernel();
  if (!DecipherBanner()) dos::Exit(0);
  if (ReadEnvironmentVariable("INPCB") == "Y") dos::Exit(0);
  uint16_t resident = FindResidentCopy();
  if (line.Has(kRemoveSwitch)) {
    Remove(line, resident);
    dos::Exit(0);
  }
  if (resident != 0) {
    Say(line, " already installed, TALKKEY /U to uninstall");
    dos::Exit(0);
  }
  // The save block is asked for before the run says it installs: without it no pop-up
  // could ever show, so nothing stays resident. It comes from the top of memory, so
  // that the installing code, which the resident copy does not keep, leaves no hole.
  dos::Result block = dos::AllocateMemoryAtTop(kSaveBlockParagraphs);
  if (!block.Ok()) {
    Say(line, " not installed, no memory for its screen buffer");
    dos::Exit(0);
  }
  Say(line, " installed");
  SetCommandWord(line.Word());
  chatItemLabel.Set(bannerText.Get(kChatItemLabelLength));
  saveBlock.Set(static_cast<uint16_t>(block.value));
  ChooseScreen();
  InstallHooks(kHotKey, RunChooser);
  StayResident(bannerText.Here());
}

}  // namespace chooser
