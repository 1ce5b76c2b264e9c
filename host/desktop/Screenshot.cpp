/*
 * Writes a picture as a PNG under a timestamped name that is still free in the folder. The folder
 * and picture are checked before a name is chosen, and each failure leaves through one helper that
 * logs the reason and gives back the empty string.
 */
#include "host/desktop/Screenshot.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/render/ImageIO.h"
#include "engine/render/Texture.h"
#include "host/StartChecks.h"

namespace pwhost::screenshot {

namespace fs = std::filesystem;

std::string fileName(const std::tm& when, const std::function<bool(const std::string&)>& taken) {
    char stamp[32];
    // The buffer's contents are unspecified when strftime returns 0, so it is cut to an empty
    // string.
    if (std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &when) == 0) stamp[0] = '\0';
    const std::string base = std::string("screenshot-") + stamp;
    std::string name = base + ".png";
    // The unnumbered name counts as the first, hence the start at 2. The loop ends only once
    // `taken` answers false.
    for (int n = 2; taken(name); ++n) name = base + "-" + std::to_string(n) + ".png";
    return name;
}

std::string save(const eng::Image& picture, const std::string& folder, const std::string& whyNone, std::time_t now) {
    auto refuse = [](const std::string& why) {
        eng::log::warn("screenshot: not saved: " + why);
        return std::string();
    };
    if (folder.empty()) return refuse(whyNone.empty() ? "no data folder" : whyNone);
    if (picture.empty()) return refuse("there is no frame to save yet");
    // The folder was fine at start, but it may have gone or been locked since.
    if (const std::string problem = start_checks::dataDirProblem(folder); !problem.empty()) return refuse(problem);
    std::tm local{};
    // A zeroed time still yields a name, with the stamp 19000100-000000.
    if (!localtime_r(&now, &local)) local = std::tm{};
    const std::string name = fileName(local, [&folder](const std::string& n) {
        std::error_code ec;
        // With an error code the check does not throw; a failed one counts as a free name.
        return fs::exists(fs::path(folder) / n, ec);
    });
    const std::string path = (fs::path(folder) / name).string();
    if (!eng::savePng(picture, path)) return refuse("could not write " + path);
    eng::log::info("screenshot: saved " + path);
    return path;
}

}  // namespace pwhost::screenshot
