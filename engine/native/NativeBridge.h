#pragma once
#include <functional>
#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace eng {

// A value crossing to or from the host: nothing, a boolean, an integer, a real or a string.
using NativeValue = std::variant<std::monostate, bool, int, float, std::string>;

// The host's static methods, registered by class path, method name and signature
// ("(Ljava/lang/String;)V"-style strings are fine: they are only compared). Calling a method
// that is not registered does nothing, logged once at debug level.
class NativeBridge {
public:
    using Method = std::function<NativeValue(const std::vector<NativeValue>&)>;

    void registerMethod(const std::string& classPath, const std::string& method, const std::string& signature,
                        Method fn);
    void clear() { methods_.clear(); }
    bool has(const std::string& classPath, const std::string& method, const std::string& signature) const;
    // Returns monostate when the method is missing.
    NativeValue call(const std::string& classPath, const std::string& method, const std::string& signature,
                     const std::vector<NativeValue>& args = {});

    struct Call {
        std::string classPath, method, signature;
        std::vector<NativeValue> args;
        bool handled = false;
    };
    // Every outbound call, handled or not, in order (the headless host checks them).
    const std::vector<Call>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }

private:
    std::map<std::string, Method> methods_;
    std::set<std::string> reportedMissing_;
    std::vector<Call> calls_;
};

// For log lines: a text comes out quoted, escaped and cut short (log::quoted).
std::string toString(const NativeValue& v);

}  // namespace eng
