// Making, stopping and releasing the enemies' voices.
#include "play/EnemyVoices.h"

#include "actors/GameNumbers.h"
#include "audio/Sound3D.h"
#include "audio/SoundSystem.h"
#include "play/GameSounds.h"
#include "world/World.h"

Sound3D* g_enemyVoices = nullptr;
int g_enemyVoiceCount = 0;

const char* voiceFileForType(int type)
{
    switch (type) {
    case EnemyType::kShrike:
        return "sounds/Duvova/DuvovaNormal.wav";
    case EnemyType::kStrider:
        return "sounds/Rarizor/RarizorNormal.wav";
    case EnemyType::kOptikal:
        return "sounds/Zozided/ZozidedNormal.wav";
    case EnemyType::kEndBoss:
        return "sounds/Boss/Endboss.wav";
    default:
        return nullptr;
    }
}

void stopEnemyVoices()
{
    // Bounded by g_enemyVoiceCount, not g_enemyCount, so only voices that were made are touched.
    for (int i = 0; i < g_enemyVoiceCount; ++i)
        g_enemyVoices[i].stop();
}

void replaceEnemyVoices()
{
    // delete[] on a null pointer does nothing, so the first call, before any voices exist, needs
    // no check.
    delete[] g_enemyVoices;
    g_enemyVoices = nullptr;
    g_enemyVoiceCount = 0;

    // Without g_enemies the count is 0: new[] then gives an empty array, the count stays 0 and the
    // loop makes no voice.
    int count = g_enemies ? g_enemyCount : 0;
    g_enemyVoices = new Sound3D[count];
    g_enemyVoiceCount = count;
    for (int i = count - 1; i >= 0; --i) {
        Sound3D& voice = g_enemyVoices[i];
        // A type without a voice file leaves its voice unloaded; the two calls below still run on
        // it.
        if (const char* file = voiceFileForType(g_enemies[i].type))
            g_soundSystem.load3DSound(file, voice);
        voice.setMinDistance(50.0f);
        voice.play(true);
    }
}
