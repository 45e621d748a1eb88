// Redirection and pipes at the prompt of the simulated PC: a table of command lines with
// the screens and files they leave, and what happens around a pipe's files and a
// Ctrl-C. REDIRECT.BAT of tests/dos/batch/ runs in DOSBox too.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "pc/dos.h"
#include "pc/sim/script.h"
#include "tests/support/prompt_session.h"

namespace {

using test::PromptSession;
using test::TempDirectory;
using Screen = std::vector<std::string>;
using Files = std::map<std::string, std::string>;

// SHOUT reads its standard input to the end and writes it in capitals.
void Shout() {
  std::array<uint8_t, 64> chunk;
  for (dos::Result got; (got = dos::ReadFile(0, chunk)).Ok() && got.value > 0;) {
    std::string text(reinterpret_cast<const char*>(chunk.data()), got.value);
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    dos::WriteStdout(text);
  }
}

// A session with SHOUT, a text file, a folder, and a file whose text ends in Ctrl+Z.
struct RedirectSession : PromptSession {
  RedirectSession() {
    machine.InstallProgram("SHOUT.COM", Shout);
    TempDirectory::Write("A.TXT", "alpha\r\nbeta\r\n");
    TempDirectory::Write("OLD.TXT", "old\r\n\x1A");
    std::filesystem::create_directory("SUB");
  }
};

std::set<std::string> FolderNames() {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) names.insert(entry.path().filename().string());
  return names;
}

TEST(Redirection, CommandLinesWithTheirScreensAndFiles) {
  struct Case {
    std::vector<std::string> lines;  // typed in turn; the screen is the last one's
    Screen screen;
    Files files = {};  // new or changed, by the names the host gives them
  };
  const Case kCases[] = {
      {{"echo x >nul"}, {""}},
      {{"echo x >nul:"}, {""}},
      {{"echo x>con"}, {"x", ""}},
      {{"echo hello>out.txt"}, {""}, {{"out.txt", "hello\r\n"}}},
      {{"echo hello >out.txt"}, {""}, {{"out.txt", "hello \r\n"}}},
      {{"echo a>split.txt b"}, {""}, {{"split.txt", "a b\r\n"}}},
      {{"echo one>two.txt", "echo two>>two.txt"}, {""}, {{"two.txt", "one\r\ntwo\r\n"}}},
      {{"echo new>>old.txt"}, {""}, {{"OLD.TXT", "old\r\nnew\r\n"}}},
      {{"echo \"a > b\" | shout"}, {"\"A > B\"", ""}},
      {{"shout < a.txt"}, {"ALPHA", "BETA", ""}},
      {{"shout<a.txt>up.txt"}, {""}, {{"up.txt", "ALPHA\r\nBETA\r\n"}}},
      {{"type a.txt | shout"}, {"ALPHA", "BETA", ""}},
      {{"type a.txt|shout|shout>up.txt"}, {""}, {{"up.txt", "ALPHA\r\nBETA\r\n"}}},
      {{"echo | shout"}, {"ECHO IS OFF", ""}},
      {{"rem >empty.txt"}, {""}, {{"empty.txt", ""}}},
      {{"if exist a.txt echo yes>yes.txt"}, {""}, {{"yes.txt", "yes\r\n"}}},
      {{"type a.txt | more"}, {"Bad command or file name", ""}},
      {{"nosuch >nul"}, {"Bad command or file name", ""}},
      {{"type nosuch.txt >nul"}, {"File not found - NOSUCH.TXT", ""}},
      {{"shout < nosuch.txt"}, {"File not found", ""}},
      {{"shout < sub\\no\\such.txt"}, {"Path not found", ""}},
      {{"echo x >sub"}, {"File creation error", ""}},
      {{"echo x >"}, {"File creation error", ""}},
      {{"echo x |"}, {"Syntax error", ""}},
      {{"echo x || shout"}, {"Syntax error", ""}},
      {{"echo x >\"a b\""}, {"Syntax error", ""}},
      {{"set temp=c:\\nowhere", "echo x | shout"}, {"Intermediate file error during pipe", ""}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.lines.back());
    RedirectSession session;
    std::set<std::string> before = FolderNames();
    Screen screen;
    for (const std::string& line : c.lines) session.script.Type(line + "\r");
    session.script.Then([&] { screen = session.RowsAfter(c.lines.back()); });
    session.Run();
    EXPECT_EQ(screen, c.screen);
    std::set<std::string> after = before;
    for (const auto& [name, contents] : c.files) {
      EXPECT_EQ(TempDirectory::Read(name), contents) << name;
      after.insert(name);
    }
    EXPECT_EQ(FolderNames(), after) << "no other file made, none left behind";
  }
}

