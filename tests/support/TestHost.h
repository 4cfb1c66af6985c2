// The recording host for tests: it answers to every host method the game calls, records each
// call (with the engine time at which it came), lets a test remove a method (a host without
// "showReward", say) and report an earned video when the test chooses, also from another thread.
//
//   auto th = host::TestHost::installNew();
//   ... d.advance(12.0); th->reportRewardFromThread(); d.step();
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/Host.h"

namespace host {

class TestHost : public Host {
  public:
    struct Call {
        std::string method;
        double time = 0;    // the director's total time when the call came
        bool found = true;  // false: the method was missing and nothing happened
    };

    TestHost();
    // Makes a TestHost, installs it and returns it.
    static std::shared_ptr<TestHost> installNew();

    bool callStatic(const std::string& className, const std::string& method,
                    const std::string& signature = kVoidSignature) override;

    // Every call the game made, in order (missing methods included, found = false).
    const std::vector<Call>& calls() const { return calls_; }
    // Calls of one method that found it.
    int count(const std::string& method) const;
    void clearCalls() { calls_.clear(); }

    // Takes a method away (the game's later calls of it do nothing) or gives it back.
    void removeMethod(const std::string& method);
    void restoreMethod(const std::string& method);

    // Runs when "showReward" is called (e.g. report the reward at once); empty by default.
    std::function<void()> onShowReward;

    // Reports an earned video now, on this thread.
    void reportReward() { Host::reportReward(); }
    // Reports an earned video from a thread of its own (joined before returning).
    void reportRewardFromThread();

  private:
    void defineAll();
    std::vector<Call> calls_;
};

}  // namespace host
