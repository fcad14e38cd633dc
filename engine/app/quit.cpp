#include "engine/app/quit.h"

#include <cstdio>
#include <filesystem>

#include "engine/app/engine_main.h"
#include "engine/app/game_hooks.h"
#include "engine/app/input_event.h"
#include "platform/process/process.h"
#include "platform/runtime/log.h"

namespace {

// At most kPlayUrlMaxBytes of the file; false when it cannot be opened.
bool ReadPlayUrl(const char* path, std::string* text) {
  FILE* file = std::fopen(path, "rb");
  if (!file) return false;
  char buffer[kPlayUrlMaxBytes + 1] = {};
  const size_t read = std::fread(buffer, 1, kPlayUrlMaxBytes, file);
  std::fclose(file);
  text->assign(buffer, read);
  return true;
}

}  // namespace

std::string ExtractPlayUrlHost(const std::string& fileText) {
  const std::string text(fileText.c_str());  // read as text: a NUL byte ends it
  const std::string scheme = "http://";
  const size_t start = text.find(scheme);
  if (start == std::string::npos) return std::string();
  std::string host = text.substr(start + scheme.size());
  const size_t slash = host.find('/');
  if (slash != std::string::npos) host.erase(slash);
  // A file ending in a line end would otherwise carry it into the host.
  while (!host.empty() && (host.back() == ' ' || host.back() == '\t' || host.back() == '\r' || host.back() == '\n')) {
    host.pop_back();
  }
  return host;
}

void ReplaceFirst(std::wstring& text, const std::wstring& needle, const std::wstring& replacement) {
  const size_t at = text.find(needle);
  if (at != std::wstring::npos) text.replace(at, needle.size(), replacement);
}

void PostQuit() { PostQuitMessage(0); }

void ShutdownEngineAndNotifyGame() {
  ShutdownEngine();

  TInputEvent notice;
  notice.type = TInputEvent::Shutdown;
  CallHandleInputEvent(&notice);
}

void QuitApplication() {
  ShutdownEngineAndNotifyGame();

  std::string playUrl;
  if (ReadPlayUrl("play.url", &playUrl)) {
    const std::string host = ExtractPlayUrlHost(playUrl);
    // Only a plain host name is opened, and only as a web address: text from a file
    // must never reach the opener as something it would run.
    if (!host.empty()) OpenWebAddress("http://" + host);
  }

  // The companion program is the one that was found, started with no shell.
  const char* companion = "fscommand/plondex.exe";
  std::error_code error;
  if (std::filesystem::exists(companion, error)) {
    StartCompanionProgram(std::filesystem::absolute(companion, error).string());
  }

  PostQuit();
}
