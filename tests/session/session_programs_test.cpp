// The session's programs as a sysop finds them at the prompt: files of the folder
// C:\PCDOS, which is on the path, found after the current directory as DOS finds any
// program, with the command tail as typed.
#include "session/session_programs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "pc/program_mark.h"
#include "tests/support/prompt_session.h"

namespace {

using test::TempDirectory;

struct SessionPrompt : test::PromptSession {
  SessionPrompt() { session::InstallSessionPrograms(machine); }

  bool OutputHas(const std::string& text) { return Output().find(text) != std::string::npos; }
};

TEST(SessionPrograms, AreFilesOfAFolderOnThePath) {
  SessionPrompt session;
  session.script.Type("path\rdir \\pcdos\rcd pcdos\rdir /w\rtype board.com\r");
  session.Run();
  EXPECT_TRUE(session.OutputHas("PATH=C:\\PCDOS\r\n"));
  EXPECT_TRUE(session.OutputHas(" Directory of C:\\PCDOS\r\n\r\n"
                                ".            <DIR>     04-09-91   5:00a\r\n"
                                "..           <DIR>     04-09-91   5:00a\r\n"
                                "BOARD    COM"))
      << session.Output();
  EXPECT_TRUE(session.OutputHas("[.]             [..]            BOARD.COM       CHATREQ.COM     PVSETUP.COM\r\n"
                                "TALKKEY.COM\r\n"));
  EXPECT_TRUE(session.OutputHas("C:\\PCDOS>type board.com\r\n\xCD\x20\r\nBOARD.COM is a program built into this PC.\r\n"));
  EXPECT_TRUE(std::filesystem::is_empty(session.directory.path())) << "nothing of them in the user's folder";
}

TEST(SessionPrograms, ABatchFileOfTheSameNameInTheCurrentDirectoryComesFirst) {
  SessionPrompt session;
  TempDirectory::Write("TALKKEY.BAT", "@echo The folder's own TALKKEY\r\n");
  session.script.Type("talkkey\rc:\\pcdos\\talkkey/u\r");
  session.Run();
  EXPECT_TRUE(session.OutputHas("The folder's own TALKKEY\r\n"));
  EXPECT_TRUE(session.OutputHas("talkkey/u\r\nPalaver chat key 2.1 not resident\r\n")) << session.Output();
}

// A sysop's copy of the DOS build, under any name, runs as the session's own program:
// with no path, only the file in the folder can be what runs.
TEST(SessionPrograms, TheDosBuildsFileRunsAsTheProgram) {
  SessionPrompt session;
  auto mark = pc::ProgramMark("TALKKEY");
  TempDirectory::Write("TK.COM", "\xE9\x00\x00 the DOS build's bytes" + std::string(mark.begin(), mark.end()));
  TempDirectory::Write("OTHER.COM", "\xE9\x00\x00 the DOS build's bytes" + std::string(mark.begin(), mark.end()) + "and more");
  session.script.Type("path ;\rtk/u\rother\r");
  session.Run();
  EXPECT_TRUE(session.OutputHas("tk/u\r\nPalaver chat key 2.1 not resident\r\n")) << session.Output();
  EXPECT_TRUE(session.OutputHas("other\r\nEXEC failure\r\n")) << "the mark ends the file" << session.Output();
}

TEST(SessionPrograms, AProgramFileOfAnotherPcCannotRunHere) {
  SessionPrompt session;
  TempDirectory::Write("TALKKEY.COM", "\xE9\x00\x00 the DOS build's bytes");
  session.script.Type("talkkey\r");
  session.Run();
  EXPECT_TRUE(session.OutputHas("talkkey\r\nEXEC failure\r\n")) << session.Output();
}

}  // namespace
