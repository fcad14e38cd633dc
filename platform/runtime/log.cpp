/*
 * Formats each message into a fixed buffer and hands it to the sink, or to standard error without
 * one.
 */
#include "platform/runtime/log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace {
std::mutex g_logMutex;
LogSink g_sink;

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}
}  // namespace

void LogMessage(LogLevel level, const char* format, ...) {
  char buffer[2048];
  va_list args;
  va_start(args, format);
  // Longer messages are cut to 2047 characters and the closing zero.
  vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  // Held while the sink runs, so a sink must not log or replace itself: the mutex is not
  // recursive.
  std::lock_guard<std::mutex> lock(g_logMutex);
  if (g_sink) {
    g_sink(level, buffer);
  } else {
    std::fprintf(stderr, "kestrivon2 %s: %s\n", LevelName(level), buffer);
  }
}

void SetLogSink(LogSink sink) {
  std::lock_guard<std::mutex> lock(g_logMutex);
  g_sink = std::move(sink);
}
