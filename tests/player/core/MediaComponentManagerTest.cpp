/*
 * Checks how the manager runs its components and what removing one guarantees. runAll() reaches a
 * scripted component's doWork(), which counts the call and then runs the function the test
 * supplied. Through that function a test can remove a component from within its own work, or hold
 * the work open while another thread tries to remove it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "player/core/MediaComponentManager.h"

namespace lumio {
namespace {

// A component whose work the test gives it; it counts its calls.
class ScriptedComponent final : public MediaComponent {
public:
    bool doWork() override {
        ++worked;
        // Calling an empty std::function would throw, so a component without a script reports that
        // it did nothing.
        return work ? work() : false;
    }
    void gpuLost() override { ++lost; }
    void gpuRestored() override { ++restored; }

    std::function<bool()> work;
    int worked = 0;
    int lost = 0;
    int restored = 0;
};

TEST(MediaComponentManagerTest, RunsEveryComponentAndAnswersWhetherAnyWorked) {
    MediaComponentManager manager;
    EXPECT_FALSE(manager.runAll());
    ScriptedComponent idle;
    ScriptedComponent busy;
    busy.work = [] { return true; };
    manager.append(idle);
    EXPECT_FALSE(manager.runAll());
    manager.append(busy);
    EXPECT_TRUE(manager.runAll());
    EXPECT_EQ(idle.worked, 2);
    EXPECT_EQ(busy.worked, 1);
    manager.gpuLostAll();
    manager.gpuRestoredAll();
    EXPECT_EQ(idle.lost + busy.lost, 2);
    EXPECT_EQ(idle.restored + busy.restored, 2);
}

TEST(MediaComponentManagerTest, RemovalOfAbsentOrRunningSelfDoesNotBlock) {
    MediaComponentManager manager;
    ScriptedComponent absent;
    manager.remove(absent);
    ScriptedComponent leaving;
    ScriptedComponent staying;
    leaving.work = [&] {
        // A removal that waited for the running component would here wait for itself and never
        // return.
        manager.remove(leaving);
        return true;
    };
    manager.append(leaving);
    manager.append(leaving);
    manager.append(staying);
    EXPECT_TRUE(manager.runAll());
    // Although appended twice, the component runs once: no second entry may outlive the removal.
    EXPECT_EQ(leaving.worked, 1);
    EXPECT_EQ(staying.worked, 1);
    (void)manager.runAll();
    EXPECT_EQ(leaving.worked, 1);
}

TEST(MediaComponentManagerTest, RemovalFromAnotherThreadWaitsWhileTheComponentRuns) {
    MediaComponentManager manager;
    ScriptedComponent component;
    std::atomic<bool> running{false};
    std::atomic<bool> release{false};
    std::atomic<bool> removed{false};
    std::atomic<bool> removedWhileRunning{false};
    component.work = [&] {
        running = true;
        while (!release) std::this_thread::yield();
        // Sampled as the work's last step, so a remove() that returned early is caught; checking
        // after the joins would find removed set in either case.
        removedWhileRunning = removed.load();
        return true;
    };
    manager.append(component);
    std::thread frame([&] { (void)manager.runAll(); });
    while (!running) std::this_thread::yield();
    std::thread remover([&] {
        manager.remove(component);
        removed = true;
    });
    // Gives the remover time to reach its wait; whatever the timing, it must not finish before the work.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    release = true;
    remover.join();
    frame.join();
    EXPECT_FALSE(removedWhileRunning);
    EXPECT_EQ(component.worked, 1);
    (void)manager.runAll();
    EXPECT_EQ(component.worked, 1);
}

}  // namespace
}  // namespace lumio
