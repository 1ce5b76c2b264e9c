/*
 * Answers the game's native host calls in a browser by taking the desktop's set and swapping in
 * two picture handlers of its own. Both handlers go through offer(), which reads the named file
 * from the writable directory and passes its bytes to the page's script as a download. The
 * handlers capture this object, so it has to stay alive for as long as the bridge may call them.
 */
#include "host/web/WebHostBridge.h"

#include <emscripten.h>

#include <functional>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/native/NativeBridge.h"
#include "host/HostArgs.h"
#include "game/shell/HostClasses.h"

// A link to the picture's bytes, clicked at once: the browser saves it (or asks where). The
// page keeps a list of what it offered (`pwDownloads`) for whoever checks the page.
EM_JS(void, pw_offer_download, (const char* name, const uint8_t* bytes, int size), {
    const file = UTF8ToString(name);
    const blob = new Blob([HEAPU8.slice(bytes, bytes + size)], {type: file.endsWith(".png") ? "image/png" : "application/octet-stream"});
    const url = URL.createObjectURL(blob);
    const a = document.createElement("a");
    a.href = url;
    a.download = file;
    a.style.display = "none";
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
    (globalThis.pwDownloads = globalThis.pwDownloads || []).push({name: file, size: size});
});

namespace pwhost {

// The name is checked before any path is built from it, so only a file directly in the writable
// directory can be offered. An empty file is treated like a missing one.
bool WebHostBridge::offer(const std::string& name, const std::string& saveAs) const {
    if (!bareName(name)) {
        eng::log::error("host: refusing to offer \"" + name + "\": not a bare file name");
        return false;
    }
    const eng::FileUtils& files = eng::Director::get().files();
    const std::string path = files.writableFullPath(name);
    std::vector<uint8_t> bytes;
    if (path.empty() || !files.readFile(path, bytes) || bytes.empty()) {
        eng::log::error("host: the picture \"" + name + "\" is not in the writable directory");
        return false;
    }
    // The script copies the bytes into its blob during this call, so the local vector may go away
    // on return.
    pw_offer_download(saveAs.c_str(), bytes.data(), static_cast<int>(bytes.size()));
    return true;
}

void WebHostBridge::install(eng::NativeBridge& bridge) {
    // The desktop's methods go in first; the two registrations below then take the place of its
    // picture methods. In the other order the desktop's would win.
    desktop_.install(bridge);
    using Args = const std::vector<eng::NativeValue>&;
    // Wraps a handler that returns nothing into one that gives the bridge an empty value.
    auto add = [&bridge](const char* method, std::function<void(Args)> fn) {
        bridge.registerMethod(host::kBridge, method, host::kTakesString, [fn = std::move(fn)](Args args) {
            fn(args);
            return eng::NativeValue{};
        });
    };
    add("SaveImageAndroidJNI", [this](Args args) {
        const std::string name = firstText(args);
        // The prefix affects only the saved name: "cake.png" is read as such and saved as
        // "pemblewick-cake.png", or by the gallery method below as "pemblewick-photo-cake.png".
        const bool offered = offer(name, "pemblewick-" + name);
        eng::log::info("host: SaveImageAndroidJNI(\"" + name + "\"): share sheet; " +
                       (offered ? "offered as a download" : "nothing offered"));
    });
    add("SaveImageToGallery", [this](Args args) {
        const std::string name = firstText(args);
        const bool offered = offer(name, "pemblewick-photo-" + name);
        eng::log::info("host: SaveImageToGallery(\"" + name + "\"): gallery; " +
                       (offered ? "offered as a download" : "nothing offered"));
    });
}

}  // namespace pwhost
