#include <gtest/gtest.h>

#include <string>

#include "game/shell/GameHooks.h"
#include "host/desktop/DesktopHostBridge.h"
#include "host/desktop/FrameStepper.h"
#include "host/desktop/GameSession.h"
#include "tests/support/TempDir.h"

namespace {

// The game and the desktop bridge together, as the window runs them: the back key at the
// title screen is what asks the desktop to close.
TEST(DesktopBackKey, TheTitleScreensBackKeyAsksTheDesktopToCloseOncePerPress) {
    testsupport::TempDir data("pw-backkey");
    ASSERT_TRUE(data.ok());
    pwhost::DesktopHostBridge bridge(data.path().string());
    pwhost::SessionOptions o;
    o.assetsDir = PW_ASSETS;
    o.dataDir = data.path().string();
    o.seed = 3;
    o.hooks = pemblewickHooks();
    o.hooks.registerHost = [&bridge](eng::NativeBridge& b) { bridge.install(b); };
    pwhost::GameSession session(o);
    ASSERT_TRUE(session.launch());
    pwhost::FrameStepper stepper(session, nullptr);
    auto seconds = [&stepper](double s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) stepper.step();
    };
    auto back = [&stepper] {
        stepper.push(pwhost::HostCommand::of(pwhost::HostCommand::Kind::Back));
        stepper.step();
    };

    // The splash and the title's first two seconds take no back key.
    back();
    seconds(1.6);
    ASSERT_EQ(session.sceneName(), "MainScreen");
    back();
    EXPECT_EQ(bridge.leaveRequests(), 0);

    seconds(2.2);
    back();
    EXPECT_EQ(bridge.leaveRequests(), 1);
    seconds(0.5);
    EXPECT_EQ(bridge.leaveRequests(), 1) << "one press, one request";
    // The game itself stays where it is: leaving is the host's to do.
    EXPECT_EQ(session.sceneName(), "MainScreen");
    back();
    EXPECT_EQ(bridge.leaveRequests(), 2);
}

}  // namespace
