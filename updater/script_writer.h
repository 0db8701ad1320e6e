// The script writer: visits the table in order and asks before it replaces an existing script.
#pragma once
#include "door_scripts.h"

void WriteScripts(TextSpace& space, const ScriptTable& table);
bool ScriptExists(TextSpace& space, Text full_path);
Text AskOverwrite(TextSpace& space, Text full_path);
Text ReadAnswer(TextSpace& space, Text prompt);
