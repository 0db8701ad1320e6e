// Composes the door loop and the seven upload scripts; only the door loop depends on the directory.
#include "door_scripts.h"

#include "text_builder.h"

namespace {

// Line 3 of the door loop is built from pieces around the game directory.
const char* const MinsLeftTest = "IF EXIST ";
const char* const MinsLeftDelete = "MINSLEFT.%1 DEL ";
const char* const MinsLeftName = "MINSLEFT.%1";

// The door loop's lines; a null entry stands for line 3.
const char* const DoorLoop[] = {
    "@ECHO OFF",
    "",
    nullptr,
    "",
    ":START",
    "",
    "DORVAN NODE=%1",
    "",
    "IF ERRORLEVEL 99 GOTO BYE",
    "IF ERRORLEVEL 8 GOTO END",
    "IF ERRORLEVEL 5 GOTO TIRKA",
    "IF ERRORLEVEL 4 GOTO MUFE",
    "IF ERRORLEVEL 3 GOTO CRAPS",
    "IF ERRORLEVEL 2 GOTO BLACKJACK",
    "IF ERRORLEVEL 1 GOTO GASTU",
    "",
    "GOTO END",
    "",
    ":TIRKA",
    "TIRKA NODE=%1 FAST",
    "GOTO START",
    "",
    ":MUFE",
    "MUFE NODE=%1 FAST",
    "GOTO START",
    "",
    ":CRAPS",
    "ZANTIRO NODE=%1 FAST",
    "GOTO START",
    "",
    ":BLACKJACK",
    "PELMO NODE=%1 FAST",
    "GOTO START",
    "",
    ":GASTU",
    "GASTU NODE=%1 FAST",
    "GOTO START",
    "",
    ":BYE",
    "REM Set this error level to 62 for GAP BBS or 1 for Wildcat",
    "REM to prevent 'LOST CARRIER' from showing up in the Caller Log...",
    "QUITNO 62",
    "",
    ":END",
};

const char* const UploadHeader = "@ECHO OFF";
const char* const UploadParameters =
    "REM Passed Parameters: %1=PORT %2=USERBAUD %3=FILELIST %4=NODE %5=IRQ %6=BASE";

// What sets one upload script apart. The title becomes its second line and the command its fourth;
// the first and third lines are shared.
struct UploadScript {
  const char* file_name;
  const char* title;
  const char* command;
};

const UploadScript Uploads[ScriptCount - 1] = {
    {"EXTR1.BAT", "REM Xmodem 1K Receive", "DSZ portx %6,%5 ha both estimate 0 %2 rx -k %3"},
    {"EXTRF.BAT", "REM Xmodem1K-G Receive", "DSZ portx %6,%5 ha both estimate 0 %2 rx -k -g %3"},
    {"EXTRG.BAT", "REM Y-modem G", "DSZ portx %6,%5 ha both estimate 0 %2 rb -k -g %3"},
    {"EXTRH.BAT", "REM HSLINK", "HSLINK -PI%5 -PB$%6 -E%2 -NU %3"},
    {"EXTRX.BAT", "REM Xmodem Receive", "DSZ portx %6,%5 ha both estimate 0 %2 rx %3"},
    {"EXTRY.BAT", "REM Ymodem Receive", "DSZ portx %6,%5 ha both estimate 0 %2 rb -k %3"},
    {"EXTRZ.BAT", "REM Zmodem Receive", "DSZ portx %6,%5 ha both estimate 0 %2 rz -m -r %3"},
};

Text ComposePath(TextSpace& space, Text game_directory, Text file_name) {
  TextBuilder b = BeginText(space);
  AppendText(b, game_directory);
  AppendText(b, file_name);
  return EndText(b);
}

// Lines are joined by LineBreak; every script begins with "@ECHO OFF", so an empty text means
// the first line.
void AppendLine(TextBuilder& b, const char* line) {
  // The break goes before a line, not after it, so the content ends without one and SealContent
  // can add the last. An empty line adds nothing but its break.
  if (b.length > 0) AppendText(b, LineBreak);
  AppendText(b, TextOf(line));
}

Text ComposeDoorLoop(TextSpace& space, Text game_directory) {
  TextBuilder b = BeginText(space);
  for (const char* line : DoorLoop) {
    if (line != nullptr) {
      AppendLine(b, line);
      continue;
    }
    AppendLine(b, MinsLeftTest);
    AppendText(b, game_directory);
    AppendText(b, TextOf(MinsLeftDelete));
    AppendText(b, game_directory);
    AppendText(b, TextOf(MinsLeftName));
  }
  return EndText(b);
}

Text ComposeUpload(TextSpace& space, const UploadScript& upload) {
  TextBuilder b = BeginText(space);
  AppendLine(b, UploadHeader);
  AppendLine(b, upload.title);
  AppendLine(b, UploadParameters);
  AppendLine(b, upload.command);
  return EndText(b);
}

// The file's bytes are the content and the LineBreak laid down right behind it.
void SealContent(TextSpace& space, DoorScript& script, Text content) {
  TextBuilder b = BeginText(space);
  AppendText(b, LineBreak);
  EndText(b);
  script.content = content;
  script.file_bytes = Text{content.data, content.length + LineBreak.length};
}

}  // namespace

ScriptTable BuildScriptTable(TextSpace& space, Text game_directory) {
  ScriptTable table;
  table.entry[0].file_name = TextOf("RUNGAMES.BAT");
  for (int i = 1; i < ScriptCount; ++i) table.entry[i].file_name = TextOf(Uploads[i - 1].file_name);
  for (DoorScript& script : table.entry)
    script.full_path = ComposePath(space, game_directory, script.file_name);
  SealContent(space, table.entry[0], ComposeDoorLoop(space, game_directory));
  for (int i = 1; i < ScriptCount; ++i)
    SealContent(space, table.entry[i], ComposeUpload(space, Uploads[i - 1]));
  return table;
}
