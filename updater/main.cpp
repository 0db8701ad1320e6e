// updater: writes the door scripts of the game suite into the directory that DROMIKA names.
#include "console_output.h"
#include "door_scripts.h"
#include "environment.h"
#include "game_directory.h"
#include "platform/console.h"
#include "platform/process.h"
#include "script_writer.h"

namespace {

void ReportMissingDirectory() {
  SoundBell();
  ClearScreen();
  WriteLine(TextOf("** FATAL ERROR **"));
  WriteLine(TextOf("Unable to create: RUNGAMES.BAT and required Upload Batch Files."));
  WriteLine(TextOf("DROMIKA directory information not found in environmnet."));
  Pause(5);
}

void AnnounceWork() {
  ClearScreen();
  WriteLine(TextOf("Creating RUNGAMES.BAT and required Upload Batch Files."));
  Pause(2);
}

}  // namespace

int main() {
  // Take over the console for the run; every way out puts it back.
  ConsoleStart();
  TextSpace space = ProcessTextSpace();

  // Where the suite lives.
  Text value = EnvironmentValue(space, "DROMIKA");
  if (value.length == 0) {
    ReportMissingDirectory();
    EndProcess(0);
  }

  // Compose all eight scripts before any file is looked at, then write them.
  AnnounceWork();
  Text game_directory = DeriveGameDirectory(value);
  ScriptTable table = BuildScriptTable(space, game_directory);
  WriteScripts(space, table);
  EndProcess(0);
}
