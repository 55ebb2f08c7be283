// make_sounds: makes every sound the game loads, as 16-bit mono PCM at
// 22050 Hz under the run folder: weapon and pickup effects, the explosion,
// music and ambience loops, the crystal puzzle's six tones (clearly different
// pitches), the enemy voices, the level sounds and the player's quips. The
// quips are spoken by espeak-ng from the words of their file names when its
// path is given, and are short tones otherwise.
#include <spawn.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "SoundSynth.h"
#include "WavWriter.h"

// Builds every game sound from the synthesiser's pieces and writes each as 16-bit mono WAV below
// the run folder. The effects table pairs each output path with a generator, and main runs them in
// order, stopping at the first failed write. The quips then go through speak, which runs espeak-ng
// into a scratch file and reads it back. An empty result (no espeak path, a failed run, or a WAV
// that readMonoWav16 rejects) falls back to a pair of tones whose pitch depends on the quip's
// index. The environment declared here is passed unchanged to the spawned espeak-ng process.
extern char** environ;

using namespace content;

namespace {

Samples gunshot(double body, double tau, std::uint32_t seed)
{
    // The noise runs for five decay constants, by which point the level has fallen to about e^-5,
    // under 1% of its start.
    Samples s = noise(tau * 5, 1.0, seed);
    lowPass(s, body);
    decay(s, tau);
    Samples thump = sweep(160, 50, 0.12, 0.8);
    decay(thump, 0.04);
    // A falling 160-to-50 Hz thump is layered at the start to give the shot a body below the
    // filtered noise.
    mixInto(s, thump);
    normalise(s, 0.9);
    return s;
}

Samples click(double pitch, std::uint32_t seed)
{
    Samples s = noise(0.12, 1.0, seed);
    lowPass(s, pitch);
    decay(s, 0.015);
    normalise(s, 0.7);
    return s;
}

Samples reload(std::uint32_t seed)
{
    Samples s = click(4000, seed);
    // Three clicks at 0, 0.18 and 0.32 s. The last one grows the buffer to 7056 + 2646 = 9702
    // samples.
    mixInto(s, click(2500, seed + 1), 0.18);
    mixInto(s, click(5000, seed + 2), 0.32);
    return s;
}

Samples explosion()
{
    Samples s = noise(2.0, 1.0, 99);
    lowPass(s, 600);
    decay(s, 0.45);
    Samples boom = sweep(90, 30, 0.8, 1.0);
    decay(boom, 0.25);
    mixInto(s, boom);
    normalise(s, 0.95);
    return s;
}

Samples ambience(double cutoff, double base, std::uint32_t seed)
{
    Samples s = noise(6.5, 1.0, seed);
    lowPass(s, cutoff);
    // Filtering twice gives a steeper roll-off than one pole.
    lowPass(s, cutoff);
    // Normalising before adding the tone fixes the noise at 0.5, so the tone's 0.12 amplitude sets
    // a known balance.
    normalise(s, 0.5);
    mixInto(s, tone(base, 6.5, 0.12, 3));
    // Takes 0.5 s off, leaving a 6.0 s loop. The cross-fade can change peaks, so the level is
    // normalised again.
    makeLoop(s, 0.5);
    normalise(s, 0.5);
    return s;
}

// A short tune of whole beats: bass, chords and a kick on every beat.
Samples song(const std::vector<double>& roots, double beat, bool busy)
{
    Samples s;
    const double bar = beat * 4;
    for (std::size_t b = 0; b < roots.size(); ++b) {
        const double at = b * bar, root = roots[b];
        // Chord notes sit an octave above the root, at ratios 1, 1.26 and 1.5, about a major triad
        // in equal temperament.
        Samples chord = tone(root * 2, bar, 0.12, 2);
        mixInto(chord, tone(root * 2 * 1.26, bar, 0.1, 2));
        mixInto(chord, tone(root * 2 * 1.5, bar, 0.1, 2));
        fade(chord, 0.02, 0.05);
        mixInto(s, chord, at);
        for (int k = 0; k < 4; ++k) {
            // The bass note lasts 0.9 of a beat and decays, so successive notes do not run into
            // each other.
            Samples bass = tone(root, beat * 0.9, 0.35, 3);
            decay(bass, beat * 0.6);
            fade(bass, 0.005, 0.02);
            mixInto(s, bass, at + k * beat);
            Samples kick = sweep(120, 40, 0.15, 0.7);
            decay(kick, 0.05);
            mixInto(s, kick, at + k * beat);
            // In busy songs a short noise hat is placed on each off-beat, half a beat after the
            // kick.
            if (busy) {
                Samples hat = noise(0.05, 0.25, 7 + k);
                decay(hat, 0.01);
                mixInto(s, hat, at + k * beat + beat / 2);
            }
        }
    }
    // Sets the length to exactly the whole bars, e.g. 4 roots at beat 0.5 give 8 s, which is
    // 176400 samples, so the song loops on a bar boundary.
    s.resize(static_cast<std::size_t>(std::lround(roots.size() * bar * kSoundRate)), 0.0f);
    normalise(s, 0.8);
    return s;
}

// A steady bell-like tone of whole cycles with a gentle tremolo; loops cleanly.
Samples crystal(double frequency)
{
    Samples s = tone(frequency, 1.0, 0.4, 3);
    // A 4 Hz tremolo over 1 s completes exactly four cycles.
    tremolo(s, 4, 0.25);
    normalise(s, 0.6);
    return s;
}

Samples arpeggio(const std::vector<double>& notes, double step, double tail)
{
    Samples s;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        // Each note lasts step + tail and starts step after the previous one, so with step 0 (the
        // chord sound) all notes start together.
        Samples n = tone(notes[i], step + tail, 0.4, 3);
        // The decay constant is a third of the note length, so each note fades to about e^-3 by
        // its end.
        decay(n, (step + tail) / 3);
        fade(n, 0.005, 0.05);
        mixInto(s, n, i * step);
    }
    normalise(s, 0.8);
    return s;
}

