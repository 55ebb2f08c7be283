// A level-failure handler for tests and the fuzz target: it throws an `E`
// where the program would end on a broken or failed level, so the caller
// sees the end and goes on (install it in g_worldHooks.levelFailure).
#pragma once

#include "world/WorldHooks.h"

namespace testsupport {

template <class E>
class ThrowOnLevelFailure : public LevelFailureHandler {
public:
    void levelFailed() override { throw E{}; }
};

} // namespace testsupport
