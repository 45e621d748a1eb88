// The printers on LPT1 to LPT3 through the BIOS.
#pragma once

#include <cstdint>
#include <string_view>

namespace console {

// A blank and then a backspace are accepted by the printer on port 1-3.
bool PrinterReady(int16_t port);
// Sends the text, trying each character twice; the count sent before the first
// character that failed both tries.
int16_t PrinterSend(int16_t port, std::string_view text);

}  // namespace console
