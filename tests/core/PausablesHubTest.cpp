/*
 * Follows the class-wide list of pausable members as objects wake, die and change scene. Members
 * add themselves on their first wake, and dead ones stay listed until
 * UpdatePausablesActivityAccordingToState runs. The tests use such leftover entries to see whether
 * that step has run.
 */
#include <gtest/gtest.h>

#include "core/GameStateMachine.h"
#include "core/LazySugar.h"
#include "core/PausablesHub.h"
#include "core/PausablesMember.h"
#include "platform/engine/SceneManager.h"
#include "tests/core/StateMachineFixture.h"

namespace vesk {
namespace {

class PausablesHubTest : public test::StateMachineFixture {
protected:
    void SetUp() override {
        StateMachineFixture::SetUp();
        // The list is class-wide: members of earlier engines are dead by now.
        hub().UpdatePausablesActivityAccordingToState();
        ASSERT_TRUE(PausablesHub::Pausables().empty());
    }
    // Looks the hub up on each call, so after a scene load it yields the hub of the new scene. The
    // result is dereferenced unchecked, which relies on runtime creation being enabled.
    PausablesHub& hub() { return *LazySugar::FindLazy<PausablesHub>(engine->ActiveScene()); }
    PausablesMember& AddMember(const char* name) { return *scene().CreateObject(name).AddComponent<PausablesMember>(); }
};

TEST_F(PausablesHubTest, MembersRegisterOnWakeAndOutliveTheScene) {
    PausablesMember& a = AddMember("A");
    GameObject& sleeping = scene().CreateObject("Sleeping");
    sleeping.SetActive(false);
    // Adding a component to an inactive object does not wake it, so only "A" is listed at first.
    PausablesMember& b = *sleeping.AddComponent<PausablesMember>();
    EXPECT_EQ(PausablesHub::Pausables().size(), 1u);
    sleeping.SetActive(true); // wakes now
    sleeping.SetActive(false);
    sleeping.SetActive(true); // wakes only once
    ASSERT_EQ(PausablesHub::Pausables().size(), 2u);
    EXPECT_EQ(PausablesHub::Pausables()[0], &a);
    EXPECT_EQ(PausablesHub::Pausables()[1], &b);

    // The load destroys both members but leaves their entries, so a and b must not be used from
    // here on. The later update drops two and keeps C.
    engine->Scenes().LoadEmpty("Next");
    EXPECT_EQ(PausablesHub::Pausables().size(), 2u);
    PausablesMember& c = AddMember("C");
    hub().UpdatePausablesActivityAccordingToState();
    ASSERT_EQ(PausablesHub::Pausables().size(), 1u);
    EXPECT_EQ(PausablesHub::Pausables()[0], &c);
}

TEST_F(PausablesHubTest, NoPushRunsTheUpdateStep) {
    PausablesHub& h = hub();
    GameStateMachine* machine = h.StateMachine();
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(machine->SubscriberCount<GameState>(), 1);
    PausablesMember& dead = AddMember("Dead");
    AddMember("Alive");
    DestroyImmediate(dead.GetGameObject());
    machine->Push<RunningState>();
    machine->Push<PauseState>();
    machine->Push<WinState>();
    machine->Push<SceneLoading>();
    // "Dead" is still counted beside "Alive" after four pushes; had one of them run the update,
    // the size would be 1.
    EXPECT_EQ(PausablesHub::Pausables().size(), 2u);
    h.UpdatePausablesActivityAccordingToState();
    EXPECT_EQ(PausablesHub::Pausables().size(), 1u);
}

} // namespace
} // namespace vesk
