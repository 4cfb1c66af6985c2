/*
 * Keeps a host's methods in a map keyed by name and signature together, and the installed host in
 * one shared slot. Calls read the map and define or undefine change it without a lock, so both
 * belong on one thread.
 */
#include "host/Host.h"

#include "host/ObjClass.h"

namespace host {

namespace {
std::shared_ptr<Host>& slot() {
    static std::shared_ptr<Host> current;
    return current;
}
}  // namespace

Host::Host(std::string className) : className_(std::move(className)) {}

bool Host::callStatic(const std::string& className, const std::string& method,
                      const std::string& signature) {
    if (className != className_) return false;
    auto it = methods_.find({method, signature});
    if (it == methods_.end()) return false;
    // A method defined with an empty body still counts as found: nothing runs, but the caller gets
    // true.
    if (it->second) it->second();
    return true;
}

void Host::reportReward() {
    AfterWatchAdsReward2();
}

void Host::define(const std::string& method, Method body, const std::string& signature) {
    methods_[{method, signature}] = std::move(body);
}

void Host::undefine(const std::string& method, const std::string& signature) {
    methods_.erase({method, signature});
}

bool Host::defines(const std::string& method, const std::string& signature) const {
    return methods_.count({method, signature}) != 0;
}

void install(std::shared_ptr<Host> h) {
    slot() = std::move(h);
}

Host* installed() {
    return slot().get();
}

}  // namespace host
