#pragma once
#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "game/shell/AnalyticsSettings.h"

namespace eng {
class HttpClient;
class HttpRequest;
struct HttpResponse;
}  // namespace eng

// Reports one screen view to the analytics collector. A screen adds it to its layer at
// drawing order 0 and asks it once to send; it draws nothing and reacts to no touch.
// The pending request holds the node alive until its completion has run.
class GoogleAnalytics : public eng::Layer {
public:
    // Reads the deployment settings from the asset pack.
    GoogleAnalytics();
    explicit GoogleAnalytics(AnalyticsSettings settings);

    void call_google_analytics(const std::string& screenName);
    void onHttpRequestCompleted(eng::HttpClient& sender, eng::HttpRequest& request, const eng::HttpResponse& response);

    // The hit's address: the endpoint and the fixed query fields, in their order, unencoded.
    static std::string hitUrl(const AnalyticsSettings& settings, const std::string& screenName, eng::Size window);

    static constexpr char kTag[] = "POST test1";

private:
    AnalyticsSettings settings_;
};
