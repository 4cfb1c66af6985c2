// What the game asks of the desktop around it: open a web page in the browser, show a message
// box. Both are recorded for tests.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace eng {

class Platform {
  public:
    using MessageBoxHandler = std::function<void(const std::string&, const std::string&)>;

    // Opens an http or https address in the browser (xdg-open, the address as its one
    // argument, no shell) when spawning is on, and records it in openedUrls(). Any other address
    // is logged, recorded in refusedUrls() and not opened.
    static void openUrl(const std::string& url);
    // Records the box and shows it through the installed handler, else logs it.
    static void messageBox(const std::string& title, const std::string& text);
    static void setMessageBoxHandler(MessageBoxHandler handler);
    // Off by default; the desktop game switches it on. Tests leave it off.
    static void setSpawnEnabled(bool on);
    static bool spawnEnabled();

    static const std::vector<std::string>& openedUrls();
    static const std::vector<std::string>& refusedUrls();
    static const std::vector<std::pair<std::string, std::string>>& messageBoxes();
    // Forgets the recorded addresses and boxes. The handler and the spawn switch stay.
    static void reset();

    // True for the addresses openUrl opens.
    static bool isWebAddress(const std::string& url);
};

}  // namespace eng
