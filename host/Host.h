// The host activity around the game, seen from the game: a class of static methods that the
// game calls by name (play a rewarded video, hide the banner strip, switch multitouch, ask for
// a store review), and one way back in, the earned-video callback.
//
// A host defines its methods by name and signature; a call to a method it lacks (or on another
// class) does nothing and reports nothing to the game. Hosts: the desktop host (the game
// window) and TestHost (records calls for tests). With no host installed every call does nothing.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace host {

// The signature of every host method the game calls: no arguments, no result.
inline constexpr const char* kVoidSignature = "()V";
// The class path of the host activity unless a host names another one.
inline constexpr const char* kDefaultActivityClass = "org/tilecove/game/AppActivity";

// Method names of the host activity that the game calls.
namespace methods {
inline constexpr const char* MultitouchDisable = "MultitouchDisable";
inline constexpr const char* MultitouchEnable = "MultitouchEnable";
inline constexpr const char* showReward = "showReward";
inline constexpr const char* CallReview = "CallReview";
inline constexpr const char* hideBanner = "hideBanner";
}  // namespace methods

class Host {
  public:
    using Method = std::function<void()>;

    explicit Host(std::string className = kDefaultActivityClass);
    virtual ~Host() = default;
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // The class path this host answers to.
    const std::string& className() const { return className_; }

    // Looks up the static method `method` with `signature` on the class `className`. When the
    // lookup succeeds the method runs and true is returned; otherwise nothing happens and false
    // is returned. Called on the engine's thread only.
    virtual bool callStatic(const std::string& className, const std::string& method,
                            const std::string& signature = kVoidSignature);

    // Tells the game that a rewarded video was earned (AfterWatchAdsReward2). Safe from any
    // thread: it only sets the game's atomic video flag.
    static void reportReward();

  protected:
    // Adds (or replaces) a method of this host. Define methods before the host is installed,
    // or on the engine's thread.
    void define(const std::string& method, Method body,
                const std::string& signature = kVoidSignature);
    // Removes a method: later calls of it find nothing.
    void undefine(const std::string& method, const std::string& signature = kVoidSignature);
    bool defines(const std::string& method, const std::string& signature = kVoidSignature) const;

  private:
    std::string className_;
    std::map<std::pair<std::string, std::string>, Method> methods_;
};

// The host the game talks to (shared: the installer may keep its own reference).
// Installing nullptr leaves the game without a host.
void install(std::shared_ptr<Host> h);
Host* installed();

}  // namespace host
