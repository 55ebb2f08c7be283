// What the HUD tests share: a HUD on the fake clock and the drawing seam's
// recorder at 800 x 600 with weapons 0 and 1 owned and a player of its own,
// and readers of the recorded calls: the texts printed (position, scale,
// colour and glyphs) and the quads drawn (colour, texture, vertices).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "actors/Enemy.h"
#include "actors/Player.h"
#include "core/Settings.h"
#include "hud/Hud.h"
#include "items/WeaponSystem.h"
#include "platform/Clock.h"
#include "render/Recorder.h"
#include "support/GlobalsGuard.h"
#include "world/World.h"

namespace hudtest {

// One text drawn through the font's lists.
struct Printed {
    double x = 0, y = 0, scaleX = 0, scaleY = 0;
    std::string colour;      // the last colour3ub before it, "r g b"
    std::vector<int> glyphs; // glyph cells, in order
    // The glyphs read back as set-0 text (glyph + 32).
    std::string text() const
    {
        std::string s;
        for (int g : glyphs)
            s += static_cast<char>(g + 32);
        return s;
    }
};

// One quad between begin and end.
struct Quad {
    std::string colour;               // the last colour3ub before it
    unsigned texture;                 // the last bound 2D texture
    std::vector<std::string> corners; // "s t x y z" per corner
};

inline std::string argsText(const render::Call& call)
{
    std::string t = call.text();
    return t.substr(t.find(' ') + 1);
}

inline std::vector<Printed> printed(const render::Recorder& recorder, unsigned fontBase)
{
    std::vector<Printed> out;
    Printed current;
    std::string colour;
    double base = 0;
    for (const render::Call& call : recorder.calls()) {
        switch (call.op) {
        case render::Op::colour3ub:
            colour = argsText(call);
            break;
        case render::Op::translate:
            current.x = call.args[0];
            current.y = call.args[1];
            break;
        case render::Op::scale:
            current.scaleX = call.args[0];
            current.scaleY = call.args[1];
            break;
        case render::Op::listBase:
            base = call.args[0];
            break;
        case render::Op::callLists:
            current.colour = colour;
            current.glyphs.clear();
            for (size_t i = 2; i < call.args.size(); ++i)
                current.glyphs.push_back(static_cast<int>(base + call.args[i] - fontBase));
            out.push_back(current);
            break;
        default:
            break;
        }
    }
    return out;
}

inline std::vector<Quad> quads(const render::Recorder& recorder)
{
    std::vector<Quad> out;
    std::string colour, texCoord;
    unsigned texture = 0;
    bool inQuad = false;
    for (const render::Call& call : recorder.calls()) {
        switch (call.op) {
        case render::Op::colour3ub:
            colour = argsText(call);
            break;
        case render::Op::bindTexture:
            texture = static_cast<unsigned>(call.args[1]);
            break;
        case render::Op::begin:
            inQuad = call.args[0] == GL_QUADS;
            if (inQuad)
                out.push_back(Quad{colour, texture, {}});
            break;
        case render::Op::end:
            inQuad = false;
            break;
        case render::Op::texCoord2f:
            texCoord = argsText(call);
            break;
        case render::Op::vertex3f:
            if (inQuad)
                out.back().corners.push_back(texCoord + " " + argsText(call));
            break;
        default:
            break;
        }
    }
    return out;
}

// A HUD of its own at 800 x 600, built after the fake clock and the
// recorder are in place (its clock starts on the fake clock).
class HudTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        globals.emplace();
        platform::setClockSource(&clock);
        g_player = &player;
        g_enemyCount = 0;
        healthFlash = 0;
        wheelTurnSpeed = 1;
        wheelIdleFrames = 0;
        weapons = std::make_unique<WeaponSystem>();
        weapons->owned[0] = weapons->owned[1] = true;
        makeHud(800, 600);
    }
    void TearDown() override
    {
        hud.reset();
        globals.reset();
    }

    void makeHud(float w, float h)
    {
        hud.reset();
        hud = std::make_unique<Hud>();
        hud->setScreenSize(w, h);
        hud->layoutRadar();
        hud->layoutHealthIcon();
        hud->init(weapons.get());
        recorder.clear();
    }

    platform::FakeClock clock;
    render::Recorder recorder;
    Player player;
    std::unique_ptr<WeaponSystem> weapons;
    std::unique_ptr<Hud> hud;
    std::optional<testsupport::GlobalsGuard> globals;
};

} // namespace hudtest
