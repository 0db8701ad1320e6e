// How the host's failures read as DOS error numbers.
#pragma once

// The error number of a failing host call with `err` as errno.
int DosErrorOf(int err);
// A failure of the drive itself rather than a refusal of the name.
bool IsDriveFailure(int error);
