/*
 * Sends each message either to the installed sink or to stderr, never to both.
 */
#include "platform/core/log.h"

#include <cstdio>

namespace engine::log {
namespace {
Sink g_sink;
bool g_verbose = false;
}  // namespace

void Write(Level level, const std::string& message) {
  if (g_sink) {
    g_sink(level, message);
    return;
  }
  // Reached only without a sink, so a sink receives Info lines even when verbose is off.
  if (level == Level::Info && !g_verbose) return;
  const char* prefix = level == Level::Error ? "error: " : level == Level::Warning ? "warning: " : "";
  std::fprintf(stderr, "%s%s\n", prefix, message.c_str());
}

Sink SetSink(Sink sink) {
  Sink old = std::move(g_sink);
  g_sink = std::move(sink);
  return old;
}

void SetVerbose(bool verbose) { g_verbose = verbose; }

}  // namespace engine::log
