/*
 * Keeps the two page addresses in one function-local static that is filled on first use and then
 * handed out by reference. Getters and setters both go through loaded(), so the environment has
 * been read before an address is returned or replaced. Reset() just marks the values stale, and
 * the next access overwrites both strings.
 */
#include "game/frame/WebPages.h"

#include <cstdlib>

#include "engine/services/Log.h"
#include "engine/services/Platform.h"

namespace {

struct Pages {
    std::string privacy;
    std::string store;
    bool loaded = false;
};

Pages& pages() {
    static Pages p;
    return p;
}

// The environment's value when it is a web address, else the default.
std::string FromEnv(const char* var, const char* fallback) {
    const char* v = std::getenv(var);
    // A variable set to an empty string counts as unset, without a warning.
    if (!v || !*v) return fallback;
    if (!eng::Platform::isWebAddress(v)) {
        eng::logf(eng::LogLevel::Warning, "%s is not an http or https address; using %s", var,
                  fallback);
        return fallback;
    }
    return v;
}

Pages& loaded() {
    Pages& p = pages();
    if (!p.loaded) {
        p.privacy = FromEnv(WebPages::kPrivacyEnv, WebPages::kDefaultPrivacyPolicyUrl);
        p.store = FromEnv(WebPages::kStoreEnv, WebPages::kDefaultStorePageUrl);
        p.loaded = true;
    }
    return p;
}

bool Set(std::string& slot, const std::string& url, const char* what) {
    if (!eng::Platform::isWebAddress(url)) {
        eng::logf(eng::LogLevel::Warning, "%s address \"%s\" is not http or https; kept \"%s\"",
                  what, url.c_str(), slot.c_str());
        return false;
    }
    slot = url;
    return true;
}

}  // namespace

const std::string& WebPages::PrivacyPolicyUrl() {
    return loaded().privacy;
}
const std::string& WebPages::StorePageUrl() {
    return loaded().store;
}

bool WebPages::SetPrivacyPolicyUrl(const std::string& url) {
    // Loading first matters: otherwise the next getter would run the first load and overwrite the
    // address set here.
    return Set(loaded().privacy, url, "privacy page");
}

bool WebPages::SetStorePageUrl(const std::string& url) {
    return Set(loaded().store, url, "store page");
}

void WebPages::Reset() {
    pages().loaded = false;
}
