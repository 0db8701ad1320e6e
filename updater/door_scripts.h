// The eight door scripts: their names, their lines and the exact bytes of each file.
#pragma once
#include "text.h"

struct DoorScript {
  Text file_name;
  Text full_path;
  Text content;
  Text file_bytes;  // content and one LineBreak, all the bytes of the file
};

constexpr int ScriptCount = 8;

struct ScriptTable {
  DoorScript entry[ScriptCount];  // entry[0] is script 1, RUNGAMES.BAT
};

ScriptTable BuildScriptTable(TextSpace& space, Text game_directory);
