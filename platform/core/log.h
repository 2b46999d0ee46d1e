#pragma once
// Engine diagnostics. Errors go to stderr unless a sink is installed (tests).
#include <functional>
#include <string>

namespace engine::log {

enum class Level { Info, Warning, Error };
using Sink = std::function<void(Level, const std::string&)>;

void Write(Level level, const std::string& message);
inline void Info(const std::string& m) { Write(Level::Info, m); }
inline void Warning(const std::string& m) { Write(Level::Warning, m); }
inline void Error(const std::string& m) { Write(Level::Error, m); }

// Installs a sink; returns the previous one. An empty sink restores stderr.
Sink SetSink(Sink sink);
// Info lines are dropped unless verbose.
void SetVerbose(bool verbose);

}  // namespace engine::log
