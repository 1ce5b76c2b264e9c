/*
 * Routes calls to host methods through a map of callbacks keyed by class path, name and signature.
 * Each call is recorded first, then either runs its callback or yields an empty value.
 */
#include "engine/native/NativeBridge.h"

#include "engine/base/Log.h"
#include "engine/base/LogText.h"

namespace eng {

// The newline keeps the parts apart: without it, "ab" + "c" and "a" + "bc" would share one key.
static std::string keyOf(const std::string& c, const std::string& m, const std::string& s) {
    return c + "\n" + m + "\n" + s;
}

void NativeBridge::registerMethod(const std::string& classPath, const std::string& method,
                                  const std::string& signature, Method fn) {
    methods_[keyOf(classPath, method, signature)] = std::move(fn);
}

bool NativeBridge::has(const std::string& c, const std::string& m, const std::string& s) const {
    return methods_.count(keyOf(c, m, s)) > 0;
}

NativeValue NativeBridge::call(const std::string& c, const std::string& m, const std::string& s,
                               const std::vector<NativeValue>& args) {
    auto it = methods_.find(keyOf(c, m, s));
    // Recorded before the callback runs, so calls made from inside it are listed after this one.
    calls_.push_back({c, m, s, args, it != methods_.end()});
    if (it == methods_.end()) {
        // insert reports whether the key is new, which limits the log to one line per missing
        // method.
        if (reportedMissing_.insert(keyOf(c, m, s)).second)
            log::debug("host method not registered: " + c + "." + m + s);
        return {};
    }
    auto fn = it->second;  // the method may register or clear methods
    return fn(args);
}

std::string toString(const NativeValue& v) {
    struct {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const { return std::to_string(f); }
        std::string operator()(const std::string& s) const { return log::quoted(s); }
    } visitor;
    return std::visit(visitor, v);
}

}  // namespace eng
