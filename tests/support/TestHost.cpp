/*
 * Gives the host methods empty handlers, except that showReward runs the test's hook, and logs
 * each call with the engine's total time before passing it to Host, whose result then marks the
 * entry found or missing.
 */
#include "tests/support/TestHost.h"

#include <thread>

#include "engine/run/Director.h"

namespace host {

TestHost::TestHost() {
    defineAll();
}

std::shared_ptr<TestHost> TestHost::installNew() {
    auto h = std::make_shared<TestHost>();
    install(h);
    return h;
}

void TestHost::defineAll() {
    for (const char* m : {methods::MultitouchDisable, methods::MultitouchEnable,
                          methods::CallReview, methods::hideBanner})
        define(m, [] {});
    // The hook is looked up when the call comes, so a test can set it after installNew.
    define(methods::showReward, [this] {
        if (onShowReward) onShowReward();
    });
}

bool TestHost::callStatic(const std::string& className, const std::string& method,
                          const std::string& signature) {
    calls_.push_back({method, eng::Director::instance().getTotalTime(), false});
    // The record is in place before the method runs (a method may look at the calls).
    size_t index = calls_.size() - 1;
    bool found = Host::callStatic(className, method, signature);
    // Reached by index, since a method that makes calls of its own grows calls_ and could
    // invalidate a reference.
    calls_[index].found = found;
    return found;
}

int TestHost::count(const std::string& method) const {
    int n = 0;
    for (const Call& c : calls_)
        if (c.found && c.method == method) ++n;
    return n;
}

void TestHost::removeMethod(const std::string& method) {
    undefine(method);
}

void TestHost::restoreMethod(const std::string& method) {
    // With the empty handler below, showReward would be found but onShowReward would never run.
    if (method == methods::showReward) {
        define(methods::showReward, [this] {
            if (onShowReward) onShowReward();
        });
    } else {
        define(method, [] {});
    }
}

void TestHost::reportRewardFromThread() {
    std::thread t([] { Host::reportReward(); });
    t.join();
}

}  // namespace host
