// The configuration file on the simulated PC: the host hands the program a copy on a
// memory drive of its own, under a short DOS name, as DOS emulators mount a folder,
// so that any path the user gives works however long it is; when the program has left
// other contents there, the host saves them to the user's file as careful editors do.
// The help file is still looked for in the current folder, on the PC's own drive.
// Lines that end in LF alone (a file edited on Linux, or carried by git) end in CR LF on
// the drive, as DOS and the chat program read them; any other file goes over exactly.
#pragma once

#include <string>
#include <string_view>

#include "host/edited_file.h"
#include "pc/sim/machine/machine.h"

namespace host {

// The 8.3 name DOS is shown for a host file's name: in capitals, with what DOS does not
// take in a name left out, and a name that had to change or to be cut, cut to six
// characters and "~1" ("palaver.cnf" is PALAVER.CNF, "palaver.conf" PALAVE~1.CON).
std::string DosShortName(std::string_view hostName);

// Whether the file has lines that end in LF alone, which a save writes with CR LF.
bool HasUnixLineEnds(const EditedFile& file);

// Puts the file's contents on the drive; the path to give the program.
std::string HandToDos(sim::Machine& machine, const EditedFile& file);

// Once the program has ended: new contents on the drive go to the user's file; when they
// cannot, to a rescue file, and standard error says why and where. The exit code to end
// with: the program's, or 1 when its save did not reach the user's file.
int SaveBack(sim::Machine& machine, const EditedFile& file, int exitCode);

}  // namespace host