Samples voice(double f0, double f1, double wobble, std::uint32_t seed)
{
    Samples s = sweep(f0, f1, 1.0, 0.5);
    // The second sweep starts at 1.0 s and runs back from f1 to f0, so the 2 s voice rises and
    // then falls to its starting pitch.
    mixInto(s, sweep(f1, f0, 1.0, 0.5), 1.0);
    tremolo(s, wobble, 0.6);
    Samples breath = noise(2.0, 0.2, seed);
    lowPass(breath, 800);
    mixInto(s, breath);
    normalise(s, 0.6);
    return s;
}

Samples flame()
{
    Samples s = noise(0.8, 1.0, 55);
    lowPass(s, 1500);
    // A 13 Hz tremolo gives the flicker, and the 0.3 s fade-out ends the burst.
    tremolo(s, 13, 0.4);
    fade(s, 0.03, 0.3);
    normalise(s, 0.8);
    return s;
}

Samples dart()
{
    Samples s = noise(0.25, 1.0, 66);
    lowPass(s, 3000);
    decay(s, 0.05);
    // A falling whistle from 1800 to 600 Hz is laid over the noise burst.
    mixInto(s, sweep(1800, 600, 0.15, 0.3));
    normalise(s, 0.7);
    return s;
}

struct Quip {
    const char* path;
    const char* words;
};

