// Unicode to the OEM code page with no best-fit letters.
#include "oem_text.h"

int ToOem(const wchar_t* units, int count, char* out, int capacity, bool* lacking) {
  // UTF-8 has every character, and takes neither the flag nor the question.
  bool utf8 = GetOEMCP() == CP_UTF8;
  BOOL used_default = FALSE;
  int bytes = WideCharToMultiByte(CP_OEMCP, utf8 ? 0 : WC_NO_BEST_FIT_CHARS, units, count, out,
                                  capacity, nullptr, utf8 ? nullptr : &used_default);
  *lacking = used_default != FALSE;
  return bytes;
}
