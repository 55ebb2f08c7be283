// Fixture of the effects tests: a particle system and a decal system of the
// test's own, a player, a seeded rand(), a fake clock, and the globals the
// effects read (settings, player, enemies, world, decals, hooks) put back
// after the test by the globals guard.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>

#include "actors/Enemy.h"
#include "actors/Player.h"
#include "core/Settings.h"
#include "effects/DecalSystem.h"
#include "effects/EffectsHooks.h"
#include "effects/FlameDamage.h"
#include "effects/HitDecal.h"
#include "effects/ParticleSystem.h"
#include "platform/Clock.h"
#include "support/GlobalsGuard.h"
#include "world/World.h"

class EffectsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        globals.emplace();
        g_settings.goreLevel = 1.0f;
        g_settings.firstPersonMode = false;
        g_settings.deathmatchMode = false;
        g_settings.bossKilled = false;
        g_player = &player;
        player.position = Vector3(0.0f, 0.0f, 0.0f);
        g_enemies = nullptr;
        g_enemyCount = 0;
        g_world = nullptr;
        g_decals = &decals;
        platform::setClockSource(&clock);
        resetFlameQuipClock();
        std::srand(1234);
    }
    void TearDown() override
    {
        resetFlameQuipClock();
        globals.reset();
    }

    // The slots with age 0 or more.
    int liveSlots() const
    {
        int n = 0;
        for (const Particle& p : ps->particles)
            n += p.isLive() ? 1 : 0;
        return n;
    }
    // The indices of the live slots, in order.
    std::vector<int> liveIndices() const
    {
        std::vector<int> v;
        for (int i = 0; i < kParticleSlots; ++i)
            if (ps->particles[i].isLive())
                v.push_back(i);
        return v;
    }
    // Fills `n` slots with long-lived, unmoving, untraced particles.
    void fill(int n)
    {
        for (int i = 0; i < n; ++i)
            ps->emit(0.0f, 0.0f, 0.0f, 1, kForceField, false);
        for (Particle& p : ps->particles)
            if (p.isLive())
                p.drift = Vector3(0.0f, 0.0f, 0.0f);
    }
    // The number of active decal slots.
    int activeDecals() const
    {
        int n = 0;
        for (int i = 0; i < kDecalSlots; ++i)
            n += decals.slot(i).active ? 1 : 0;
        return n;
    }

    std::unique_ptr<ParticleSystem> ps = std::make_unique<ParticleSystem>();
    DecalSystem decals;
    Player player;
    platform::FakeClock clock;

private:
    std::optional<testsupport::GlobalsGuard> globals;
};
