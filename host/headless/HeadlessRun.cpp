/*
 * Copies the command line into harness options, plays the script through a scenario runner and
 * hands the runner's result back to the caller.
 */
#include "host/headless/HeadlessRun.h"

#include <cstdio>
#include <optional>

#include "engine/testing/ScenarioRunner.h"
#include "host/KeepGoingLog.h"

namespace pwhost {

int runHeadless(const CommandLine& cl, eng::GameHooks hooks) {
    eng::HarnessOptions options;
    options.assetsDir = cl.assetsDir;
    options.dataDir = cl.dataDir;
    // Window, language and seed may be absent; the default already in the options then stays.
    if (cl.window) options.window = *cl.window;
    if (cl.language) options.language = *cl.language;
    if (cl.seed) options.seed = *cl.seed;
    options.hooks = std::move(hooks);
    // Declared before the runner, so it is destroyed after it and outlasts the whole run.
    std::optional<KeepGoingLog> keepGoing;
    if (cl.keepGoing) keepGoing.emplace(cl.verbose ? eng::LogLevel::Debug : eng::LogLevel::Warn);
    eng::ScenarioRunner runner(options);
    runner.setShotDir(cl.shotsDir);
    runner.setKeepGoing(cl.keepGoing);
    const int rc = runner.runFile(cl.script);
    if (keepGoing) keepGoing->report();
    if (rc == 0) std::printf("%s: ok\n", cl.script.c_str());
    return rc;
}

}  // namespace pwhost
