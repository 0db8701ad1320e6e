// The BIOS text screen behind console.h's screen operations.
#pragma once

// Takes the cursor from the BIOS as the starting point of the screen's own cursor.
void ScreenStart();
