// Rotation matrix and vector helpers: the cases where a sign or index slip shows.
#include "shell/Vector3.h"

#include <gtest/gtest.h>

TEST(RotationMatrix, QuarterTurnAboutZTurnsXIntoY)
{
    float m[16];
    makeRotationMatrix(90, 0, 0, 1, m);
    Vector3 v(1, 0, 0);
    float r[3];
    for (int i = 0; i < 3; ++i)
        r[i] = m[i] * v.x + m[4 + i] * v.y + m[8 + i] * v.z;
    EXPECT_NEAR(r[0], 0.0f, 1e-6f);
    EXPECT_NEAR(r[1], 1.0f, 1e-6f);
    EXPECT_NEAR(r[2], 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(m[4], -1.0f);
    EXPECT_FLOAT_EQ(m[15], 1.0f);
}
