/*
 * Turns a plain crash record into the text of one log entry and decides whether the fault ends the
 * process. The name and the fatal mark of a code come from one constant table, searched linearly,
 * and the text is built in the caller's buffer through TSignalSafeText, so neither step needs the
 * heap or a lock.
 */
#include "platform/crash/crash_record.h"

#include "platform/crash/signal_safe_text.h"

namespace {

struct TCodeName {
  uint32_t code;
  const char* name;
  bool fatal;
};

// Codes without a row, such as kCrashAbort or kCrashBreakpoint, are named "default" and are not
// fatal by their code.
constexpr TCodeName kCodeNames[] = {
    {0xC0000005, "EXCEPTION_ACCESS_VIOLATION", true},
    {0xC0000006, "EXCEPTION_IN_PAGE_ERROR", true},
    {0xC0000094, "EXCEPTION_INT_DIVIDE_BY_ZERO", true},
    {0xC00000FD, "EXCEPTION_STACK_OVERFLOW", true},
    {0xC000008E, "EXCEPTION_FLT_DIVIDE_BY_ZERO", true},
    {0xC000001D, "EXCEPTION_ILLEGAL_INSTRUCTION", true},
    {0xC0000025, "EXCEPTION_NONCONTINUABLE_EXCEPTION", true},
    {0xC000008C, "EXCEPTION_ARRAY_BOUNDS_EXCEEDED", false},
    {0x80000002, "EXCEPTION_DATATYPE_MISALIGNMENT", false},
    {0xC000008D, "EXCEPTION_FLT_DENORMAL_OPERAND", false},
    {0xC000008F, "EXCEPTION_FLT_INEXACT_RESULT", false},
    {0xC0000090, "EXCEPTION_FLT_INVALID_OPERATION", false},
    {0xC0000091, "EXCEPTION_FLT_OVERFLOW", false},
    {0xC0000092, "EXCEPTION_FLT_STACK_CHECK", false},
    {0xC0000093, "EXCEPTION_FLT_UNDERFLOW", false},
    {0xC0000095, "EXCEPTION_INT_OVERFLOW", false},
    {0xC0000026, "EXCEPTION_INVALID_DISPOSITION", false},
    {0xC0000096, "EXCEPTION_PRIV_INSTRUCTION", false},
    {0x80000004, "EXCEPTION_SINGLE_STEP", false},
};

const TCodeName* FindCode(uint32_t code) {
  for (const TCodeName& entry : kCodeNames)
    if (entry.code == code) return &entry;
  return nullptr;
}

}  // namespace

const char* CrashCodeName(uint32_t code) {
  const TCodeName* entry = FindCode(code);
  return entry ? entry->name : "default";
}

bool IsFatalCrashCode(uint32_t code) {
  const TCodeName* entry = FindCode(code);
  return entry && entry->fatal;
}

// An abort has no row in the table, yet it ends the process because its record leaves canContinue
// false; a trap sets canContinue and so does not.
bool IsFatalCrash(const TCrashRecord& record) { return IsFatalCrashCode(record.code) || !record.canContinue; }

size_t FormatCrashReport(const TCrashRecord& record, const TCrashReportAddresses& addresses,
                         const char* dumpBase, char* out, size_t capacity) {
  TSignalSafeText text(out, capacity);
  text.Add("\n Type: ").Add(CrashCodeName(record.code)).Add(" \n");
  text.Add("Adress: ").Hex(record.address).Add(" \n");

  auto addParams = [&text](const char* prefix, int count, const uintptr_t* params) {
    if (count > TCrashRecord::kMaxParams) count = TCrashRecord::kMaxParams;  // nothing read past the record
    for (int i = 0; i < count; ++i) {
      text.Add(prefix).Decimal(i).Add(": ").Hex(params[i]).Add(" (dec ");
      // The same bits are shown as a signed number: with 64-bit pointers, a parameter of all ones
      // reads "ffffffffffffffff (dec -1)".
      text.Decimal(static_cast<intptr_t>(params[i])).Add(") \n");
    }
  };
  addParams("Param", record.paramCount, record.params);

  if (record.hasNested) {
    text.Add("Adress2: ").Hex(record.nestedAddress).Add(" \n");
    addParams("2Param", record.nestedParamCount, record.nestedParams);
  }

  // The two branches print the same addresses under different labels. An abort takes the second
  // one although it ends the process.
  if (IsFatalCrashCode(record.code)) {
    text.Add("OstrelStart(): ").Hex(addresses.startRoutine).Add(" \n");
    text.Add("OstrelEvent(): ").Hex(addresses.inputEntry).Add(" \n");
  } else {
    text.Add("pfShutDown(): ").Hex(addresses.startRoutine).Add(" \n");
    text.Add("pfDraw(): ").Hex(addresses.inputEntry).Add(" \n");
  }
  // Comes last, so a buffer that is too small loses the dump's name first.
  text.Add(dumpBase);
  return text.length();
}
