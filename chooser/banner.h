// The banner text: the program file keeps it enciphered, and a run deciphers it into the
// program's data, where every message begins with it and where a later run finds a
// resident copy by it.
#pragma once

namespace chooser {

// Deciphers the banner into the program's data; false when it is not the banner the
// program was built with (its file was patched).
bool DecipherBanner();

}  // namespace chooser
