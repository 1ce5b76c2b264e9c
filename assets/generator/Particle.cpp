/*
 * Turns a manifest entry into the XML property list of a particle emitter. A static table holds a
 * complete set of emitter numbers per style; the entry's style value picks the row, and the entry
 * may name its own texture instead of the row's. makeParticle writes the configuration name, the
 * row's numbers and the texture name, then wraps them with plistDocument. The tables are built on
 * first use and not changed afterwards, so pointers and references into them stay valid.
 */
#include "assets/generator/Particle.h"
#include "assets/generator/Files.h"

#include <map>
#include <sstream>

namespace pw::assets {

namespace {

// GL blend factors as the format stores them.
constexpr int kOne = 1;
constexpr int kSrcAlpha = 770;
constexpr int kOneMinusSrcAlpha = 771;

// One row of the style table. The two pointers refer to string literals, so they outlive
// everything that reads them. The values are keyed by the exact property-list key, and the map's
// sorting makes the output order the same on each run.
struct Style {
    const char* name;
    const char* texture;
    std::map<std::string, double> values;
};

struct Rgba4 {
    double r, g, b, a;
};

// Fills in the complete key set, so a style states just what varies and the keys it doesn't
// mention are zero or fixed. Size variance is derived as 30 percent of the size: a start size of
// 28 gets 8.4. Neighbouring arguments are mostly plain numbers, so two swapped ones still compile;
// check the order when adding a style.
std::map<std::string, double> common(int maxParticles, double duration, double angle, double angleVar, double speed,
                                     double speedVar, double gx, double gy, double life, double lifeVar, double size0,
                                     double size1, Rgba4 start, Rgba4 finish, double colourVar, double posVarX,
                                     double posVarY, int blendDst) {
    return {
        {"maxParticles", maxParticles}, {"duration", duration}, {"emitterType", 0},
        {"angle", angle}, {"angleVariance", angleVar}, {"speed", speed}, {"speedVariance", speedVar},
        {"gravityx", gx}, {"gravityy", gy},
        {"radialAcceleration", 0}, {"radialAccelVariance", 0},
        {"tangentialAcceleration", 0}, {"tangentialAccelVariance", 0},
        {"particleLifespan", life}, {"particleLifespanVariance", lifeVar},
        {"startParticleSize", size0}, {"startParticleSizeVariance", size0 * 0.3},
        {"finishParticleSize", size1}, {"finishParticleSizeVariance", size1 * 0.3},
        {"rotationStart", 0}, {"rotationStartVariance", 0}, {"rotationEnd", 0}, {"rotationEndVariance", 0},
        {"startColorRed", start.r}, {"startColorGreen", start.g}, {"startColorBlue", start.b}, {"startColorAlpha", start.a},
        {"startColorVarianceRed", colourVar}, {"startColorVarianceGreen", colourVar},
        {"startColorVarianceBlue", colourVar}, {"startColorVarianceAlpha", 0},
        {"finishColorRed", finish.r}, {"finishColorGreen", finish.g}, {"finishColorBlue", finish.b},
        {"finishColorAlpha", finish.a},
        {"finishColorVarianceRed", 0}, {"finishColorVarianceGreen", 0}, {"finishColorVarianceBlue", 0},
        {"finishColorVarianceAlpha", 0},
        {"sourcePositionx", 0}, {"sourcePositiony", 0},
        {"sourcePositionVariancex", posVarX}, {"sourcePositionVariancey", posVarY},
        {"maxRadius", 0}, {"maxRadiusVariance", 0}, {"minRadius", 0},
        {"rotatePerSecond", 0}, {"rotatePerSecondVariance", 0},
        {"blendFuncSource", kSrcAlpha}, {"blendFuncDestination", blendDst},
    };
}

// The order of the rows is also the order in which particleStyles lists the names.
const std::vector<Style>& styles() {
    static const std::vector<Style> all = [] {
        std::vector<Style> s;
        // A destination factor of one adds the particles to what is behind them, so overlaps get
        // brighter. Emission stops after 0.3 seconds, but the last particles may live 0.8 + 0.3
        // more, so the effect can be visible for about 1.4 seconds.
        s.push_back({"tool", "fx_star.png",
                     common(60, 0.3, 90, 360, 220, 80, 0, -300, 0.8, 0.3, 28, 6, {1, 0.9, 0.3, 1}, {1, 0.5, 0.1, 0}, 0.1,
                            20, 20, kOne)});
        // The sine of 270 degrees is -1, so the starting speed and the negative gravity y act the
        // same way. The wide x variance of 400 spreads the source into a line rather than a point.
        s.push_back({"phase", "fx_star.png",
                     common(200, 0.6, 270, 60, 350, 120, 0, -400, 1.6, 0.4, 40, 10, {1, 0.8, 0.4, 1}, {0.6, 0.4, 1, 0}, 0.5,
                            400, 10, kOneMinusSrcAlpha)});
        s.push_back({"glitter", "fx_spark.png",
                     common(40, 0.25, 90, 360, 120, 40, 0, 0, 0.6, 0.2, 18, 2, {1, 1, 0.8, 1}, {1, 0.85, 0.3, 0}, 0.1, 10, 10,
                            kOne)});
        s.push_back({"cut", "fx_spark.png",
                     common(30, 0.2, 90, 180, 160, 60, 0, -250, 0.5, 0.2, 14, 4, {1, 0.6, 0.2, 1}, {1, 0.4, 0.1, 0}, 0.1, 10, 10,
                            kOneMinusSrcAlpha)});
        s.push_back({"sky", "fx_glow.png",
                     common(30, -1, 0, 10, 12, 6, 0, 0, 8, 2, 60, 80, {1, 1, 1, 0.3}, {1, 1, 1, 0}, 0, 512, 200,
                            kOneMinusSrcAlpha)});
        // The one style that turns its particles. common sets the rotation keys to zero, so they
        // are overwritten here before the row is stored; on average a leaf turns once, from 0 to
        // 360 degrees, during its life.
        auto leaves = common(40, -1, 270, 20, 60, 20, 20, -20, 10, 2, 24, 24, {0.4, 0.75, 0.25, 1}, {0.75, 0.8, 0.2, 0.6},
                             0.1, 600, 20, kOneMinusSrcAlpha);
        leaves["rotationStartVariance"] = 180;
        leaves["rotationEnd"] = 360;
        leaves["rotationEndVariance"] = 180;
        s.push_back({"leaves", "fx_leaf.png", leaves});
        s.push_back({"shower", "fx_spark.png",
                     common(150, -1, 270, 8, 300, 40, 0, -500, 0.8, 0.1, 10, 6, {0.6, 0.85, 1, 0.9}, {0.6, 0.85, 1, 0.2}, 0,
                            20, 0, kOneMinusSrcAlpha)});
        // Gravity y is positive here, so the particles speed up along their 90 degree direction
        // while growing from 20 to 30 and fading to alpha 0.
        s.push_back({"bubbles", "fx_bubble.png",
                     common(50, -1, 90, 60, 40, 20, 0, 30, 1.5, 0.5, 20, 30, {1, 1, 1, 0.9}, {1, 1, 1, 0}, 0, 30, 20,
                            kOneMinusSrcAlpha)});
        s.push_back({"trail", "fx_glow.png",
                     common(60, -1, 90, 180, 30, 20, 0, 0, 0.6, 0.2, 20, 40, {0.7, 0.6, 0.45, 0.6}, {0.7, 0.6, 0.45, 0}, 0, 10,
                            10, kOneMinusSrcAlpha)});
        s.push_back({"pepper", "fx_spark.png",
                     common(80, -1, 270, 15, 150, 40, 0, -300, 0.7, 0.2, 6, 4, {0.15, 0.3, 0.1, 1}, {0.1, 0.1, 0.1, 0.8}, 0,
                            15, 0, kOneMinusSrcAlpha)});
        return s;
    }();
    return all;
}

// Compares the text, not the pointer, because one side is a std::string. Returns null for an
// unknown name, which callers must test before use.
const Style* findStyle(const std::string& name) {
    for (const Style& s : styles())
        if (name == s.name) return &s;
    return nullptr;
}


}  // namespace

const std::vector<std::string>& particleStyles() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const Style& s : styles()) n.push_back(s.name);
        return n;
    }();
    return names;
}

