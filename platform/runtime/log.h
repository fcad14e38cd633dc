#pragma once
// Engine log. Formats always come from code, never from data files.

#include <functional>
#include <string>

enum class LogLevel { Info, Warning, Error };

void LogMessage(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));

#define LogInfo(...) LogMessage(LogLevel::Info, __VA_ARGS__)
#define LogWarning(...) LogMessage(LogLevel::Warning, __VA_ARGS__)
#define LogError(...) LogMessage(LogLevel::Error, __VA_ARGS__)

// Replaces the default sink (standard error); tests capture messages with it.
// Pass an empty function to restore the default.
using LogSink = std::function<void(LogLevel, const std::string&)>;
void SetLogSink(LogSink sink);
