// The names DOS sees for the entries of a host folder, as DOS emulators give them. A
// host name that DOS can spell is that name in capitals; any other (too long, a second
// dot, a blank, a character DOS forbids) gets a short name made from it, "CMAKEL~1.TXT",
// with the lowest number that no other entry of the folder holds. Of two host names
// that differ only in case one keeps the name and the other gets a short one: the name
// the host already spells in capitals first, else the first in the host's byte order.
// A host name keeps its DOS name for as long as the session sees it in its folder.
#pragma once

#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/sim/dos/directory_entries.h"

namespace sim {

class ShortNames {
 public:
  struct Named {
    std::string hostName;
    EntryName dosName;
  };

  // The folder's entries but "." and "..", in the order of their host names.
  const std::vector<Named>& Of(const std::string& hostFolder);
  // The host name of the entry that a DOS name ("DUP~1.TXT", "palaver.cnf") names, if
  // the folder has one; none also for a name that DOS cannot spell.
  std::optional<std::string> HostName(const std::string& hostFolder, std::string_view dosName);
  // The DOS name of a host entry, if the folder has it.
  std::optional<EntryName> DosName(const std::string& hostFolder, std::string_view hostName);

 private:
  struct Folder {
    timespec changed{};  // the folder's modification time when it was last read
    std::vector<Named> entries;
  };

  std::map<std::string, Folder> folders_;
};

// The DOS name of a name that DOS can spell ("palaver.cnf": "PALAVER CNF"), none for
// any other.
std::optional<EntryName> SpelledName(std::string_view name);

}  // namespace sim
