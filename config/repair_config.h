// Older layouts of the file lack the newer fields: loading fills them with defaults.
#pragma once

#include "config/chat_config.h"
#include "config/config_file.h"

// Fills the newer fields that an older file left out or zero, and takes screen type 4
// as 2; gives which group of fields it had to fill (0 none).
DefaultsFilled RepairConfig(ChatConfig& config);
