/*
 * Checks that the platform globals are the process's current ones just between start and stop, and
 * what they hold before, during and after. Each test gets a running instance heap and its own
 * bundle directory from the fixture, while the globals are locals of the test body, so they are
 * gone before TearDown destroys the heap. Tests that choose the bundle pass it through an
 * environment variable, which they set before start(). The last test uses a host object of its own
 * to count how often the platform is asked for a service.
 */
#include "platform/system/CTGlobals.h"

#include "InstanceHeapTestSupport.h"
#include "platform/os/BundlePath.h"

#include "platform/gc/GCHeap.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace platform {
namespace {

using pelgc::GCHeap;

class CTGlobalsTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body but still run TearDown. The
    // process id in the directory name keeps test processes that run at the same time apart.
    void SetUp() override {
        ASSERT_NE(testing::startInstanceHeap(), nullptr);
        bundle_ = std::filesystem::temp_directory_path() / ("globals-bundle-" + std::to_string(getpid()));
        std::filesystem::create_directories(bundle_);
    }
    void TearDown() override {
        // The environment belongs to the whole process, so a value left here would reach later
        // tests, such as the one about the default bundle.
        unsetenv(kBundleDirectoryVariable);
        std::filesystem::remove_all(bundle_);
        testing::destroyInstanceHeap();
    }

    std::filesystem::path bundle_;
};

TEST_F(CTGlobalsTest, ConstructionSetsThePlatformDefaults) {
    CTGlobals globals;
    EXPECT_FALSE(globals.localSecurityEnforcement().enforcementOn);
    EXPECT_EQ(globals.vmCoreInitialSettings().bindingsCacheSize, 32);
    EXPECT_EQ(globals.vmCoreInitialSettings().metadataCacheSize, 1);
    EXPECT_EQ(globals.vmCoreInitialSettings().methodsCacheSize, 32);
    EXPECT_EQ(globals.vmCoreInitialSettings().compilationMode, 2);
    EXPECT_TRUE(globals.gcInitialSettings().incremental);
    EXPECT_TRUE(globals.gcInitialSettings().referenceCounting);
    EXPECT_EQ(globals.globalModeLockNesting().get(), 0);
    EXPECT_EQ(globals.userModeLockNesting().get(), 0);
    // Construction alone makes neither the locks nor the host object; they appear with start().
    EXPECT_EQ(globals.lockA(), nullptr);
    EXPECT_EQ(globals.virtualGlobals(), nullptr);
}

TEST_F(CTGlobalsTest, CurrentOnlyBetweenStartAndStop) {
    CTGlobals globals;
    EXPECT_EQ(CTGlobals::current(), nullptr);
    globals.start();
    EXPECT_EQ(CTGlobals::current(), &globals);
    EXPECT_NE(globals.virtualGlobals(), nullptr);
    ASSERT_NE(globals.lockA(), nullptr);
    ASSERT_NE(globals.lockB(), nullptr);
    EXPECT_TRUE(globals.lockA()->isInitialised());
    // The null checks after stop() matter for the second start below: without them, leftovers of
    // the first start could pass for new objects.
    globals.stop();
    EXPECT_EQ(CTGlobals::current(), nullptr);
    EXPECT_EQ(globals.virtualGlobals(), nullptr);
    EXPECT_EQ(globals.lockA(), nullptr);
    // A second start makes a new host object and new locks.
    globals.start();
    EXPECT_NE(globals.virtualGlobals(), nullptr);
    EXPECT_NE(globals.lockB(), nullptr);
    globals.stop();
}

TEST_F(CTGlobalsTest, DestroyingStartedGlobalsStopsThem) {
    {
        CTGlobals globals;
        globals.start();
    }
    // If destruction did not stop the globals, current() would still point at the dead local.
    EXPECT_EQ(CTGlobals::current(), nullptr);
}

