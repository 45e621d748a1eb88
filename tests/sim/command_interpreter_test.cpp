// The command interpreter as a person meets it at the prompt: the keys that edit the
// command line, the built-in commands and what they print, batch files and
// AUTOEXEC.BAT, and MEM's account of who owns the memory.
#include <gtest/gtest.h>
#include <utime.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "pc/bios.h"
#include "pc/dos.h"
#include "pc/sim/dos/dos.h"
#include "pc/sim/machine/machine.h"
#include "pc/sim/script.h"
#include "tests/support/prompt_session.h"
#include "tests/support/temp_directory.h"
#include "tests/support/text_page.h"

namespace {

using sim::Key;
using test::TempDirectory;

constexpr Key kKeyC = static_cast<Key>(0x2E);

// 15 June 1994, 10:00 in the host's time zone: what DIR shows as 06-15-94  10:00a.
void SetTimeOf(const std::string& name) {
  std::tm local{};
  local.tm_year = 94;
  local.tm_mon = 5;
  local.tm_mday = 15;
  local.tm_hour = 10;
  local.tm_isdst = -1;
  utimbuf times{std::mktime(&local), std::mktime(&local)};
  utime(name.c_str(), &times);
}

void WriteFile(const std::string& name, std::string_view bytes) {
  TempDirectory::Write(name, bytes);
  SetTimeOf(name);
}

using Session = test::PromptSession;

TEST(CommandLine, EditingKeys) {
  struct Case {
    const char* name;
    std::function<void(sim::Script&)> keys;
    std::vector<std::string> lines;
  };
  const Case kCases[] = {
      {"Backspace takes back the character before the cursor",
       [](sim::Script& s) { s.Type("echo abx").Tap(Key::kBackspace).Type("\r"); }, {"echo ab"}},
      {"Left, then a character goes in before the cursor",
       [](sim::Script& s) { s.Type("echo ac").Tap(Key::kLeft).Type("b\r"); }, {"echo abc"}},
      {"Home and End", [](sim::Script& s) { s.Type("cho b").Tap(Key::kHome).Type("e").Tap(Key::kEnd).Type("c\r"); },
       {"echo bc"}},
      {"Right moves on, and not beyond the end",
       [](sim::Script& s) {
         s.Type("echo ac").Tap(Key::kHome);
         for (int i = 0; i < 6; ++i) s.Tap(Key::kRight);
         s.Type("b").Tap(Key::kRight).Tap(Key::kRight).Type("d\r");
       },
       {"echo abcd"}},
      {"Del takes the character under the cursor",
       [](sim::Script& s) { s.Type("echo xab").Tap(Key::kLeft).Tap(Key::kLeft).Tap(Key::kLeft).Tap(Key::kDel).Type("\r"); },
       {"echo ab"}},
      {"Esc clears the line", [](sim::Script& s) { s.Type("del *.*").Tap(Key::kEsc).Type("echo safe\r"); }, {"echo safe"}},
      {"Up brings back earlier lines and Down later ones",
       [](sim::Script& s) { s.Type("echo one\recho two\r").Tap(Key::kUp).Tap(Key::kUp).Tap(Key::kDown).Type("\r"); },
       {"echo one", "echo two", "echo two"}},
      {"Down past the newest line gives an empty one",
       [](sim::Script& s) { s.Type("echo one\r").Tap(Key::kUp).Tap(Key::kDown).Type("echo new\r"); },
       {"echo one", "echo new"}},
      {"F3 repeats the last line", [](sim::Script& s) { s.Type("echo one\r").Tap(Key::kF3).Type("\r"); },
       {"echo one", "echo one"}},
      {"Ctrl+C gives the line up", [](sim::Script& s) { s.Type("echo no").Tap(kKeyC, {Key::kCtrl}); }, {}},
      {"A line holds 127 characters", [](sim::Script& s) { s.Type("echo " + std::string(130, 'x') + "\r"); },
       {"echo " + std::string(122, 'x')}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Session session;
    c.keys(session.script);
    session.Run();
    std::vector<std::string> expected = c.lines;
    expected.push_back("exit");
    EXPECT_EQ(session.machine.dos().commandsRun(), expected);
  }
}

// The bell holds the PC for half a second: a key held down, or a text pasted, past the
// line's end rings it once, and the keys after it pass at once.
TEST(CommandLine, KeysPastAFullLineRingTheBellOnceUntilAnotherKeyComes) {
  Session session;
  auto bells = [&] { return session.machine.speaker().tones().size(); };
  session.script.Type("echo " + std::string(122, 'x')).Then([&] { EXPECT_EQ(bells(), 0u); });
  session.script.Type(std::string(200, 'y')).Then([&] { EXPECT_EQ(bells(), 1u); });
  session.script.Tap(Key::kBackspace).Type("zz").Then([&] { EXPECT_EQ(bells(), 2u); });
  session.script.Type("\r");
  session.Run();
  EXPECT_EQ(session.machine.dos().commandsRun(), (std::vector<std::string>{"echo " + std::string(121, 'x') + "z", "exit"}));
}

TEST(CommandLine, TheScreenShowsTheEditedLineWithTheCursorWhereTheNextKeyGoes) {
  Session session;
  session.script.Type("echo abcdef").Tap(Key::kLeft).Tap(Key::kLeft).Tap(Key::kLeft).Type("X").Then([&] {
    EXPECT_EQ(session.Row(2), "C:\\>echo abcXdef");
    EXPECT_EQ(test::Cursor(session.machine), (test::CursorPlace{2, 14}));
  });
  session.script.Tap(Key::kEnd).Tap(Key::kBackspace).Tap(Key::kHome).Tap(Key::kDel).Then([&] {
    EXPECT_EQ(session.Row(2), "C:\\>cho abcXde") << "the characters taken away are blanked";
    EXPECT_EQ(test::Cursor(session.machine), (test::CursorPlace{2, 5}));
  });
  session.script.Tap(Key::kEsc);
  // A line that runs over the last row scrolls the screen; editing it still finds it.
  for (int i = 0; i < 12; ++i) session.script.Type("echo\r");
  session.script.Type("echo " + std::string(90, 'y')).Tap(Key::kHome).Type("@").Then([&] {
    EXPECT_EQ(session.Row(24), "C:\\>@echo " + std::string(70, 'y'));
    EXPECT_EQ(session.Row(25), std::string(20, 'y'));
    EXPECT_EQ(test::Cursor(session.machine), (test::CursorPlace{24, 6}));
  });
  session.script.Tap(Key::kEsc).Then([&] {
    EXPECT_EQ(session.Row(24), "C:\\>");
    EXPECT_EQ(session.Row(25), "");
  });
  session.Run();
}

TEST(Commands, WhatEachOnePrints) {
  struct Case {
    const char* line;
    const char* expected;  // in what the command wrote
    const char* absent = nullptr;
  };
  const Case kCases[] = {
      {"echo Hello, sysop", "Hello, sysop\r\n"},
      {"echo", "ECHO is on\r\n"},
      {"echo.", "echo.\r\n\r\n\r\nC:\\>"},
      {"type notes.txt", "one\r\ntwo\r\n", "after the end"},
      {"type missing.txt", "File not found - MISSING.TXT\r\n"},
      {"type", "Required parameter missing\r\n"},
      {"set", "COMSPEC=C:\\COMMAND.COM\r\n"},
      {"frobnicate now", "Bad command or file name\r\n"},
      {"d:", "Invalid drive\r\n"},
      {"dir d:", "Invalid drive\r\n"},
      {"cd nowhere", "Invalid directory\r\n"},
      {"dir /x", "Invalid switch - /X\r\n"},
      {"dir *.xyz", "File not found\r\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    Session session;
    TempDirectory::Write("notes.txt", "one\r\ntwo\r\n\x1A after the end");
    session.script.Type(std::string(c.line) + "\r");
    session.Run();
    EXPECT_NE(session.Output().find(c.expected), std::string::npos) << session.Output();
    if (c.absent) {
      EXPECT_EQ(session.Output().find(c.absent), std::string::npos);
    }
  }
}

TEST(Commands, SetChangesTheEnvironmentThatProgramsGet) {
  Session session;
  std::vector<std::string> seen;
  session.machine.InstallProgram("SHOW.COM", [&] {
    std::array<uint8_t, 32> value{};
    int16_t length = dos::GetEnvironment("BOARD", value);
    seen.push_back(length < 0 ? "(none)" : std::string(reinterpret_cast<const char*>(value.data()), static_cast<size_t>(length)));
  });
  session.script.Type("set board=PCB 15\rshow\rset board=\rshow\r");
  session.Run();
  EXPECT_EQ(seen, (std::vector<std::string>{"PCB 15", "(none)"}));
}

// DOS hands a program what was typed after its name, byte for byte: a name ends at a
// "/" as at a blank.
TEST(Commands, AProgramGetsTheTailAsTyped) {
  struct Case {
    const char* line;
    std::string tail;
  };
  const Case kCases[] = {
      {"show/u", "/u"}, {"show /u", " /u"}, {"show  a,b  ", "  a,b  "}, {"show", ""}, {"SHOW.COM;x", ";x"}, {"  show=x", "=x"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    Session session;
    std::string tail;
    session.machine.InstallProgram("SHOW.COM", [&] {
      std::array<uint8_t, 127> bytes;
      tail.assign(reinterpret_cast<const char*>(bytes.data()), dos::CommandTail(bytes));
      EXPECT_EQ(pc::PeekByte({dos::CurrentPsp(), 0x80}), tail.size());
    });
    session.script.Type(std::string(c.line) + "\r");
    session.Run();
    EXPECT_EQ(tail, c.tail);
  }
}

// In each directory, the current one first and then those of PATH, the first of
// NAME.COM, NAME.EXE and NAME.BAT; a name with one of those extensions is only that.
TEST(Commands, ACommandIsTheFirstComExeOrBatInTheCurrentDirectoryThenAlongPath) {
  struct Case {
    const char* command;
    const char* ran;
  };
  const Case kCases[] = {
      {"both", "BOTH.COM"}, {"both.exe", "BOTH.EXE"}, {"both.bat", "BOTH.BAT"},
      {"exe", "EXE.EXE"},   {"bat", "BAT.BAT"},        {"far", "FAR.BAT"},
      {"\\tools\\far", "C:\\TOOLS\\FAR.COM"},           {"near", "C:\\TOOLS\\NEAR.COM"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.command);
    Session session;
    for (std::string name : {"BOTH.COM", "BOTH.EXE", "EXE.EXE", "C:\\TOOLS\\FAR.COM", "C:\\TOOLS\\NEAR.COM"})
      session.machine.InstallProgram(name, [name] { dos::WriteStdout("ran " + name + "\r\n"); });
    for (std::string name : {"BOTH.BAT", "EXE.BAT", "BAT.BAT", "FAR.BAT"}) TempDirectory::Write(name, "@echo ran " + name + "\r\n");
    session.script.Type("path c:\\tools\r" + std::string(c.command) + "\r");
    session.Run();
    std::string output = session.Output();
    size_t ran = output.find("ran ");
    ASSERT_NE(ran, std::string::npos) << output;
    EXPECT_EQ(output.substr(ran + 4, output.find('\r', ran) - ran - 4), c.ran);
    EXPECT_EQ(output.find("ran ", ran + 1), std::string::npos) << "one ran";
  }
}

TEST(Commands, ClsLeavesThePromptAloneAtTheTop) {
  Session session;
  session.script.Type("echo something\rcls\r").Then([&] {
    EXPECT_EQ(session.Row(1), "");
    EXPECT_EQ(session.Row(2), "C:\\>");
    for (int row = 3; row <= 25; ++row) EXPECT_EQ(session.Row(row), "");
  });
  session.Run();
}

TEST(Commands, CdMovesThePromptAndNeverLeavesTheDrive) {
  Session session;
  std::filesystem::create_directory("Sub");
  TempDirectory::Write("top.txt", "at the top\r\n");
  session.script.Type("cd sub\r").Then([&] { EXPECT_EQ(session.Row(4), "C:\\SUB>"); });
  session.script.Type("cd\rtype ..\\top.txt\rcd ..\\..\\..\r").Then([&] {
    EXPECT_EQ(session.Row(12), "C:\\>");
  });
  session.Run();
  EXPECT_NE(session.Output().find("C:\\SUB\r\n"), std::string::npos);
  EXPECT_NE(session.Output().find("at the top"), std::string::npos);
}

// Drive C: with a batch file, a file whose name DOS spells in capitals, a name DOS
// cannot spell, a hidden one, and a directory with a file in it; and DOS's own
// COMMAND.COM in the root.
struct DirSession : Session {
  DirSession() {
    WriteFile("AUTOEXEC.BAT", "@echo off\r\necho Ready.\r\n");
    WriteFile("palaver.cnf", std::string(1234, 'x'));
    WriteFile("CMakeLists.txt", "a name DOS cannot spell");
    WriteFile(".hidden", "nor this");
    std::filesystem::create_directory("sub");
    WriteFile("sub/inside.txt", "12345");
    SetTimeOf("sub");
  }

  // What the command printed, from the volume line on.
  std::string Listing(const std::string& command) {
    script.Type(command + "\r");
    Run();
    std::string output = Output();
    size_t from = output.find("\r\n Volume");
    return from == std::string::npos ? output : output.substr(from);
  }
};

TEST(Dir, ListsEachEntryByItsDosNameWithSizeDateAndTime) {
  DirSession session;
  std::string listing = session.Listing("dir");
  EXPECT_TRUE(listing.starts_with("\r\n Volume in drive C has no label\r\n Directory of C:\\\r\n\r\n"
                                  "AUTOEXEC BAT        24 06-15-94  10:00a\r\n"
                                  "CMAKEL~1 TXT        23 06-15-94  10:00a\r\n"
                                  "COMMAND  COM        51 04-09-91   5:00a\r\n"
                                  "PALAVER  CNF      1234 06-15-94  10:00a\r\n"
                                  "SUB          <DIR>     06-15-94  10:00a\r\n"
                                  "        5 file(s)       1332 bytes\r\n"))
      << listing;
  EXPECT_NE(listing.find(" bytes free\r\n"), std::string::npos);
  EXPECT_EQ(listing.find("HIDDEN"), std::string::npos) << "a dot file is hidden";
}

TEST(Dir, PatternsDirectoriesAndTheWideForm) {
  struct Case {
    const char* command;
    std::vector<const char*> shown, notShown;
  };
  const Case kCases[] = {
      {"dir *.bat", {"AUTOEXEC BAT"}, {"PALAVER", "SUB"}},
      {"dir palaver", {"PALAVER  CNF"}, {"AUTOEXEC"}},
      {"dir sub", {"Directory of C:\\SUB\r\n", ".            <DIR>", "..           <DIR>", "INSIDE   TXT         5"},
       {"PALAVER"}},
      {"dir c:\\sub\\*.txt", {"INSIDE   TXT"}, {".. "}},
      {"dir /w", {"AUTOEXEC.BAT    CMAKEL~1.TXT    COMMAND.COM     PALAVER.CNF     [SUB]\r\n"}, {"06-15-94"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.command);
    DirSession session;
    std::string listing = session.Listing(c.command);
    for (const char* text : c.shown) EXPECT_NE(listing.find(text), std::string::npos) << listing;
    for (const char* text : c.notShown) EXPECT_EQ(listing.find(text), std::string::npos) << listing;
  }
}

TEST(Dir, PauseWaitsForAKeyAfterEachScreenful) {
  DirSession session;
  for (int i = 0; i < 30; ++i) WriteFile("FILE" + std::to_string(i) + ".TXT", "x");
  session.script.Type("dir /p\r").Then([&] {
    EXPECT_EQ(session.Row(25), "Press any key to continue . . .");
    EXPECT_EQ(session.Output().find("file(s)"), std::string::npos);
  });
  session.script.Type(" ");
  session.Run();
  EXPECT_NE(session.Output().find("       35 file(s)"), std::string::npos);
}

// Ctrl-C ends a program that waits in a DOS console call and the prompt comes back, as
// many times as it is pressed; at the prompt it gives up the line.
TEST(ControlCAtThePrompt, EndsTheProgramAndThePromptComesBack) {
  Session session;
  int runs = 0, ends = 0;
  session.machine.InstallProgram("WAITER.COM", [&] {
    ++runs;
    pc::Regs regs;
    regs.ax = 0x0100;
    pc::intr(0x21, regs);
    ++ends;
  });
  for (int i = 0; i < 3; ++i) session.script.Type("waiter\r").Tap(kKeyC, {Key::kCtrl});
  session.script.Type("echo gone").Tap(kKeyC, {Key::kCtrl}).Type("echo after\r").Then([&] {
    EXPECT_EQ(session.Row(8), "C:\\>waiter");
    EXPECT_EQ(session.Row(9), "^C");
    EXPECT_EQ(session.Row(11), "C:\\>echo gone^C");
    EXPECT_EQ(session.Row(13), "C:\\>echo after");
    EXPECT_EQ(session.Row(14), "after");
  });
  session.Run();
  EXPECT_EQ(runs, 3);
  EXPECT_EQ(ends, 0);
}

TEST(Mem, ShowsEachBlockWithItsOwnerAndWhatItHolds) {
  Session session;
  session.machine.InstallProgram("KEEPER.COM", [] {
    dos::ShrinkToImage();
    dos::AllocateMemory(31);
    dos::KeepResident(0, pc::ImageParagraphs());
  });
  session.script.Type("keeper\rmem\r");
  session.Run();
  std::string output = session.Output();
  auto lineWith = [&output](const std::string& owner, const std::string& holds) {
    for (size_t start = 0, end; (end = output.find("\r\n", start)) != std::string::npos; start = end + 2) {
      std::string line = output.substr(start, end - start);
      if (line.find(owner) != std::string::npos && line.ends_with(holds)) return line;
    }
    return std::string();
  };
  EXPECT_NE(lineWith("KEEPER", "program"), "") << output;
  EXPECT_NE(lineWith("KEEPER", "environment"), "") << output;
  EXPECT_NE(lineWith("KEEPER", "data").find("    496  KEEPER"), std::string::npos) << output;
  EXPECT_NE(lineWith("COMMAND", "program"), "");
  EXPECT_NE(lineWith("(free)", "(free)"), "");
  EXPECT_NE(output.find("   655360 bytes total conventional memory\r\n"), std::string::npos);
}

}  // namespace
