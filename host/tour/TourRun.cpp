/*
 * Plays a folder of scenarios and gathers their shots into a contact sheet and a web page. runTour
 * asks tourScenarios for the files, plays each with a runner of its own, then reads the scenario's
 * text again through shotsOf to learn which pictures to collect. Tiles and page text grow side by
 * side in that loop and are written once it ends. A failed scenario does not stop the tour, but it
 * does decide the returned status.
 */
#include "host/tour/TourRun.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/render/ImageIO.h"
#include "engine/testing/ScenarioRunner.h"
#include "host/KeepGoingLog.h"
#include "host/tour/ContactSheet.h"

namespace pwhost {

namespace fs = std::filesystem;

std::vector<std::string> tourScenarios(const std::string& scenarioDir) {
    std::vector<std::string> out;
    // Scenarios that do not exist are dropped silently, so the fixed names below are optional.
    auto add = [&](const fs::path& p) {
        std::error_code ec;
        if (fs::is_regular_file(p, ec)) out.push_back(p.string());
    };
    add(fs::path(scenarioDir) / "title_screen.scn");
    add(fs::path(scenarioDir) / "level_screen.scn");
    std::vector<fs::path> levels;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(scenarioDir, ec)) {
        const std::string name = e.path().filename().string();
        // "_level.scn" is 10 characters long, and the name must be longer, so a file called just
        // that is not a level. level_screen.scn does not end this way and is not added twice.
        if (name.size() > 10 && name.compare(name.size() - 10, 10, "_level.scn") == 0) levels.push_back(e.path());
    }
    // A directory is listed in no particular order, so the levels are sorted to play in the same
    // order on every machine.
    std::sort(levels.begin(), levels.end());
    for (const auto& p : levels) add(p);
    // A level whose whole scenario is not written yet shows its first half.
    for (const auto& e : fs::directory_iterator(scenarioDir, ec)) {
        const std::string name = e.path().filename().string();
        const std::string suffix = "_first_half.scn";
        if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        // For c_first_half.scn this looks for c_level.scn.
        const std::string whole = name.substr(0, name.size() - suffix.size()) + "_level.scn";
        if (!fs::exists(fs::path(scenarioDir) / whole)) add(e.path());
    }
    add(fs::path(scenarioDir) / "sticker_book.scn");
    add(fs::path(scenarioDir) / "panel_and_reward.scn");
    return out;
}

std::vector<std::string> shotsOf(const std::string& scenarioText) {
    std::vector<std::string> out;
    std::istringstream in(scenarioText);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string command, file;
        // Both words must be present, and since a word read this way is never empty, front() has a
        // character to look at. A '#' there means a comment follows instead of a name; anything
        // after the name is ignored.
        if (words >> command >> file && command == "shot" && file.front() != '#') out.push_back(file);
    }
    return out;
}

namespace {

// Makes a name fit for page text and for attributes in double quotes. Working one character at a
// time keeps the '&' of an inserted entity from being escaped again.
std::string htmlText(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '&') out += "&amp;";
        else if (c == '"') out += "&quot;";
        else out += c;
    }
    return out;
}

}  // namespace

int runTour(const CommandLine& cl, const std::string& scenarioDir, const std::function<eng::GameHooks()>& hooks) {
    const std::vector<std::string> scenarios = tourScenarios(scenarioDir);
    if (scenarios.empty()) {
        std::fprintf(stderr, "pemblewick: no scenarios to tour in %s\n", scenarioDir.c_str());
        return 1;
    }
    std::error_code ec;
    // An error here is not checked at once; a folder that cannot be written to shows up when
    // index.html is saved.
    fs::create_directories(cl.tourDir, ec);
    std::vector<ContactSheet::Tile> tiles;
    std::string html =
        "<!doctype html>\n<meta charset=\"utf-8\">\n<title>Pemblewick tour</title>\n"
        "<style>body{font-family:sans-serif;background:#222;color:#eee}figure{display:inline-block;margin:6px}"
        "img{width:320px;border:1px solid #555}figcaption{font-size:12px}</style>\n"
        "<h1>Pemblewick tour</h1>\n<p><a href=\"contact_sheet.png\">All shots on one sheet</a></p>\n";
    int status = 0;
    // One log spans all scenarios, so a line repeated in a later scenario still counts as a
    // repeat. It exists only when asked for.
    std::optional<KeepGoingLog> keepGoing;
    if (cl.keepGoing) keepGoing.emplace(cl.verbose ? eng::LogLevel::Debug : eng::LogLevel::Warn);
    for (const std::string& file : scenarios) {
        const std::string name = fs::path(file).stem().string();
        const fs::path shotDir = fs::path(cl.tourDir) / name;
        fs::create_directories(shotDir, ec);
        eng::HarnessOptions options;
        options.assetsDir = cl.assetsDir;
        // Called once per scenario, so each runner is given the result of its own call.
        options.hooks = hooks();
        eng::ScenarioRunner runner(options);
        runner.setShotDir(shotDir.string());
        runner.setKeepGoing(cl.keepGoing);
        // The shots taken before a failure are still collected below.
        if (runner.runFile(file) != 0) {
            std::fprintf(stderr, "tour: %s failed; its shots so far are shown\n", file.c_str());
            status = 1;
        }
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        html += "<h2>" + htmlText(name) + "</h2>\n";
        for (const std::string& shot : shotsOf(text.str())) {
            // Shot names carry their scene already; the scenario heads its part of the page.
            ContactSheet::Tile tile{shot, {}};
            // A scenario that stopped early names shots it never took; they are left off both the
            // sheet and the page.
            if (!eng::loadPng((shotDir / shot).string(), tile.shot)) continue;
            tiles.push_back(std::move(tile));
            // The tile has been moved from by now, so the text is built from shot. The image path
            // is relative to index.html, which lets the tour folder be moved as a whole.
            html += "<figure><img src=\"" + htmlText(name + "/" + shot) + "\"><figcaption>" + htmlText(shot) +
                    "</figcaption></figure>\n";
        }
    }
    ContactSheet sheet(6, 256, 192, cl.assetsDir + "/fonts/cartoonist_kooky.ttf");
    const std::string sheetPath = (fs::path(cl.tourDir) / "contact_sheet.png").string();
    // A sheet that cannot be saved makes the tour fail, but the page is still written.
    if (!eng::savePng(sheet.compose(tiles), sheetPath)) {
        std::fprintf(stderr, "tour: could not write %s\n", sheetPath.c_str());
        status = 1;
    }
    const std::string index = (fs::path(cl.tourDir) / "index.html").string();
    std::ofstream out(index, std::ios::binary | std::ios::trunc);
    out << html;
    // Flushing brings out late write errors, and it also fails when the file could not be opened
    // at all.
    if (!out.flush()) {
        std::fprintf(stderr, "tour: could not write %s\n", index.c_str());
        return 1;
    }
    if (keepGoing) keepGoing->report();
    std::printf("tour: %zu shots of %zu scenarios; open %s\n", tiles.size(), scenarios.size(), index.c_str());
    return status;
}

}  // namespace pwhost
