// Definitions of the game's fixed sounds, in their construction order: the
// end of the sound device, then the fixed sounds and quip arrays in table
// order (see core/InitOrder.h for the places of each group). No constructor
// here touches the window system or OpenGL.
#include "play/GameSounds.h"

#include "audio/SoundSystem.h"
#include "core/InitOrder.h"

namespace {

// Built between the sound system and the sounds, so at exit (whichever way
// the game ends) it runs once every fixed sound and quip has released its
// buffer: the device then closes with what nobody destroys (the level's
// sound nodes, the enemy voices, the cut-scene sounds), and so the output
// is finished and nothing is left open.
struct SoundDeviceEnd {
    ~SoundDeviceEnd() { g_soundSystem.shutDown(); }
};
SoundDeviceEnd g_soundDeviceEnd KV_INIT_ORDER(SOUND_SYSTEM_END);

} // namespace

Sound g_ambient1 KV_INIT_ORDER(SOUNDS);
Sound g_ambient2 KV_INIT_ORDER(SOUNDS);
Sound g_song1 KV_INIT_ORDER(SOUNDS);
Sound g_handgunFire KV_INIT_ORDER(SOUNDS);
Sound g_machineGunFire KV_INIT_ORDER(SOUNDS);
Sound g_antiMatterLauncherFire KV_INIT_ORDER(SOUNDS);
Sound g_dartgunFire KV_INIT_ORDER(SOUNDS);
Sound g_outOfAmmo KV_INIT_ORDER(SOUNDS);
Sound3D g_explosion KV_INIT_ORDER(SOUNDS);
Sound g_handgunReload KV_INIT_ORDER(SOUNDS);
Sound g_machinegunReload KV_INIT_ORDER(SOUNDS);
Sound g_asrReload KV_INIT_ORDER(SOUNDS);
Sound g_antiMatterLauncherReload KV_INIT_ORDER(SOUNDS);
Sound g_flamesleeveReload KV_INIT_ORDER(SOUNDS);
Sound g_handgunEmpty KV_INIT_ORDER(SOUNDS);
Sound g_machinegunEmpty KV_INIT_ORDER(SOUNDS);
Sound g_asrEmpty KV_INIT_ORDER(SOUNDS);
Sound g_antiMatterLauncherEmpty KV_INIT_ORDER(SOUNDS);
Sound g_flamesleeveEmpty KV_INIT_ORDER(SOUNDS);
Sound g_puzzleTones[7] KV_INIT_ORDER(SOUNDS);
Sound g_flamesleeveFire KV_INIT_ORDER(SOUNDS);
Sound g_portalWarp KV_INIT_ORDER(SOUNDS);
Sound g_songRap KV_INIT_ORDER(SOUNDS);
Sound g_puzzleSolve KV_INIT_ORDER(SOUNDS);
Sound g_quipsHealth[kHealthQuips] KV_INIT_ORDER(SOUNDS);
Sound g_quipsIdle[kIdleQuips] KV_INIT_ORDER(SOUNDS);
Sound g_quipsKilling[kKillingQuips] KV_INIT_ORDER(SOUNDS);
Sound g_quipsPain[kPainQuips] KV_INIT_ORDER(SOUNDS);
Sound g_quipsWeapon[kWeaponQuips] KV_INIT_ORDER(SOUNDS);

const char* const kPuzzleToneFiles[7] = {"sounds/puzzle/crystal6.wav", "sounds/puzzle/crystal3.wav",
                                         "sounds/puzzle/crystal2.wav", "sounds/puzzle/crystal5.wav",
                                         "sounds/puzzle/crystal4.wav", "sounds/puzzle/crystal1.wav",
                                         "sounds/puzzle/chord.wav"};

const char* const kHealthQuipFiles[kHealthQuips] = {
    "sounds/kivoisms/health/ah.wav",          "sounds/kivoisms/health/drkivo.wav",
    "sounds/kivoisms/health/feelallwarm.wav", "sounds/kivoisms/health/sigh.wav",
    "sounds/kivoisms/health/squareboxes.wav", "sounds/kivoisms/health/thatsbetter.wav"};

const char* const kIdleQuipFiles[kIdleQuips] = {
    "sounds/kivoisms/idle/arewewaiting.wav",        "sounds/kivoisms/idle/dumdeedum.wav",
    "sounds/kivoisms/idle/lakerssuck.wav",          "sounds/kivoisms/idle/natureschild.wav",
    "sounds/kivoisms/idle/professionalbowling.wav", "sounds/kivoisms/idle/whyamistandinghere.wav",
    "sounds/kivoisms/idle/maimingaliens.wav"};

const char* const kKillingQuipFiles[kKillingQuips] = {
    "sounds/kivoisms/killing/couldntfeltgood.wav",
    "sounds/kivoisms/killing/ewww.wav",
    "sounds/kivoisms/killing/feelallwarm.wav",
    "sounds/kivoisms/killing/greetingsfromearth.wav",
    "sounds/kivoisms/killing/guywithgun.wav",
    "sounds/kivoisms/killing/lovetowork.wav",
    "sounds/kivoisms/killing/neverhadsomuchfun.wav",
    "sounds/kivoisms/killing/pansy.wav",
    "sounds/kivoisms/killing/scumball.wav",
    "sounds/kivoisms/killing/sofulloflead.wav",
    "sounds/kivoisms/killing/somethingyoudontsee.wav",
    "sounds/kivoisms/killing/ugly.wav"};

const char* const kPainQuipFiles[kPainQuips] = {"sounds/kivoisms/pain/bullseyeonme.wav",
                                                "sounds/kivoisms/pain/milkcowtuesday.wav",
                                                "sounds/kivoisms/pain/nowimangry.wav",
                                                "sounds/kivoisms/pain/ouchie.wav",
                                                "sounds/kivoisms/pain/punchingbag.wav",
                                                "sounds/kivoisms/pain/reallyhatethat.wav",
                                                "sounds/kivoisms/pain/uh.wav"};

const char* const kWeaponQuipFiles[kWeaponQuips] = {
    "sounds/kivoisms/weapon/alwayswantedoneofthese.wav",
    "sounds/kivoisms/weapon/bighastriggercool.wav",
    "sounds/kivoisms/weapon/idontknowwhatitisbutilikeit.wav"};
