#include "platform/core/log.h"

#include <cstdio>
#include <mutex>

// The log is the process's: one sink for every engine, lines from engines on
// several threads written one at a time, never interleaved.
namespace engine::log {
namespace {
std::recursive_mutex g_lock;  // a sink may log in turn
Sink g_sink;
bool g_verbose = false;
}  // namespace

void Write(Level level, const std::string& message) {
  std::lock_guard<std::recursive_mutex> g(g_lock);
  if (g_sink) {
    g_sink(level, message);
    return;
  }
  if (level == Level::Info && !g_verbose) return;
  const char* prefix = level == Level::Error ? "error: " : level == Level::Warning ? "warning: " : "";
  std::fprintf(stderr, "%s%s\n", prefix, message.c_str());
}

Sink SetSink(Sink sink) {
  std::lock_guard<std::recursive_mutex> g(g_lock);
  Sink old = std::move(g_sink);
  g_sink = std::move(sink);
  return old;
}

void SetVerbose(bool verbose) {
  std::lock_guard<std::recursive_mutex> g(g_lock);
  g_verbose = verbose;
}

}  // namespace engine::log
