/*
 * Builds a screen-view hit as one URL, sends it through the shared HTTP client and logs how it
 * went. The settings supply the endpoint and ids, the director supplies the window size, and the
 * caller supplies the screen name. The completion callback only writes log lines, so a failed hit
 * changes no state here and is not sent again by this code.
 */
#include "game/shell/GoogleAnalytics.h"

#include <cctype>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/net/HttpClient.h"

namespace {

// The answer is the collector's, not ours: keep the log line short and free of control bytes.
std::string printable(const std::string& body) {
    // Bytes past this limit are dropped and marked: a 600-byte body gives 512 characters and then
    // "...".
    constexpr size_t kMax = 512;
    std::string out;
    for (size_t i = 0; i < body.size() && i < kMax; ++i) {
        // std::isprint is undefined for negative values, and a plain char above 127 may be
        // negative, hence the unsigned cast.
        unsigned char c = static_cast<unsigned char>(body[i]);
        out += (std::isprint(c) || c == '\n' || c == '\t') ? static_cast<char>(c) : '?';
    }
    if (body.size() > kMax) out += "...";
    return out;
}

}  // namespace

GoogleAnalytics::GoogleAnalytics() : GoogleAnalytics(AnalyticsSettings::load()) {}

GoogleAnalytics::GoogleAnalytics(AnalyticsSettings settings) : settings_(std::move(settings)) {
    setTouchEnabled(true);
}

std::string GoogleAnalytics::hitUrl(const AnalyticsSettings& s, const std::string& screenName, eng::Size window) {
    // The casts drop any fraction, so a 1024 x 768 window reads "1024x768" without decimals.
    const std::string size =
        std::to_string(static_cast<int>(window.width)) + "x" + std::to_string(static_cast<int>(window.height));
    // The client id is the app name with the tracking id appended, so it stays the same for every
    // hit sent with the same settings.
    const std::string clientId = std::string(AnalyticsSettings::kAppName) + s.trackingId;
    return s.endpoint + "?v=1" + "&ul=en-us" + "&t=appview" + "&sr=" + size + "&an=" + AnalyticsSettings::kAppName +
           "&a=448166238" + "&tid=" + s.trackingId + "&aid=" + s.appId + "&cid=" + clientId + "&_u=.sB" +
           "&av=" + AnalyticsSettings::kAppVersion + "&_v=ma1b3" + "&cd=" + screenName + "&qt=2500" + "&z=185";
}

void GoogleAnalytics::call_google_analytics(const std::string& screenName) {
    // Without usable settings no request is created at all, and the caller gets no sign of it
    // beyond the log.
    if (!settings_.usable()) {
        eng::log::once(eng::LogLevel::Warn, "analytics: no usable collector address in " +
                                                std::string(AnalyticsSettings::kFile) + "; screen views are not sent");
        return;
    }
    auto request = eng::HttpRequest::create();
    request->setUrl(hitUrl(settings_, screenName, eng::Director::get().getWinSize()));
    request->setTag(kTag);
    request->setResponseCallback(this, [this](eng::HttpClient& sender, eng::HttpRequest& r, const eng::HttpResponse& response) {
        onHttpRequestCompleted(sender, r, response);
    });
    eng::HttpClient::get().send(request.get());
}

void GoogleAnalytics::onHttpRequestCompleted(eng::HttpClient&, eng::HttpRequest& request, const eng::HttpResponse& response) {
    const std::string& tag = request.getTag();
    if (!tag.empty()) eng::log::debug(tag + " completed");
    const long code = response.responseCode;
    eng::log::debug("response code: " + std::to_string(code));
    eng::log::debug("response code: HTTP Status Code: " + std::to_string(code) + ", tag = " + tag);
    // The status code and the succeeded flag are looked at separately; the body is logged whenever
    // succeeded is set, whatever the code.
    if (code == 200) eng::log::debug("Success. Thank You");
    if (!response.succeeded) {
        eng::log::debug("response failed");
        eng::log::debug("error buffer: " + response.errorBuffer);
        return;
    }
    eng::log::debug("Http Test, dump data: " + printable(response.data));
}
