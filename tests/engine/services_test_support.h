// Helpers shared by the service tests: captured log lines and a temporary folder.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/services/Log.h"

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

// A fresh folder under the system's temporary folder, removed with its contents at the end.
class TempDir {
  public:
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tilecove-test-XXXXXX").string();
        char* made = mkdtemp(pattern.data());
        path_ = made ? made : "";
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

}  // namespace svc_test
