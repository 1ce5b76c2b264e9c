#include "host/headless/HeadlessRun.h"

#include <cstdio>

#include "engine/testing/ScenarioRunner.h"

namespace pwhost {

int runHeadless(const CommandLine& cl, eng::GameHooks hooks) {
    eng::HarnessOptions options;
    options.assetsDir = cl.assetsDir;
    options.dataDir = cl.dataDir;
    if (cl.window) options.window = *cl.window;
    if (cl.language) options.language = *cl.language;
    if (cl.seed) options.seed = *cl.seed;
    options.hooks = std::move(hooks);
    eng::ScenarioRunner runner(options);
    runner.setShotDir(cl.shotsDir);
    const int rc = runner.runFile(cl.script);
    if (rc == 0) std::printf("%s: ok\n", cl.script.c_str());
    return rc;
}

}  // namespace pwhost
