// The web pages the game opens in the browser: the privacy policy (the privacy popup's link)
// and the game's page in the app store (the settings popup's rate button). Both are settings:
// a default here, which the environment (TILECOVE_PRIVACY_URL, TILECOVE_STORE_URL) or the
// desktop main may replace. Only http and https addresses are taken; anything else is logged
// and the default stays. The pages open through ObjClass::MoreGameLink (eng::Platform::openUrl:
// the browser gets the address as one argument, no shell).
#pragma once

#include <string>

struct WebPages {
    static constexpr const char* kDefaultPrivacyPolicyUrl =
        "https://www.tilecove.org/privacy-policy";
    static constexpr const char* kDefaultStorePageUrl =
        "https://play.google.com/store/apps/details?id=org.tilecove.game";
    static constexpr const char* kPrivacyEnv = "TILECOVE_PRIVACY_URL";
    static constexpr const char* kStoreEnv = "TILECOVE_STORE_URL";

    // The addresses in force (the environment is read on first use).
    static const std::string& PrivacyPolicyUrl();
    static const std::string& StorePageUrl();
    // Replace an address; false (logged, nothing changed) for anything but http or https.
    static bool SetPrivacyPolicyUrl(const std::string& url);
    static bool SetStorePageUrl(const std::string& url);
    // Back to the defaults and the environment (tests).
    static void Reset();
};
