/*
 * Compares crash reports, character for character, with the text expected for hand-made crash
 * records, and checks which records count as fatal. The formatter writes into a caller's buffer;
 * the text builder tested at the end does the same and cuts what does not fit.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/crash/crash_record.h"
#include "platform/crash/signal_safe_text.h"

namespace {

// Fixed addresses and a fixed dump path make the whole report predictable. The string is built
// from the returned length, so a wrong length fails the comparison too.
std::string Format(const TCrashRecord& record) {
  TCrashReportAddresses addresses;
  addresses.startRoutine = 0x401000;
  addresses.inputEntry = 0x402abc;
  char buffer[2048];
  size_t length = FormatCrashReport(record, addresses, "/home/p/Desktop/dump_", buffer, sizeof buffer);
  return std::string(buffer, length);
}

}  // namespace

TEST(CrashReport, FormatsEachKindOfRecord) {
  // Parameters are printed in hex and then in decimal, so 0x10 reads "10 (dec 16)".
  TCrashRecord accessViolation;
  accessViolation.code = kCrashAccessViolation;
  accessViolation.address = 0x1234abcd;
  accessViolation.paramCount = 2;
  accessViolation.params[0] = 1;
  accessViolation.params[1] = 0x10;

  TCrashRecord breakpoint;
  breakpoint.code = kCrashBreakpoint;
  breakpoint.address = 0xff;
  breakpoint.canContinue = true;

  TCrashRecord nested;
  nested.code = kCrashFltOverflow;
  nested.address = 0x20;
  nested.canContinue = true;
  nested.hasNested = true;
  nested.nestedAddress = 0x30;
  nested.nestedParamCount = 1;
  // The decimal form is signed: the same 64 bits print as fffffffffffffffe and as -2.
  nested.nestedParams[0] = static_cast<uintptr_t>(-2);

  struct Case {
    const TCrashRecord* record;
    std::string expected;
  } cases[] = {
      {&accessViolation,
       "\n Type: EXCEPTION_ACCESS_VIOLATION \nAdress: 1234abcd \nParam0: 1 (dec 1) \nParam1: 10 (dec 16) \n"
       "OstrelStart(): 401000 \nOstrelEvent(): 402abc \n/home/p/Desktop/dump_"},
      {&breakpoint,
       "\n Type: default \nAdress: ff \npfShutDown(): 401000 \npfDraw(): 402abc \n/home/p/Desktop/dump_"},
      {&nested,
       "\n Type: EXCEPTION_FLT_OVERFLOW \nAdress: 20 \nAdress2: 30 \n2Param0: fffffffffffffffe (dec -2) \n"
       "pfShutDown(): 401000 \npfDraw(): 402abc \n/home/p/Desktop/dump_"},
  };
  for (const Case& c : cases) EXPECT_EQ(Format(*c.record), c.expected);
}

// A record is fatal either because it cannot continue or because of its code. The pair of labels
// in the report follows the code alone, so an abort that cannot continue still gets the pfShutDown
// line.
TEST(CrashReport, FaultsThatCannotContinueAreFatalButReportedByTheirCode) {
  TCrashRecord record;
  record.code = kCrashAbort;  // "default": not one of the seven fatal codes
  record.canContinue = false;
  EXPECT_TRUE(IsFatalCrash(record));
  EXPECT_NE(Format(record).find(" Type: default \n"), std::string::npos);
  EXPECT_NE(Format(record).find("pfShutDown(): "), std::string::npos);
  EXPECT_EQ(Format(record).find("OstrelStart(): "), std::string::npos);

  record.code = kCrashIntDivideByZero;
  record.canContinue = true;
  EXPECT_TRUE(IsFatalCrash(record));
  EXPECT_STREQ(CrashCodeName(0x12345678), "default");
}

TEST(SignalSafeText, TruncatesAtCapacityAndPrintsExtremes) {
  char small[8];
  // Eight bytes hold seven characters and the terminating zero.
  TSignalSafeText text(small, sizeof small);
  text.Add("abcdefghij");
  EXPECT_STREQ(small, "abcdefg");

  char buffer[64];
  TSignalSafeText numbers(buffer, sizeof buffer);
  // The smallest value has no positive counterpart in its own type, so negating it before printing
  // would overflow. The expected digits assume 64-bit pointers.
  numbers.Decimal(INTPTR_MIN).Add(" ").Hex(0).Add(" ").Decimal(0);
  EXPECT_STREQ(buffer, "-9223372036854775808 0 0");
}
