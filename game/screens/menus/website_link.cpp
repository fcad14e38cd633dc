#include "game/screens/menus/website_link.h"

#include <fstream>
#include <vector>

#include "platform/process/process.h"
#include "platform/runtime/log.h"

namespace {

constexpr char kScheme[] = "http://";

}  // namespace

std::string WebsiteAddress(const std::string& text) {
  const size_t start = text.find(kScheme);
  if (start == std::string::npos) return {};
  const size_t hostStart = start + sizeof(kScheme) - 1;
  const size_t slash = text.find('/', hostStart);
  std::string host = text.substr(hostStart, slash == std::string::npos ? std::string::npos : slash - hostStart);
  // A file usually ends its line after the address. Only a plain, safe "http://" host is
  // opened: the file's raw text went to the system's opener as it stood.
  while (!host.empty() && (host.back() == '\n' || host.back() == '\r' || host.back() == ' ')) host.pop_back();
  const std::string address = kScheme + host;
  return !host.empty() && IsSafeWebAddress(address) ? address : std::string();
}

std::string ReadWebsiteAddress(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return {};
  std::vector<char> bytes(kMaxWebsiteFileBytes + 1);
  file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  const size_t read = static_cast<size_t>(file.gcount());
  // An address longer than the link's buffer is warned about and not opened, never cut.
  if (read > kMaxWebsiteFileBytes) {
    LogWarning("%s is longer than %zu bytes; no link is opened", path.c_str(), kMaxWebsiteFileBytes);
    return {};
  }
  return WebsiteAddress(std::string(bytes.data(), read));
}

bool OpenWebsiteLink(const std::string& path) {
  const std::string address = ReadWebsiteAddress(path);
  return !address.empty() && OpenWebAddress(address);
}