// Each path is written as sounds/kivoisms/<path>.wav, and the words are the text given to
// espeak-ng.
const Quip kQuips[] = {
    {"health/ah", "ah"},
    {"health/drkivo", "doctor kivo"},
    {"health/feelallwarm", "feel all warm"},
    {"health/sigh", "sigh"},
    {"health/squareboxes", "square boxes"},
    {"health/thatsbetter", "that's better"},
    {"idle/arewewaiting", "are we waiting"},
    {"idle/dumdeedum", "dum dee dum"},
    {"idle/lakerssuck", "lakers suck"},
    {"idle/natureschild", "nature's child"},
    {"idle/professionalbowling", "professional bowling"},
    {"idle/whyamistandinghere", "why am I standing here"},
    {"idle/maimingaliens", "maiming aliens"},
    {"killing/couldntfeltgood", "couldn't felt good"},
    {"killing/ewww", "ewww"},
    {"killing/feelallwarm", "feel all warm"},
    {"killing/greetingsfromearth", "greetings from earth"},
    {"killing/guywithgun", "guy with gun"},
    {"killing/lovetowork", "love to work"},
    {"killing/neverhadsomuchfun", "never had so much fun"},
    {"killing/pansy", "pansy"},
    {"killing/scumball", "scum ball"},
    {"killing/sofulloflead", "so full of lead"},
    {"killing/somethingyoudontsee", "something you don't see"},
    {"killing/ugly", "ugly"},
    {"pain/bullseyeonme", "bullseye on me"},
    {"pain/milkcowtuesday", "milk cow tuesday"},
    {"pain/nowimangry", "now I'm angry"},
    {"pain/ouchie", "ouchie"},
    {"pain/punchingbag", "punching bag"},
    {"pain/reallyhatethat", "really hate that"},
    {"pain/uh", "uh"},
    {"weapon/alwayswantedoneofthese", "always wanted one of these"},
    {"weapon/bighastriggercool", "big has trigger cool"},
    {"weapon/idontknowwhatitisbutilikeit", "I don't know what it is but I like it"},
};