TEST(Redirection, DirToAFile) {
  RedirectSession session;
  session.script.Type("dir >list.txt\r").Then([&] { EXPECT_EQ(session.RowsAfter("dir >list.txt"), Screen{""}); });
  session.Run();
  std::string list = TempDirectory::Read("list.txt");
  EXPECT_NE(list.find(" Directory of C:\\\r\n"), std::string::npos) << list;
  EXPECT_NE(list.find("\r\nLIST     TXT "), std::string::npos) << "made before DIR looked\n" << list;
}

// As on DOS, a batch file's lines run after the line that started it is done: its own
// output stays on the screen, and the file is made empty. COMMAND /C runs it to its end.
TEST(Redirection, ABatchFileStartedWithRedirectionShowsItsLines) {
  RedirectSession session;
  TempDirectory::Write("TEST.BAT", "@echo off\r\necho inside\r\necho also>in.txt\r\n");
  session.script.Type("test >out.txt\r").Then([&] { EXPECT_EQ(session.RowsAfter("test >out.txt"), (Screen{"inside", ""})); });
  session.script.Type("command /c test >all.txt\r").Then([&] {
    EXPECT_EQ(session.RowsAfter("command /c test >all.txt"), Screen{""});
  });
  session.Run();
  EXPECT_EQ(TempDirectory::Read("out.txt"), "");
  EXPECT_EQ(TempDirectory::Read("all.txt"), "inside\r\n") << "a second interpreter's whole run goes there";
  EXPECT_EQ(TempDirectory::Read("in.txt"), "also\r\n");
}

// The pipe's two files lie in the folder TEMP names while its commands run, and are gone
// after it.
TEST(Redirection, APipesFilesLieWhereTempSaysWhileItRuns) {
  RedirectSession session;
  std::filesystem::create_directory("TMP");
  std::set<std::string> during;
  session.machine.InstallProgram("PEEK.COM", [&] {
    Shout();
    for (const auto& entry : std::filesystem::directory_iterator("TMP")) during.insert(entry.path().filename().string());
  });
  std::set<std::string> before = FolderNames();
  session.script.Type("set temp=c:\\tmp\rtype a.txt | peek\r").Then([&] {
    EXPECT_EQ(session.RowsAfter("type a.txt | peek"), (Screen{"ALPHA", "BETA", ""}));
  });
  session.Run();
  EXPECT_EQ(during.size(), 2u);
  for (const std::string& name : during) EXPECT_EQ(name.size(), 8u) << name;
  EXPECT_TRUE(std::filesystem::is_empty("TMP"));
  EXPECT_EQ(FolderNames(), before);
}

// Ctrl-C in a pipe's program, or in a command of the interpreter's own (DIR /P waiting
// with its output in the pipe), ends the pipe: its files go, the screen is standard
// output again, and ECHO is on again at the prompt.
TEST(Redirection, CtrlCInAPipeLeavesNothingBehind) {
  RedirectSession session;
  session.machine.InstallProgram("WAITER.COM", [] {
    pc::Regs regs;
    regs.ax = 0x0100;
    pc::intr(0x21, regs);
  });
  for (int i = 0; i < 30; ++i) TempDirectory::Write("FILE" + std::to_string(i) + ".TXT", "x");
  std::set<std::string> before = FolderNames();
  constexpr auto kKeyC = static_cast<sim::Key>(0x2E);
  for (const std::string line : {"type a.txt | waiter | shout", "dir /p | shout"}) {
    session.script.Type(line + "\r").Tap(kKeyC, {sim::Key::kCtrl});
    session.script.Type("echo back\r").Then([&] { EXPECT_EQ(session.RowsAfter("echo back"), (Screen{"back", ""})) << line; });
  }
  session.Run();
  EXPECT_EQ(session.Output().find("VOLUME IN DRIVE C"), std::string::npos) << "the pipe ended in DIR";
  EXPECT_EQ(FolderNames(), before);
}

}  // namespace
