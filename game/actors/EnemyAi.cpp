// The enemy AI, the animation keys, turning and the hit test. For now they
// leave the enemy as it is; the AI is built here.
#include "actors/Enemy.h"

void EnemyBrain::chooseState(float health, int type)
{
    (void)health;
    (void)type;
}

void Enemy::setAnimation(int key)
{
    (void)key;
}

void Enemy::turn(float degrees)
{
    (void)degrees;
}

int Enemy::hitTest(const Vector3& origin, const Vector3& direction, int weapon)
{
    (void)origin;
    (void)direction;
    (void)weapon;
    return -1;
}

void Enemy::update(Player* player, World* world, int index)
{
    (void)player;
    (void)world;
    (void)index;
}

int Enemy::pickNextWaypoint(int excluded)
{
    (void)excluded;
    return -1;
}

Vector3 Enemy::steer()
{
    return facing;
}
