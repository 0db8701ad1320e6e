// EATMEM: leaves the next program at most the number of paragraphs (16 bytes) given as its
// argument, less that program's environment. `EATMEM paragraphs` stays resident with all of
// its memory block but that; `EATMEM paragraphs PROGRAM` (the path with its extension) keeps
// it only while it runs PROGRAM with an empty command tail, then ends with PROGRAM's exit code
// (254 when DOS would not run it), so that one batch can try many sizes. Exit code 1 when its
// own image would not fit (with PROGRAM: when it would keep less than its 64 KiB segment).
#include "far_memory.h"
#include "resident.h"
#include "start.h"
#include "tool_io.h"

int main() {
  char text[128];
  size_t length = ToolArguments(text, sizeof text);
  unsigned leave = 0;
  size_t i = 0;
  for (; i < length && text[i] >= '0' && text[i] <= '9'; ++i) leave = leave * 10 + (text[i] - '0');
  while (i < length && text[i] == ' ') ++i;
  // PSP:02h is the segment just past the block; the next block's header takes one paragraph.
  unsigned block = PeekWord(DataSegment(), 2) - DataSegment();
  if (block < leave + 1 + ImageParagraphs()) return 1;
  uint16_t keep = static_cast<uint16_t>(block - leave - 1);
  if (i == length) StayResident(0, keep);
  // Our stack is at the top of the segment, so the segment must stay ours.
  if (keep < 0x1000 || !ResizeOwnBlock(keep)) return 1;
  int code = RunProgram(text + i);
  return code < 0 ? 254 : code;
}
