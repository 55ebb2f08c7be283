// Fixture for the player tests: a started game on the test doubles (scripted
// input, fake clock, recording sound device) in the small menu room of the
// game fixture, with the controller's and the move rules' process-wide state
// back at its start values, and helpers to hold keys and run the controller.
#pragma once

#include "GameFixture.h"

#include <string>
#include <vector>

#include "core/Camera.h"
#include "platform/InputScanCodes.h"
#include "play/ControllerState.h"
#include "play/MoveRules.h"
#include "world/World.h"

class PlayerTest : public GameTest {
protected:
    void SetUp() override;

    // Writes every sound and the levels (the menu holding `extras`), starts
    // the game and leaves the menu flag clear.
    void start(std::vector<levelfile::Entity> extras = {});
    World& world() { return game->stage.world; }
    Player& player() { return game->player; }

    // One controller call: an input poll, handleInput, then 30 ms pass.
    void control(int frames = 1);
    void hold(unsigned char code) { input.pressKey(code); }
    void release(unsigned char code) { input.releaseKey(code); }
    // The body moved with the player's packet current.
    Vector3 move(const Vector3& from, const Vector3& velocity, int mode = 0);
    // Lets the player fall to the floor (third person, no keys).
    void land();

    // How many times `file` was started once / looping.
    int playsOnce(const std::string& file) const;
    int playsLooping(const std::string& file) const;
    int stops(const std::string& file) const;
};

// Exactly equal, component by component.
::testing::AssertionResult sameVector(const Vector3& a, const Vector3& b);
