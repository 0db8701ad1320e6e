// QUITNO for DOS: the command tail from the PSP, split here, since DOS hands it over whole.
#include "divide_error.h"
#include "exit.h"
#include "handles.h"
#include "parse_exit_value.h"
#include "split_command_tail.h"
#include "start.h"

namespace {

// Splits the PSP's tail into `arguments` and gives their number.
uint16_t SplitPspTail(ArgumentList& arguments) {
  // The tail's length byte leaves out the CR that closes it.
  size_t length = PspCommandTail[0] + 1u;
  if (length > 127) length = 127;
  SplitCommandTail(reinterpret_cast<const char*>(PspCommandTail + 1), length, arguments);
  return arguments.count;
}

}  // namespace

// No room for the data and a 4 KiB stack: said before any argument is looked at.
extern "C" void ShortOfMemory() {
  static const char NoMemory[] = "Abnormal program termination\r\n";
  ExitWithReport(3, NoMemory, sizeof NoMemory - 1);
}

int main() {
  // Our own work runs under the divide-error takeover; it makes no DOS call, so nothing but
  // the stub can end the program before the vector is put back.
  TakeOverDivideError();
  ArgumentList arguments;
  uint16_t count = SplitPspTail(arguments);
  uint8_t code = count == 1 ? ExitCodeOf(ParseExitValue(ArgumentAt(arguments, 0))) : 0;
  RestoreDivideError();
  // Two or more: the message, whose failure changes nothing.
  static const char Message[] = "Error in input\r\n";
  if (count >= 2) WriteHandle(1, Message, sizeof Message - 1);
  return code;
}
