// Projectile benchmark: 1,000 projectiles live in the demo level 1 (weapons
// 0, 1, 2, 3 and 6 in equal shares, fired from the player's start in a fan
// of directions, the level's enemies alive) under a fixed view; slots that
// a wall or an enemy freed are refilled outside the timing. Prints the
// median and 90th percentile milliseconds per WeaponSystem::updateProjectiles.
// Without the run folder's levels/level1.dvk it reports an error.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "actors/Player.h"
#include "core/Camera.h"
#include "core/Frustum.h"
#include "items/WeaponSystem.h"
#include "platform/doubles/ProgressRecording.h"
#include "render/Recorder.h"
#include "support/RunFolder.h"
#include "world/World.h"

namespace fs = std::filesystem;

namespace {

bool acceptTexture(const char*, int, int)
{
    return true;
}

bool loadDemoLevel(World& world)
{
    static platform::RecordingProgressBackend progress;
    const fs::path level = testsupport::runPath("levels/level1.dvk");
    if (!fs::exists(level))
        return false;
    world.textureLoader = acceptTexture;
    const fs::path previous = fs::current_path();
    fs::current_path(level.parent_path().parent_path());
    const int result = world.load(level.c_str());
    fs::current_path(previous);
    return result == 0;
}

// Fills every free slot: the n-th shot of a refill takes weapon 0, 1, 2, 3
// or 6 in turn and a direction of a fixed fan around the start.
void refill(WeaponSystem& weapons, const Vector3& from, int& next)
{
    static const int kWeapons[] = {0, 1, 2, 3, 6};
    for (const Projectile& p : weapons.projectiles) {
        if (p.active)
            continue;
        const float a = static_cast<float>(next % 360) * 3.14159265f / 180.0f;
        const float e = static_cast<float>(next % 7 - 3) * 0.05f;
        weapons.launch(from, Vector3(std::cos(a), e, std::sin(a)), kWeapons[next % 5]);
        ++next;
    }
}

void BM_UpdateProjectiles(benchmark::State& state)
{
    static World world;
    static bool loaded = loadDemoLevel(world);
    if (!loaded) {
        state.SkipWithError("no levels/level1.dvk in the run folder");
        return;
    }
    g_world = &world;
    world.currentPacket = world.playerPacket;
    {
        // The fixed view: from the level's start, looking along -z.
        render::Recorder noGl;
        g_frustum.setPerspective(60.0f, 800.0f / 450.0f, 1.0f, 8000.0f);
        g_frustum.update(g_camera);
    }
    static Player player;
    player.position = g_camera.getPosition();
    g_player = &player;
    WeaponSystem weapons;
    weapons.init();
    int next = 0;
    std::vector<double> ms;
    for (auto _ : state) {
        state.PauseTiming();
        refill(weapons, player.position, next);
        for (int i = 0; i < g_enemyCount; ++i) {
            g_enemies[i].alive = true;
            g_enemies[i].health = 1e9f;
        }
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        weapons.updateProjectiles();
        const auto t1 = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p90_ms"] = ms[ms.size() * 9 / 10];
    g_player = nullptr;
}

BENCHMARK(BM_UpdateProjectiles)->Iterations(300)->Unit(benchmark::kMillisecond);

} // namespace
