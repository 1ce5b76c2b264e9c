#include "host/CommandLine.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/base/TextParse.h"

namespace pwhost {

namespace {

bool parseWindow(const std::string& v, eng::Size& out) {
    int w = 0, h = 0;
    if (!eng::parseDimensions(v, w, h) || w > 16384 || h > 16384) return false;
    out = eng::Size(float(w), float(h));
    return true;
}

bool parseSeconds(const std::string& v, double& out) {
    return eng::parseNumber(v, out) && std::isfinite(out) && out >= 0;
}

// Seeds travel through scenario files, whose numbers are doubles: keep them exact.
bool parseSeed(const std::string& v, uint64_t& out) {
    if (v.empty() || v.find_first_not_of("0123456789") != std::string::npos || v.size() > 15) return false;
    out = std::strtoull(v.c_str(), nullptr, 10);
    return true;
}

// Language codes land in scenario lines and file lookups: one word of letters, '_' or '-'.
bool parseLanguage(const std::string& v) {
    if (v.empty() || v.size() > 16) return false;
    for (char c : v)
        if (!std::isalpha(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
    return true;
}

}  // namespace

const char* CommandLine::usage() {
    return "usage: pemblewick [--window WxH] [--language CODE] [--seed N] [--assets DIR] [--data DIR]\n"
           "                  [--record FILE] [--shot-at SECONDS FILE] [--verbose]\n"
           "       pemblewick --headless --script FILE [--assets DIR] [--data DIR] [--shots DIR]\n"
           "                  [--window WxH] [--language CODE] [--verbose]\n";
}

std::optional<CommandLine> CommandLine::parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine c;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") c.headless = true;
        else if (a == "--verbose") c.verbose = true;
        else if (a == "--script") { if (!value(c.script)) return std::nullopt; }
        else if (a == "--assets") { if (!value(c.assetsDir)) return std::nullopt; }
        else if (a == "--data") { if (!value(c.dataDir)) return std::nullopt; }
        else if (a == "--shots") { if (!value(c.shotsDir)) return std::nullopt; }
        else if (a == "--record") { if (!value(c.recordFile)) return std::nullopt; }
        else if (a == "--window") {
            eng::Size s;
            if (!value(v)) return std::nullopt;
            if (!parseWindow(v, s)) {
                error = "bad --window " + v + " (want WxH, e.g. 1136x640)";
                return std::nullopt;
            }
            c.window = s;
        } else if (a == "--language") {
            if (!value(v)) return std::nullopt;
            if (!parseLanguage(v)) {
                error = "bad --language " + v + " (want a code such as en or pt_BR)";
                return std::nullopt;
            }
            c.language = v;
        } else if (a == "--seed") {
            uint64_t s = 0;
            if (!value(v)) return std::nullopt;
            if (!parseSeed(v, s)) {
                error = "bad --seed " + v + " (want a whole number of at most 15 digits)";
                return std::nullopt;
            }
            c.seed = s;
        } else if (a == "--shot-at") {
            double s = 0;
            if (!value(v)) return std::nullopt;
            if (!parseSeconds(v, s)) {
                error = "bad --shot-at " + v + " (want seconds, then a file)";
                return std::nullopt;
            }
            if (!value(c.shotFile)) return std::nullopt;
            c.shotAt = s;
        } else {
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    if (c.headless && c.script.empty()) {
        error = "--headless needs --script FILE";
        return std::nullopt;
    }
    if (!c.headless && !c.script.empty()) {
        error = "--script runs headless: add --headless";
        return std::nullopt;
    }
    if (c.headless && (!c.recordFile.empty() || c.shotAt)) {
        error = "--record and --shot-at belong to the window; a headless run writes shots with `shot` lines";
        return std::nullopt;
    }
    return c;
}

}  // namespace pwhost
