#pragma once
#include <string>

// Where screen views go: values chosen by whoever deploys the game, none of them a secret.
// Read from the asset "analytics.plist" (keys "endpoint", "tracking_id", "app_id").
struct AnalyticsSettings {
    std::string endpoint;    // the collector's address, path "/collect"
    std::string trackingId;  // "tid"
    std::string appId;       // "aid"

    static constexpr char kFile[] = "analytics.plist";
    static constexpr char kAppName[] = "Pemblewick";  // "an"
    static constexpr char kAppVersion[] = "1.0.0";    // "av"

    // Empty settings (logged) when the file is missing or unreadable.
    static AnalyticsSettings load();
    // An endpoint that is an http or https address.
    bool usable() const;
};
