// The enemies' way along the level's AI path: the choice of the next node
// (nearest unvisited, in the horizontal plane at the enemy's height) and the
// direction to walk, to a health pack instead when hurt and one is nearer.
#include "actors/Enemy.h"

#include <cmath>

#include "actors/GameNumbers.h"
#include "items/PowerupManager.h"
#include "world/LevelPoints.h"
#include "world/World.h"

namespace {

// Whole distances: a waypoint within this is reached.
constexpr float kReachDistance = 10.0f;
// Below this health an enemy looks for health packs.
constexpr float kHurtHealth = 40.0f;

bool isHealthPack(int type)
{
    return type >= PickupType::kSmallHealth && type <= PickupType::kLargeHealth;
}

// |a - b| truncated to a whole number, kept as a float so that a far node
// can't overflow an integer.
float wholeDistance(const Vector3& a, const Vector3& b)
{
    return std::trunc(std::fabs(a.distanceTo(b)));
}

} // namespace

int Enemy::pickNextWaypoint(int excluded)
{
    // Only the nodes the AI path file gave (never the unread slots); without
    // any there is nothing to walk to and nothing to mark.
    const int count = g_aiNodes && visitedNodes ? g_aiNodeCount : 0;
    if (count <= 0)
        return -1;
    float best = 9999.0f;
    int choice = 0;
    for (int i = 0; i < count; ++i) {
        // The path is followed at the enemy's height: every picking enemy
        // moves the nodes to its own.
        g_aiNodes[i].position.y = position.y;
        const float d = wholeDistance(g_aiNodes[i].position, position);
        if (d < best && i != excluded && visitedNodes[i] == 0) {
            best = d;
            choice = i;
        }
    }
    visitedNodes[choice] = 1;
    bool allVisited = true;
    for (int i = 0; i < count; ++i)
        allVisited = allVisited && visitedNodes[i] != 0;
    if (allVisited) {
        for (int i = 0; i < count; ++i)
            visitedNodes[i] = i == choice ? 1 : 0;
    }
    return choice;
}

Vector3 Enemy::steer()
{
    if (!g_aiNodes || waypoint < 0 || waypoint >= g_aiNodeCount)
        return Vector3(0.0f, 0.0f, 0.0f);
    AiNode* node = &g_aiNodes[waypoint];
    node->position.y = position.y;
    if (wholeDistance(node->position, position) < kReachDistance) {
        waypoint = pickNextWaypoint(-999);
        node = &g_aiNodes[waypoint];
    }
    if (health < kHurtHealth && g_powerups.items) {
        const float toNode = node->position.distanceTo(position);
        for (int i = 0; i < g_powerups.itemCount; ++i) {
            const Powerup& p = g_powerups.items[i];
            if (isHealthPack(p.type) && p.available && toNode > p.position.distanceTo(position))
                return p.position - position;
        }
    }
    return node->position - position;
}