// Start records the bundle's directory; the configuration files in it are read by the player core's
// globals, not here.
TEST_F(CTGlobalsTest, StartRecordsTheBundlesDirectory) {
    std::ofstream(bundle_ / "zqs.cfg") << "GCOption=-memlimit=777\n";
    setenv(kBundleDirectoryVariable, bundle_.c_str(), 1);
    // Read while the configuration file is already in place but before start(), so an equal value
    // afterwards shows that the 777 in it was not applied.
    const size_t before = GCHeap::instance()->settings().hardLimitPages;
    CTGlobals globals;
    globals.start();
    EXPECT_EQ(GCHeap::instance()->settings().hardLimitPages, before);
    EXPECT_EQ(globals.applicationDirectory(), bundle_);
    globals.stop();
}

TEST_F(CTGlobalsTest, WithoutABundleNoDirectoryIsSet) {
    setenv(kBundleDirectoryVariable, "", 1);
    CTGlobals globals;
    globals.start();
    EXPECT_TRUE(globals.applicationDirectory().empty());
    globals.stop();
}

TEST_F(CTGlobalsTest, TheDefaultBundleIsTheExecutablesDirectory) {
    std::optional<std::filesystem::path> bundle = mainBundlePath();
    ASSERT_TRUE(bundle.has_value());
    EXPECT_TRUE(std::filesystem::is_directory(*bundle));
    // On Linux /proc/self/exe links to the running binary, so finding its file name in the bundle
    // ties the directory to this very executable.
    EXPECT_TRUE(std::filesystem::exists(*bundle / std::filesystem::read_symlink("/proc/self/exe").filename()));
}

TEST_F(CTGlobalsTest, NestingCountsArePerThread) {
    CTGlobals globals;
    globals.userModeLockNesting().set(2);
    // Starts at -1 so that a thread that stored nothing cannot pass for one that read 0.
    int32_t seen = -1;
    std::thread([&] { seen = globals.userModeLockNesting().get(); }).join();
    EXPECT_EQ(seen, 0);
    EXPECT_EQ(globals.userModeLockNesting().get(), 2);
}

// A platform that gives a geolocation service, and counts how often it is asked.
class SensorPlatform final : public VirtualGlobals {
public:
    using VirtualGlobals::VirtualGlobals;
    int32_t platformAsks = 0;

protected:
    std::unique_ptr<ProcessService> makePlatformService(ProcessServiceKind kind) override {
        // Counted before the kind is looked at, so a request answered with null counts too.
        ++platformAsks;
        return kind == ProcessServiceKind::geolocation ? std::make_unique<ProcessService>() : nullptr;
    }
};

// Services are made on first use and kept: the platform's first, the built-in remote notifier when the
// platform has none; a sensor without a platform source and without a fallback stays null and is asked
// for again; a released service is made anew.
TEST_F(CTGlobalsTest, ProcessServicesAreMadeOnFirstUse) {
    CTGlobals globals;
    // Declared after the globals it refers to, and therefore destroyed before them.
    SensorPlatform services(globals);
    ProcessService* geolocation = services.geolocation();
    ASSERT_NE(geolocation, nullptr);
    EXPECT_EQ(services.geolocation(), geolocation);
    auto* notifier = dynamic_cast<RemoteNotifier*>(services.remoteNotifier());
    ASSERT_NE(notifier, nullptr);
    EXPECT_EQ(&notifier->globals(), &globals);
    EXPECT_GE(notifier->registrations().capacity(), RemoteNotifier::kReservedRegistrations);
    EXPECT_EQ(services.accelerometer(), nullptr);
    EXPECT_EQ(services.accelerometer(), nullptr);
    // One for geolocation, whose second call is served from the kept object, one for the notifier
    // and two for the accelerometer, since a null result is not kept. The fifth comes after the
    // release below.
    EXPECT_EQ(services.platformAsks, 4);
    EXPECT_FALSE(services.fallbackAllowed(ProcessServiceKind::deviceRotation));
    services.releaseService(ProcessServiceKind::geolocation);
    EXPECT_NE(services.geolocation(), nullptr);
    EXPECT_EQ(services.platformAsks, 5);
}

}  // namespace
}  // namespace platform