// Speaks `words` with espeak-ng into `scratch`; empty when that fails.
Samples speak(const std::string& espeak, const std::string& words, const std::string& scratch)
{
    // With no espeak-ng path nothing is run, and the caller falls back to quipTone.
    if (espeak.empty())
        return {};
    // The en-us voice, pitch 35 and speed 165, writing a WAV to the scratch path with the words as
    // the last argument.
    std::vector<std::string> args = {espeak, "-v",  "en-us", "-p",    "35",
                                     "-s",   "165", "-w",    scratch, words};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn does not search PATH, so espeak must be a path to the program itself.
    if (posix_spawn(&pid, espeak.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return {};
    int status = 0;
    // Anything other than a normal exit with status 0 counts as failure.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    // An output that readMonoWav16 rejects (such as another sample rate) also comes back empty, so
    // the quip falls back to tones.
    Samples s = readMonoWav16(scratch);
    std::filesystem::remove(scratch);
    if (!s.empty())
        normalise(s, 0.9);
    return s;
}

Samples quipTone(std::size_t index)
{
    // Two notes a third of the way apart in pitch, raised 20 Hz per index so each quip sounds
    // different. The last of the 35 quips (index 34) uses 980 and 1080 Hz.
    return arpeggio({300.0 + 20 * index, 400.0 + 20 * index}, 0.12, 0.1);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: make_sounds RUN_FOLDER SCRATCH_FOLDER [ESPEAK_NG]\n");
        return 2;
    }
    const std::string run = argv[1], scratch = argv[2];
    // Without the optional argument the string stays empty, and every quip becomes a tone.
    const std::string espeak = argc == 4 ? argv[3] : "";
    // The scratch folder must exist before espeak-ng writes its file into it.
    std::filesystem::create_directories(scratch);

    const std::vector<std::pair<std::string, std::function<Samples()>>> effects = {
        {"sounds/ambient/ambient1.wav", [] { return ambience(300, 55, 1); }},
        {"sounds/ambient/ambient2.wav", [] { return ambience(500, 41, 2); }},
        {"sounds/ambient/menuhum.wav", [] { return ambience(200, 110, 3); }},
        {"sounds/songs/song1.wav",
         [] {
             // Four bars of four 0.5 s beats, about 8 s. The roots are bass pitches in Hz.
             return song({110, 87.31, 98, 82.41}, 0.5, false);
         }},
        {"sounds/songs/Rap.wav",
         [] {
             return song({73.42, 73.42, 98, 87.31}, 0.42, true);
         }},
        {"sounds/HandgunFire.wav", [] { return gunshot(2500, 0.06, 10); }},
        {"sounds/MachineGunFire.wav", [] { return gunshot(3500, 0.04, 11); }},
        {"sounds/AntiMatterLauncherFire.wav", [] { return gunshot(900, 0.15, 12); }},
        {"sounds/dartgun.wav", dart},
        {"sounds/OutOfAmmo.wav", [] { return click(2000, 13); }},
        {"sounds/explosion.wav", explosion},
        {"sounds/Handgun/HandgunReload.wav", [] { return reload(20); }},
        {"sounds/machinegun/machinegunReload.wav", [] { return reload(21); }},
        {"sounds/ASR/ASRReload.wav", [] { return reload(22); }},
        {"sounds/AntiMatterLauncher/AntiMatterLauncherReload.wav", [] { return reload(23); }},
        {"sounds/Flamesleeve/FlamesleeveReload.wav", [] { return reload(24); }},
        {"sounds/Handgun/HandgunEmpty.wav", [] { return click(3000, 30); }},
        {"sounds/machinegun/machinegunEmpty.wav", [] { return click(3200, 31); }},
        {"sounds/ASR/ASREmpty.wav", [] { return click(3400, 32); }},
        {"sounds/AntiMatterLauncher/AntiMatterLauncherEmpty.wav", [] { return click(3600, 33); }},
        {"sounds/Flamesleeve/FlamesleeveEmpty.wav", [] { return click(3800, 34); }},
        {"sounds/puzzle/crystal1.wav", [] { return crystal(523); }},
        {"sounds/puzzle/crystal2.wav", [] { return crystal(587); }},
        {"sounds/puzzle/crystal3.wav", [] { return crystal(659); }},
        {"sounds/puzzle/crystal4.wav", [] { return crystal(784); }},
        {"sounds/puzzle/crystal5.wav", [] { return crystal(880); }},
        {"sounds/puzzle/crystal6.wav", [] { return crystal(1047); }},
        {"sounds/puzzle/chord.wav",
         [] {
             // Step 0 sounds the three notes together as one chord with a 1.5 s tail.
             return arpeggio({523, 659, 784}, 0.0, 1.5);
         }},
        {"sounds/puzzle/puzzlesolve.wav",
         [] {
             return arpeggio({523, 659, 784, 1047, 1319}, 0.15, 0.8);
         }},
        {"sounds/flamesleeve/flamesleeve.wav", flame},
        {"sounds/misc/portalwarp.wav",
         [] {
             Samples s = tone(70, 3.0, 0.3, 4);
             mixInto(s, tone(105, 3.0, 0.2, 2));
             tremolo(s, 3, 0.5);
             normalise(s, 0.6);
             return s;
         }},
        {"sounds/credits/fanfare.wav",
         [] {
             return arpeggio({392, 523, 659, 784}, 0.2, 1.0);
         }},
        {"sounds/Duvova/DuvovaNormal.wav", [] { return voice(600, 1200, 9, 40); }},
        {"sounds/Rarizor/RarizorNormal.wav", [] { return voice(180, 240, 3, 41); }},
        {"sounds/Zozided/ZozidedNormal.wav", [] { return voice(300, 150, 6, 42); }},
        {"sounds/Boss/Endboss.wav", [] { return voice(60, 90, 2, 43); }},
    };

    // Creates the file's folders, converts the samples to 16-bit PCM and writes one channel at
    // kSoundRate.
    auto save = [&](const std::string& path, const Samples& s) {
        const std::string full = run + "/" + path;
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        if (!writeWav16(full, 1, kSoundRate, toPcm16(s))) {
            std::fprintf(stderr, "make_sounds: cannot write %s\n", full.c_str());
            return false;
        }
        return true;
    };
    for (const auto& [path, make] : effects)
        if (!save(path, make()))
            return 1;
    std::size_t spoken = 0, index = 0;
    for (const Quip& q : kQuips) {
        Samples s = speak(espeak, q.words, scratch + "/quip.wav");
        // The fallback tone uses the quip's position in kQuips whether or not earlier quips were
        // spoken, so each quip's tone stays the same.
        if (s.empty())
            s = quipTone(index);
        else
            ++spoken;
        if (!save(std::string("sounds/kivoisms/") + q.path + ".wav", s))
            return 1;
        ++index;
    }
    // The total counts every effect plus every quip; spoken counts only those voiced by espeak-ng.
    std::printf("make_sounds: %zu sounds, %zu quips spoken\n", effects.size() + index, spoken);
    return 0;
}
