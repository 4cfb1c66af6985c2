/*
 * Passes web addresses to the desktop browser and message boxes to a handler, and keeps a record
 * of both in one shared state. An address is checked first, then recorded, and only then spawned
 * or just logged, depending on the spawn switch. The records grow until reset() empties them.
 */
#include "engine/services/Platform.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstring>
#include <thread>

#include "engine/services/Log.h"

extern char** environ;

namespace eng {

namespace {

struct PlatformState {
    bool spawn = false;
    Platform::MessageBoxHandler handler;
    std::vector<std::string> opened;
    std::vector<std::string> refused;
    std::vector<std::pair<std::string, std::string>> boxes;
};

PlatformState& state() {
    static PlatformState s;
    return s;
}

bool startsWithNoCase(const std::string& s, const char* prefix) {
    size_t n = std::strlen(prefix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    }
    return true;
}

void spawnBrowser(const std::string& url) {
    std::string prog = "xdg-open";
    std::string arg = url;
    // argv takes pointers to writable characters, hence the local copies of both strings.
    char* argv[] = {prog.data(), arg.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number instead of setting errno, so rc goes to strerror.
    int rc = posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        logf(LogLevel::Warning, "platform: can't start xdg-open: %s", std::strerror(rc));
        return;
    }
    // Reap it when it ends so that no zombie stays behind.
    std::thread([pid] {
        int status = 0;
        // A signal can interrupt the wait before the child has ended; only then is it repeated.
        // The pid is captured by value because the detached thread outlives this call.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

}  // namespace

bool Platform::isWebAddress(const std::string& url) {
    for (const char* scheme : {"http://", "https://"}) {
        if (startsWithNoCase(url, scheme) && url.size() > std::strlen(scheme)) return true;
    }
    return false;
}

void Platform::openUrl(const std::string& url) {
    PlatformState& s = state();
    if (!isWebAddress(url)) {
        logf(LogLevel::Warning, "platform: refused to open \"%s\": not an http or https address",
             url.c_str());
        s.refused.push_back(url);
        return;
    }
    // Recorded before the spawn, so an address is listed here even when xdg-open can't be started.
    s.opened.push_back(url);
    if (s.spawn) {
        spawnBrowser(url);
    } else {
        logf(LogLevel::Info, "platform: would open %s", url.c_str());
    }
}

void Platform::messageBox(const std::string& title, const std::string& text) {
    PlatformState& s = state();
    s.boxes.emplace_back(title, text);
    if (s.handler) {
        s.handler(title, text);
    } else {
        logf(LogLevel::Info, "message box \"%s\": %s", title.c_str(), text.c_str());
    }
}

void Platform::setMessageBoxHandler(MessageBoxHandler handler) {
    state().handler = std::move(handler);
}

void Platform::setSpawnEnabled(bool on) {
    state().spawn = on;
}

bool Platform::spawnEnabled() {
    return state().spawn;
}

const std::vector<std::string>& Platform::openedUrls() {
    // This refers to the live list: later calls to openUrl add to it and reset() empties it, so a
    // caller that needs a snapshot must copy it.
    return state().opened;
}

const std::vector<std::string>& Platform::refusedUrls() {
    return state().refused;
}

const std::vector<std::pair<std::string, std::string>>& Platform::messageBoxes() {
    return state().boxes;
}

void Platform::reset() {
    PlatformState& s = state();
    s.opened.clear();
    s.refused.clear();
    s.boxes.clear();
}

}  // namespace eng
