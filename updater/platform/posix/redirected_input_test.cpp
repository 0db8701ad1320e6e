// Standard input and output redirected to pipes: bytes as they are, and no keyboard.
#include <gtest/gtest.h>

#include "console_child_test.h"
#include "platform/console.h"

namespace {

// Redirected streams: bytes as they are, and no keyboard to end a pause.
TEST(ConsoleOnPipes, RedirectedStreams) {
  Child c = OnPipes([](int out) {
    ConsoleStart();
    Report(out, std::to_string(StdinIsConsole()) + std::to_string(StdoutIsConsole()));
    StdoutWrite("a\r\nb\n\x82\x00z", 8);
    long start = Milliseconds();
    Pause(1);
    Report(out, std::to_string(Milliseconds() - start >= 990));
    std::string bytes;
    for (int byte; (byte = ReadStdinByte()) >= 0;) bytes += std::to_string(byte) + " ";
    Report(out, bytes + std::to_string(ReadStdinByte()));
    Report(out, std::to_string(ReadKey()));
    ConsoleFinish();
  });
  EXPECT_EQ(NextReport(c), "00");
  Type(c, "n\r\n");
  EXPECT_EQ(NextReport(c), "1") << "input that is there does not end the pause";
  close(c.terminal);
  c.terminal = open("/dev/null", O_RDONLY);
  EXPECT_EQ(NextReport(c), "110 13 10 -1");
  EXPECT_EQ(NextReport(c), std::to_string(KeyInputEnded)) << "a keyboard at its end is gone";
  EXPECT_EQ(Finish(c), 0);
  EXPECT_EQ(c.shown, std::string("a\r\nb\n\x82\x00z", 8));
}

}  // namespace
