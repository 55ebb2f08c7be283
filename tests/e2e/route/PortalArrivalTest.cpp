// The portal level won by a player who arrives with no more than a fresh
// start carries: the real main loop on the demo content, every level before
// the portal passed at once (L, one poll long, in the option menu and levels
// 1 to 3; the credits' scene leads on by itself), so the shipped portal comes
// up at counter 5 with the handgun and the machine gun and no rounds. Then
// the play-through's own portal leg plays it: the way on to the hall, taking
// what lies on it, and the end boss killed with what the level gave (no debug
// key), the level changing to the credits after the countdown.
#include <gtest/gtest.h>

#include "GameRun.h"
#include "Keys.h"
#include "RouteLegs.h"

#include "actors/GameNumbers.h"
#include "items/WeaponSystem.h"
#include "play/Game.h"

#include <cstdio>
#include <memory>

namespace {

constexpr int kPortal = 5; // the counter while the portal is up
constexpr int kPlayerWeapons = 6;

struct Arrival {
    bool seen = false;
    bool owned[kWeaponCount] = {};
    int ammo[kWeaponCount] = {};
};

} // namespace

TEST(PortalArrival, AFreshArrivalBeatsTheBossWithWhatThePortalGives)
{
    e2e::RunSetup setup;
    setup.name = "portal_arrival";
    setup.resolution = 0; // 320 x 240
    setup.seed = 46;
    setup.fakeClock = true;
    e2e::Run run(setup);
    std::string why;
    ASSERT_TRUE(run.prepare(why)) << why;

    e2e::StepDriver driver;
    route::Context legs{driver, run, {}, {}};
    auto arrival = std::make_shared<Arrival>();
    driver.watch = [&legs, arrival](const e2e::GameView& v) {
        if (v.levelCounter == kPortal && !arrival->seen) {
            arrival->seen = true;
            for (int w = 0; w < kWeaponCount; ++w) {
                arrival->owned[w] = v.game.weapons.owned[w];
                arrival->ammo[w] = v.game.weapons.ammo[w];
            }
        }
        for (const auto& w : legs.watchers)
            w(v);
    };
    route::skipLevel(legs, "the option menu passed", 1);
    route::skipLevel(legs, "level 1 passed", 2);
    driver.add(e2e::waitUntil("the credits lead on to level 2", 2000,
                              [](const e2e::GameView& v) { return v.levelCounter == 3; }));
    route::skipLevel(legs, "level 2 passed", 4);
    route::skipLevel(legs, "level 3 passed", kPortal);
    route::portal(legs);
    driver.add(e2e::idle(3, "the credits"));

    const int code = run.play(driver);
    ASSERT_FALSE(driver.failed()) << driver.report();
    EXPECT_TRUE(driver.finished());
    EXPECT_EQ(code, 0);

    // The portal was entered as a fresh start leaves the player: of the
    // player's weapons (0 to 5, those the wheel offers) the two it starts
    // with, no rounds.
    ASSERT_TRUE(arrival->seen) << "the portal never came up";
    for (int w = 0; w < kPlayerWeapons; ++w) {
        const bool startsOwned = w == WeaponId::kHandgun || w == WeaponId::kMachineGun;
        EXPECT_EQ(arrival->owned[w], startsOwned) << "weapon " << w << " at the arrival";
        EXPECT_EQ(arrival->ammo[w], 0) << "rounds of weapon " << w << " at the arrival";
    }
    for (const auto& check : legs.afterRun)
        check(run);
    std::printf("portal arrival: %d frames\n", run.frame() + 1);
}
