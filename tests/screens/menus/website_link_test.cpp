// The link behind the menu's logo: only the host of an "http://" address is opened, and
// the file is read only up to its size limit.

#include "game/screens/menus/website_link.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_support.h"

namespace {

TEST(WebsiteLink, OnlyThePlainHostOfAnHttpAddressIsOpened) {
  struct TCase {
    const char* label;
    std::string text;
    std::string address;
  };
  // A slash or a line end after the host only cuts the address there, but a character such as ";"
  // rejects it whole. A hyphen may stand inside the host, as in "my-site", but not at its start.
  const TCase cases[] = {
      {"host only", "http://kestrivon.example", "http://kestrivon.example"},
      {"path cut", "http://kestrivon.example/games/velloran?x=1", "http://kestrivon.example"},
      {"text around, line end", "Visit http://my-site.example.org\r\n", "http://my-site.example.org"},
      {"no scheme", "kestrivon.example/games", ""},
      {"empty", "", ""},
      {"empty host", "http:///games", ""},
      {"not http", "https://kestrivon.example", ""},
      {"file scheme", "file:///etc/passwd", ""},
      {"shell characters", "http://a.example;rm -rf ~", ""},
      {"option-like host", "http://-x.example", ""},
  };
  for (const TCase& test : cases) EXPECT_EQ(WebsiteAddress(test.text), test.address) << test.label;
}

TEST(WebsiteLink, TheFileIsReadUpToItsLimit) {
  testing_support::TempDir dir;
  // The literal part is 25 characters long (7 for the scheme, 17 for the host, 1 for the slash),
  // so the padding brings the text exactly to the limit. A different host needs a different number
  // here.
  const std::string fits = "http://kestrivon.example/" + std::string(kMaxWebsiteFileBytes - 25, 'a');
  ASSERT_EQ(fits.size(), kMaxWebsiteFileBytes);
  EXPECT_EQ(ReadWebsiteAddress(dir.Write("fits.url", fits).string()), "http://kestrivon.example");

  testing_support::LogCapture log;
  // One byte over the limit: the host stands whole at the front, yet the file gives no address
  // instead of being cut short.
  const std::string overLong = fits + "a";
  EXPECT_EQ(ReadWebsiteAddress(dir.Write("long.url", overLong).string()), "");
  EXPECT_TRUE(log.Contains("longer than 1023 bytes"));
  EXPECT_EQ(ReadWebsiteAddress((dir.path() / "missing.url").string()), "");
  EXPECT_FALSE(OpenWebsiteLink((dir.path() / "missing.url").string()));
}

}  // namespace
