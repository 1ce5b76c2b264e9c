/*
 * Builds small property lists in memory, parses them into ParticleDefinition and checks what
 * becomes of numbers outside the range of the field they fill. Three outcomes are told apart: a
 * particle count that is too large is clamped with a log line, a count that gives no particle
 * refuses the definition with a reason, and another field past the float range falls back to its
 * default. The tests share one helper that supplies the surrounding document.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "engine/io/Plist.h"
#include "engine/scene/ParticleDefinition.h"
#include "tests/support/LogCapture.h"

using namespace eng;

// Definition numbers no float or int can hold: clamped or left at their default, never
// converted (which would be undefined and, on this machine, gives infinities and INT_MIN).
namespace {

std::optional<ParticleDefinition> read(const std::string& fields, std::string& why) {
    // The lifespan of 1 is supplied here so that a case needs to name just the fields it is about.
    const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
                            "<key>particleLifespan</key><real>1</real>" +
                            fields + "</dict></plist>";
    return ParticleDefinition::fromDictionary(Plist::parseString(xml), "big.plist", why);
}

}  // namespace

TEST(ParticleNumbers, HugeParticleCountsAreClampedAndSaidAsWritten) {
    const std::pair<const char*, const char*> cases[] = {
        {"<real>1e20</real>", "maxParticles 1e+20 clamped to 10000"},
        {"<real>1e300</real>", "maxParticles 1e+300 clamped to 10000"},
        {"<string>4e9</string>", "maxParticles 4e+09 clamped to 10000"},
        {"<integer>9223372036854775807</integer>", "maxParticles 9.22337e+18 clamped to 10000"},
    };
    for (auto [value, line] : cases) {
        SCOPED_TRACE(value);
        log::resetOnce();
        testsupport::LogCapture logs;
        std::string why;
        auto d = read(std::string("<key>maxParticles</key>") + value, why);
        ASSERT_TRUE(d) << why;
        EXPECT_EQ(d->maxParticles, 10000);
        EXPECT_TRUE(logs.has(line));
        // The message must quote the number as it was read, not the lowest 64-bit integer that an
        // out-of-range conversion can leave behind.
        EXPECT_FALSE(logs.has("-9223372036854775808"));
    }
}

TEST(ParticleNumbers, NonPositiveOrNonNumericCountsAreRefused) {
    // 0.5 is above zero but is refused like the rest, with the same reason.
    for (const char* value : {"<real>-1e300</real>", "<real>0.5</real>", "<string>nan</string>", "<string>inf</string>"}) {
        SCOPED_TRACE(value);
        std::string why;
        EXPECT_FALSE(read(std::string("<key>maxParticles</key>") + value, why));
        EXPECT_EQ(why, "maxParticles is not a positive number");
    }
}

TEST(ParticleNumbers, FieldsPastTheFloatRangeKeepTheirDefaults) {
    std::string why;
    // The largest float is about 3.4028e38, so 1e39 is just past it and 3.4e38 just inside.
    auto d = read("<key>maxParticles</key><integer>5</integer>"
                  "<key>speed</key><real>1e300</real>"
                  "<key>gravityx</key><real>-1e39</real>"
                  "<key>duration</key><real>1e39</real>"
                  "<key>angle</key><real>3.4e38</real>"
                  "<key>startParticleSize</key><integer>-9223372036854775807</integer>",
                  why);
    ASSERT_TRUE(d) << why;
    EXPECT_EQ(d->speed, 0.f);
    EXPECT_EQ(d->gravity.x, 0.f);
    EXPECT_EQ(d->duration, -1.f);
    // Large but still a float: kept as written.
    EXPECT_FLOAT_EQ(d->angle, 3.4e38f);
    EXPECT_FLOAT_EQ(d->startSize, -9.223372e18f);
    // With 5 particles and a lifespan of 1 the rate is 5 per second; the refused fields must not
    // spoil it.
    EXPECT_TRUE(std::isfinite(d->emissionRate()));
}
