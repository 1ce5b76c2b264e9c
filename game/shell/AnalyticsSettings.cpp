/*
 * Reads the analytics values from a plist asset and judges by the endpoint alone whether they can
 * be used.
 */
#include "game/shell/AnalyticsSettings.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/Plist.h"

AnalyticsSettings AnalyticsSettings::load() {
    AnalyticsSettings s;
    eng::PlistValue root = eng::Plist::parseAsset(eng::Director::get().files(), kFile);
    // A missing key gives an empty string, so a file without "endpoint" still loads but is not
    // usable().
    auto text = [&](const char* key) -> std::string {
        const eng::PlistValue* v = root.find(key);
        return v ? v->asString() : std::string();
    };
    s.endpoint = text("endpoint");
    s.trackingId = text("tracking_id");
    s.appId = text("app_id");
    return s;
}

bool AnalyticsSettings::usable() const {
    return endpoint.rfind("http://", 0) == 0 || endpoint.rfind("https://", 0) == 0;
}
