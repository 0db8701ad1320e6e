// Turns a script path into the absolute, upper-case 8.3 path that the file system is given.
#pragma once
#include "text.h"

constexpr size_t QualifiedPathMax = 129;

struct DriveChoice {
  char drive;
  Text rest;  // the path after its drive
};

// The drive named by "X:" at the path's start, made a capital, or the current drive.
DriveChoice ChooseDrive(Text path, char current_drive);

// Forms "D:\NAME\NAME.EXT" into `out` (NUL-terminated) from the drive, that drive's current
// directory ("" or "BBS\NODE1") and the rest of the path. Gives 0, "Bad file name", or "Out of
// string space" when `capacity` is too small for the work.
int FormQualifiedPath(char drive, Text current_dir, Text rest, char* out, size_t capacity,
                      size_t* length);

// The whole rule with the platform's drives; a refusal ends the run at the caller's statement.
// The result lies in scratch space: release it with ReleaseSpace.
Text QualifyPath(TextSpace& space, Text full_path);
