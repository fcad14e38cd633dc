/*
 * Pins the edge cases of small engine helpers: number parsing, bounded formatting, path splitting,
 * seeded random numbers, the millisecond clock, casts by class tag and money text. Rows of input
 * and expected output drive several tests, and a failure names its row. Locale, random seed and
 * clock are shared by the whole process, so the tests set them before checking and put the locale
 * and clock back afterwards.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "engine/strings/money_text.h"
#include "engine/util/class_tag.h"
#include "engine/util/string_util.h"
#include "engine/util/time_ms.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/random.h"

TEST(StringToNumber, TruncatesParsesInTheCLocaleAndNeverFails) {
  struct Case {
    const char* text;
    int asInt;
    float asFloat;
  } cases[] = {{"3.9", 3, 3.9f},
               {"-3.9", -3, -3.9f},
               {"abc", 0, 0.0f},
               {"", 0, 0.0f},
               {" 12px", 12, 12},
               {"1e3", 1000, 1000},
               {"1e20", 2147483647, 1e20f},
               {"-1e20", -2147483647 - 1, -1e20f},
               {"nan", 0, 0}};
  // A comma-decimal locale must not change how data files are read.
  const char* old = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The exponent counts before the fraction is cut, so 1e3 is 1000 and not 1. Beyond the int
    // range the result stops at the limit, as 1e20 gives 2147483647.
    EXPECT_EQ(StringToInt(c.text), c.asInt);
    if (std::string(c.text) != "nan") {
      EXPECT_FLOAT_EQ(StringToFloat(c.text), c.asFloat);
    }
  }
  // A null return means the locale is not installed and nothing was changed, so there is nothing
  // to undo.
  if (old) std::setlocale(LC_NUMERIC, "C");
}

TEST(FormatString, KeepsA1023CharacterResultWholeAndCutsLongerOnes) {
  std::string exact(1023, 'x');
  EXPECT_EQ(FormatString("%s", exact.c_str()), exact);
  std::string longer(1500, 'y');
  // The full text would be 1501 characters; the first 1023 are kept, so the exclamation mark is
  // lost too.
  EXPECT_EQ(FormatString("%s!", longer.c_str()), std::string(1023, 'y'));
  EXPECT_EQ(FormatString("%i/%.1f", 7, 2.5), "7/2.5");
}

TEST(TextHelpers, SubstringCharAndSplitPath) {
  EXPECT_EQ(FindSubstring("hello world", "world"), 6);
  EXPECT_EQ(FindSubstring("hello", "xyz"), -1);
  EXPECT_EQ(CharToString('q'), "q");

  struct Case {
    const char* path;
    const char* name;
    const char* folder;
    const char* extension;
  } cases[] = {{"assets/fonts/main.bft", "main", "assets/fonts/", "bft"},
               {"a/b", "b", "a/", ""},
               {"main.bft", "", "", "bft"},
               {"a\\b.c", "", "", "c"}};
  // Without a forward slash both name and folder stay empty, even for main.bft, while the
  // extension is still found. A backslash does not count as a separator.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    TPathParts parts = SplitPath(c.path);
    EXPECT_EQ(parts.name, c.name);
    EXPECT_EQ(parts.folder, c.folder);
    EXPECT_EQ(parts.extension, c.extension);
  }
}

TEST(RandomFloat, StepsThroughTheRangeAndHandlesDegenerateOnes) {
  EXPECT_EQ(RandomFloat(5, 5), 5);
  EXPECT_EQ(RandomFloat(5, 1), 1);
  SeedRand(1);
  // First draws are 41 and 18467: 41 and 8467 steps of (hi - lo) / 10000.
  EXPECT_FLOAT_EQ(RandomFloat(0, 10000), 41);
  EXPECT_FLOAT_EQ(RandomFloat(0, 1), 0.8467f);
  SeedRand(1);
  // Reseeding brings back 41 as the first draw: 41 steps of 100 / 10000 make 0.41, cut to 0.
  EXPECT_EQ(RandomInt(0, 100), 0);
  for (int i = 0; i < 1000; ++i) {
    float v = RandomFloat(-2, 3);
    ASSERT_GE(v, -2);
    // At most 9999 steps are taken, so the top value is -2 + 9999 * 0.0005 = 2.9995.
    ASSERT_LT(v, 3);
  }
}

TEST(GetTimeMs, ReadsTheMonotonicClock) {
  SetClockOverride([] { return 0xFFFFFFF0u; });
  EXPECT_EQ(GetTimeMs(), 0xFFFFFFF0u);
  SetClockOverride({});
}

namespace {

class TBase {
 public:
  virtual ~TBase() = default;
  KV_CLASS_TAG_ROOT(TBase)
};
class TMiddle : public TBase {
 public:
  KV_CLASS_TAG(TMiddle, TBase)
};
class TUntagged : public TMiddle {};  // answers as its base
class TOther : public TBase {
 public:
  KV_CLASS_TAG(TOther, TBase)
};

}  // namespace

TEST(ClassTag, CastsFollowTheTagChain) {
  TUntagged untagged;
  TOther other;
  TBase* a = &untagged;
  TBase* b = &other;
  EXPECT_EQ(CastByTag<TMiddle>(a), &untagged);
  EXPECT_EQ(CastByTag<TBase>(a), a);
  // TOther and TMiddle share only the root, so the chain up from TOther never meets TMiddle and
  // the cast gives null.
  EXPECT_EQ(CastByTag<TMiddle>(b), nullptr);
  EXPECT_EQ(CastByTag<TOther>(b), &other);
  EXPECT_NE(TMiddle::ClassTag(), TOther::ClassTag());
  TBase* none = nullptr;
  EXPECT_EQ(CastByTag<TMiddle>(none), nullptr);
}

// Integer directives take the amount as printf would; any other mark stays as written,
// and a second directive takes the same amount (no argument is ever missing).
TEST(MoneyText, IntegerDirectivesTakeTheAmountAndEveryOtherMarkStays) {
  struct Case {
    const char* templateText;
    int64_t amount;
    const char* text;
  } cases[] = {
      {"$#d", 12, "$12"},
      {"#d coins, #d left", 5, "5 coins, 5 left"},
      {"-#d", -40, "--40"},
      {"", 3, ""},
      {"#5d", 250, "  250"},
      {"#05d", 250, "00250"},
      {"#+d", 250, "+250"},
      {"#-5d|", 250, "250  |"},
      {"#.4i", 250, "0250"},
      {"#i", 250, "250"},
      {"#x #X #o #u", 250, "fa FA 372 250"},
      {"#u", -1, "4294967295"},
      {"%d written", 250, "250 written"},
      {"100##", 1, "100%"},
      {"##d", 1, "%d"},
      {"%s #s #n #f #p #c #ld #*d #100d #5.100d #", 7, "%s #s #n #f #p #c #ld #*d #100d #5.100d #"},
  };
  // Marks are read left to right: in ##d the pair becomes one percent sign and the d is plain
  // text. The 64-bit amount is printed as a 32-bit value, so -1 under #u gives 4294967295.
  for (const Case& c : cases) EXPECT_EQ(FormatMoneyText(c.templateText, c.amount), c.text) << c.templateText;
}
