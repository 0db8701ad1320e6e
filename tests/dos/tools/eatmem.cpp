// EATMEM: stays resident with all of its memory block but the number of paragraphs (16 bytes)
// given as its argument, so that the next program gets at most that much, less its
// environment. Usage: EATMEM paragraphs. Exit code 1 when its own image would not fit.
#include "far_memory.h"
#include "resident.h"
#include "start.h"
#include "tool_io.h"

int main() {
  char text[16];
  size_t length = ToolArguments(text, sizeof text);
  unsigned leave = 0;
  for (size_t i = 0; i < length && text[i] >= '0' && text[i] <= '9'; ++i)
    leave = leave * 10 + (text[i] - '0');
  // PSP:02h is the segment just past the block; the next block's header takes one paragraph.
  unsigned block = PeekWord(DataSegment(), 2) - DataSegment();
  if (block < leave + 1 + ImageParagraphs()) return 1;
  StayResident(0, static_cast<uint16_t>(block - leave - 1));
}