// The entry's own texture wins before the style is looked up, so it is returned even when the
// style is unknown.
std::string particleTexture(const Entry& entry) {
    if (entry.has("texture")) return entry.get("texture");
    const Style* s = findStyle(entry.get("style"));
    return s ? s->texture : "";
}

// On failure plist is left untouched, and on success why is.
bool makeParticle(const Entry& entry, std::string& plist, std::string& why) {
    const Style* style = findStyle(entry.get("style"));
    if (!style) {
        why = "unknown particle style '" + entry.get("style") + "'";
        return false;
    }
    std::ostringstream x;
    x << "\t<key>configName</key>\n\t<string>" << escapeXml(entry.name) << "</string>\n";
    for (const auto& [key, value] : style->values) {
        // A value is whole when dropping its fraction changes nothing: 60 stays 60, but 0.3
        // becomes 0. Being whole isn't enough for an integer element, though: an angle of 90 is
        // still written as a real, since the key decides as well.
        bool whole = value == static_cast<double>(static_cast<long long>(value));
        if (whole && (key == "maxParticles" || key == "emitterType" || key.rfind("blendFunc", 0) == 0)) {
            x << "\t<key>" << key << "</key>\n\t<integer>" << static_cast<long long>(value) << "</integer>\n";
        } else {
            // Six significant digits hide binary rounding, so 28 * 0.3 is written as 8.4. The
            // separate stream keeps this setting away from the document text.
            std::ostringstream v;
            v.precision(6);
            v << value;
            x << "\t<key>" << key << "</key>\n\t<real>" << v.str() << "</real>\n";
        }
    }
    // Names from the manifest may hold characters such as an ampersand and must be escaped; the
    // keys above come from the table and need no escaping.
    x << "\t<key>textureFileName</key>\n\t<string>" << escapeXml(particleTexture(entry)) << "</string>\n";
    plist = plistDocument(x.str());
    return true;
}

}  // namespace pw::assets
