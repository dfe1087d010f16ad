/*
 * Drives particle systems through whole frames of 0.1 s and compares live particle counts with
 * sums worked out by hand. The tests cover rate and burst emission, looping, showing and hiding,
 * simulation speed and seeded randomness. They set the fields first and then call Play or activate
 * the object, step the frame loop and read the count. Lifetimes are chosen either to outlast a
 * test, so that the count equals what was emitted, or to end inside it.
 */
#include "engine/fx/ParticleSystem.h"

#include <gtest/gtest.h>

#include "support/EngineFixture.h"

using namespace stage;

class Particles : public stage::testing::EngineFixture {
protected:
    // The object is inactive while the component is added, so playOnEnable and the seed are set
    // before activation acts on them. Without that order the system would be enabled with its
    // default settings.
    ParticleSystem* Make(bool playOnEnable = false) {
        Object* o = Object::Create("Sparkle");
        o->SetActive(false);
        auto* p = o->AddComponent<ParticleSystem>();
        p->playOnEnable = playOnEnable;
        p->randomSeed = 7;
        o->SetActive(true);
        return p;
    }
};

TEST_F(Particles, RateAndBurstsEmitTheRightCountsPerCycle) {
    ParticleSystem* p = Make();
    p->rateOverTime = 10;
    p->bursts = {{0, 5}, {0.5f, 3}};
    p->duration = 1;
    p->looping = false;
    p->startLifetime = {10, 10};
    p->Play();
    EXPECT_EQ(p->ParticleCount(), 5u) << "the burst at 0 goes off when it starts";
    StepFrames(5);  // 0.5 s: 5 from the rate, the half-way burst
    EXPECT_EQ(p->ParticleCount(), 5u + 5 + 3);
    // This reaches 1.5 s, past the 1 s duration: the rate gives 10 × 1 = 10 in total, not 15, and
    // neither burst repeats.
    StepFrames(10);
    EXPECT_EQ(p->ParticleCount(), 5u + 10 + 3) << "a cycle that does not loop stops emitting";
    EXPECT_FALSE(p->IsEmitting());
    EXPECT_TRUE(p->IsPlaying()) << "live particles still play out";
}

TEST_F(Particles, LoopingRepeatsBurstsAndLifetimesEnd) {
    ParticleSystem* p = Make();
    p->rateOverTime = 0;
    p->bursts = {{0, 4}};
    p->duration = 0.5f;
    p->looping = true;
    p->startLifetime = {0.3f, 0.3f};
    p->Play();
    StepFrames(2);
    EXPECT_EQ(p->ParticleCount(), 4u);
    StepFrames(2);  // past their 0.3 s
    EXPECT_EQ(p->ParticleCount(), 0u);
    StepFrames(1);  // the next cycle begins at 0.5 s
    EXPECT_EQ(p->ParticleCount(), 4u);

    p->looping = false;  // switched off while playing: the current cycle is the last
    // Two seconds are enough for the current cycle to end and for particles with a 0.3 s life to
    // die, after which the system stops playing.
    StepFrames(20);
    EXPECT_EQ(p->ParticleCount(), 0u);
    EXPECT_FALSE(p->IsPlaying());
}

TEST_F(Particles, PlaysWhenShownStopsAndClearsWhenHidden) {
    ParticleSystem* p = Make(true);
    p->GetObject()->SetActive(false);
    p->rateOverTime = 20;
    p->GetObject()->SetActive(true);
    StepFrames(2);
    EXPECT_TRUE(p->IsPlaying());
    EXPECT_GT(p->ParticleCount(), 0u);
    // No frame is stepped after hiding, so the particles must be cleared by the deactivation
    // itself.
    p->GetObject()->SetActive(false);
    EXPECT_EQ(p->ParticleCount(), 0u);
    EXPECT_FALSE(p->IsPlaying());
}

TEST_F(Particles, SimulationSpeedSlowsASystemAndItsChildren) {
    ParticleSystem* fast = Make();
    Object* child = Object::Create("Glow", fast->GetObject());
    auto* slow = child->AddComponent<ParticleSystem>();
    for (ParticleSystem* p : {fast, slow}) {
        p->playOnEnable = false;
        p->rateOverTime = 10;
        p->looping = true;
        p->startLifetime = {100, 100};
        p->Play();
    }
    // Both systems are already playing here, so the new speed has to reach running systems, the
    // root's own included. Ten frames are 1 s, simulated as 0.5 s, and at 10 per second that gives
    // 5 particles.
    ParticleSystem::SetSimulationSpeedInChildren(*fast->GetObject(), 0.5f);
    EXPECT_EQ(fast->simulationSpeed, 0.5f);
    EXPECT_EQ(slow->simulationSpeed, 0.5f);
    StepFrames(10);
    EXPECT_EQ(fast->ParticleCount(), 5u);
    EXPECT_EQ(slow->ParticleCount(), 5u);
}

TEST_F(Particles, SameSeedSameParticlesAndGravityPulls) {
    auto run = [&](uint32_t seed) {
        // Each run starts from a reset engine, so the seed is the one thing that differs between
        // runs. The particles are returned as a copy, which outlives the next reset.
        FrameLoop::ResetForTests();
        ParticleSystem* p = Make();
        p->randomSeed = seed;
        p->rateOverTime = 0;
        p->startSpeed = {1, 3};
        p->gravity = {0, -10};
        p->startLifetime = {5, 5};
        p->Emit(0);
        p->Play();
        p->Emit(10);
        StepFrames(3);
        return p->Particles();
    };
    const auto a = run(11);
    const auto b = run(11);
    const auto c = run(12);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].position, b[i].position);
    EXPECT_FALSE(a[0].position == c[0].position);
    // Start speed is at most 3 and gravity takes 10 × 0.3 = 3 off the upward velocity in three
    // frames, so even the fastest particle ends near 0, below the limit of 0.1.
    for (const auto& particle : a) EXPECT_LT(particle.velocity.y, 3.0f - 2.9f) << "gravity has pulled down";
}
