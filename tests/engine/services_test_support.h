// Helpers shared by the service tests: captured log lines and a temporary folder.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/services/Log.h"
#include "engine/testing/TempDir.h"

namespace svc_test {

// Captures every log line while it lives.
class LogCapture {
  public:
    LogCapture() {
        eng::setLogSink([this](eng::LogLevel level, const std::string& text) {
            lines.emplace_back(level, text);
        });
    }
    ~LogCapture() { eng::setLogSink({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Lines of this level (or of any level) whose text contains `part`.
    int count(eng::LogLevel level, const std::string& part = "") const {
        int n = 0;
        for (const auto& [l, text] : lines) {
            if (l == level && text.find(part) != std::string::npos) ++n;
        }
        return n;
    }
    int countAny(const std::string& part) const {
        int n = 0;
        for (const auto& line : lines) {
            if (line.second.find(part) != std::string::npos) ++n;
        }
        return n;
    }

    std::vector<std::pair<eng::LogLevel, std::string>> lines;
};

using TempDir = eng::testing::TempDir;

}  // namespace svc_test
