// Sound recipes: one synthesized effect per role (tap, pop-in, close, tile to rack, triple,
// coin, star, win, loss, bomb, glass, unlock, ...) and quiet music loops. The role comes from
// the look data; a name without a row gets the role its words suggest.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>

#include "tools/assetgen/Art.h"

namespace assetgen {

namespace {

// Turns a sound's name into the bytes of a mono 16-bit WAV, all in memory. makeSound asks
// soundRole for a role, synth mixes that role's tones and noise into a Track, and wav encodes the
// samples. soundFileName separately gives the name to write them under. Noise seeds are fixed and
// no mutable state is shared, so the same name and look data give the same bytes, whichever thread
// runs the job. kRate turns seconds into sample counts and also goes into the header, so the two
// must stay equal.
constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979;

void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xff));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xff));
}
// Low half first, as WAV is little-endian: 22050 (0x5622) becomes the bytes 22 56 00 00.
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

std::vector<uint8_t> wav(const std::vector<float>& samples) {
    std::vector<uint8_t> out;
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out.reserve(44 + dataBytes);
    for (char ch : std::string("RIFF")) out.push_back(static_cast<uint8_t>(ch));
    // The RIFF size leaves out its own tag and size field, so it is the 44-byte header less 8,
    // plus the samples.
    put32(out, 36 + dataBytes);
    for (char ch : std::string("WAVEfmt ")) out.push_back(static_cast<uint8_t>(ch));
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, kRate);
    // Bytes per second, then bytes per sample frame, then bits per sample. All three follow from
    // mono 16-bit and must change together with the sample format.
    put32(out, kRate * 2);
    put16(out, 2);
    put16(out, 16);
    for (char ch : std::string("data")) out.push_back(static_cast<uint8_t>(ch));
    put32(out, dataBytes);
    for (float s : samples) {
        // Overlapping notes add up and can pass full scale. Clamping first makes them flatten at
        // the peak; without it the 16-bit cast below would wrap a loud peak to the opposite sign.
        int v = static_cast<int>(std::lround(std::clamp(s, -1.f, 1.f) * 32767.f));
        put16(out, static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(v))));
    }
    return out;
}

struct Noise {
    uint32_t s = 22222;
    // The state wraps modulo 2^32. The low 8 bits are dropped because they repeat soonest in this
    // kind of generator, and the next 16 are scaled to -1 up to just under 1.
    double next() {
        s = s * 1664525u + 1013904223u;
        return ((s >> 8) & 0xffff) / 32768.0 - 1.0;
    }
};

class Track {
  public:
    // The buffer starts silent and its length is fixed here: 0.07 s gives 1543 + 1 samples. Tones
    // and noise are added into it, and whatever runs past the end is dropped.
    explicit Track(double seconds) : buf_(static_cast<size_t>(seconds * kRate) + 1, 0.f) {}

    // A tone from t0 lasting len: frequency f(t) (t from the note's start), partials
    // (relative frequency, gain), an attack and an exponential decay rate.
    void tone(double t0, double len, const std::function<double(double)>& f, double gain,
              std::vector<std::pair<double, double>> partials, double attack, double decay) {
        size_t start = static_cast<size_t>(t0 * kRate), n = static_cast<size_t>(len * kRate);
        std::vector<double> phase(partials.size(), 0.0);
        for (size_t i = 0; i < n && start + i < buf_.size(); ++i) {
            double t = static_cast<double>(i) / kRate;
            // A linear rise over the attack times an exponential fall. The floor of 1e-4 keeps an
            // attack of 0 from dividing by zero.
            double env = std::min(1.0, t / std::max(attack, 1e-4)) * std::exp(-t * decay);
            env *= std::min(1.0, (len - t) / 0.01);  // no click at the end
            double freq = f(t), v = 0;
            for (size_t p = 0; p < partials.size(); ++p) {
                // Phase is accumulated sample by sample because f may glide. Computing sin(2 * pi
                // * f(t) * t) instead would bend the pitch too far: for f = 320 + 2600t the heard
                // slope would be 5200.
                phase[p] += 2 * kPi * freq * partials[p].first / kRate;
                v += std::sin(phase[p]) * partials[p].second;
            }
            buf_[start + i] += static_cast<float>(gain * env * v);
        }
    }
    void note(double t0, double len, double freq, double gain, double decay,
              std::vector<std::pair<double, double>> partials = {{1, 1}}) {
        tone(
            t0, len, [freq](double) { return freq; }, gain, std::move(partials), 0.004, decay);
    }
    // Noise through a one-pole low-pass of the given strength (0 none .. 1 heavy).
    void noise(double t0, double len, double gain, double decay, double smooth, uint32_t seed) {
        Noise rnd;
        rnd.s = seed;
        size_t start = static_cast<size_t>(t0 * kRate), n = static_cast<size_t>(len * kRate);
        double y = 0;
        for (size_t i = 0; i < n && start + i < buf_.size(); ++i) {
            double t = static_cast<double>(i) / kRate;
            // Each sample keeps the share "smooth" of the last output, so 0 leaves the noise raw
            // and 1 would give silence.
            y = y * smooth + rnd.next() * (1 - smooth);
            double env =
                std::min(1.0, t / 0.002) * std::exp(-t * decay) * std::min(1.0, (len - t) / 0.01);
            // Smoothing also makes the noise quieter, so the last factor lifts it again: 0.93
            // gives a boost of 3.79.
            buf_[start + i] += static_cast<float>(gain * env * y * (1 + smooth * 3));
        }
    }
    // Returns a reference into the Track. synth returns by value, so the samples are copied out
    // before its local Track is destroyed.
    std::vector<float>& samples() { return buf_; }

  private:
    std::vector<float> buf_;
};

// Note 69 is 440 Hz and every 12 steps double it, so 81 gives 880 Hz.
double midi(double n) {
    return 440.0 * std::pow(2.0, (n - 69) / 12.0);
}

// The upper partials sit slightly off whole multiples, which gives the metallic ring. The gains
// sum to 1.13, so a note can peak a little above its own gain.
const std::vector<std::pair<double, double>> kBell = {
    {1, 0.7}, {2.01, 0.25}, {3.02, 0.12}, {4.2, 0.06}};
const std::vector<std::pair<double, double>> kSquareish = {{1, 0.7}, {3, 0.22}, {5, 0.1}};
const std::vector<std::pair<double, double>> kSaw = {{1, 0.6}, {2, 0.3}, {3, 0.2}, {4, 0.14}};

// The role strings here must match the list in soundRole. A role listed there without a branch
// here would silently become the chime.
std::vector<float> synth(const std::string& role) {
    if (role == "tap") {
        Track t(0.07);
        t.note(0, 0.07, 1500, 0.45, 60, {{1, 1}, {2.7, 0.3}});
        t.noise(0, 0.02, 0.25, 200, 0.2, 7);
        return t.samples();
    }
    if (role == "popin") {
        Track t(0.2);
        t.tone(
            0, 0.2, [](double x) { return 320 + 2600 * x; }, 0.5, {{1, 1}, {2, 0.2}}, 0.01, 12);
        return t.samples();
    }
    if (role == "close") {
        Track t(0.18);
        t.tone(
            0, 0.18, [](double x) { return 900 - 3000 * x; }, 0.45, {{1, 1}, {2, 0.15}}, 0.005, 14);
        return t.samples();
    }
    if (role == "move") {
        Track t(0.12);
        t.note(0, 0.12, 520, 0.5, 38, {{1, 1}, {2.5, 0.35}});
        t.noise(0, 0.03, 0.2, 120, 0.6, 9);
        return t.samples();
    }
    if (role == "triple") {
        Track t(0.6);
        double n[3] = {84, 88, 91};
        for (int i = 0; i < 3; ++i) t.note(i * 0.07, 0.45, midi(n[i]), 0.3, 7, kBell);
        return t.samples();
    }
    if (role == "coin") {
        Track t(0.35);
        t.note(0, 0.08, midi(83), 0.35, 6, kSquareish);
        // Starts exactly when the first note has faded out, so the two notes don't overlap.
        t.note(0.08, 0.27, midi(88), 0.35, 9, kSquareish);
        return t.samples();
    }
    if (role == "star") {
        Track t(0.6);
        for (int i = 0; i < 6; ++i) t.note(i * 0.05, 0.3, midi(91 + i * 2), 0.18, 10, kBell);
        t.tone(
            0, 0.6, [](double x) { return 1200 + 1800 * x; }, 0.08, {{1, 1}}, 0.05, 4);
        return t.samples();
    }
    if (role == "win") {
        Track t(1.4);
        double n[4] = {72, 76, 79, 84};
        for (int i = 0; i < 4; ++i) t.note(i * 0.13, 0.5, midi(n[i]), 0.28, 4, kSquareish);
        // The four notes return together as a chord at 0.55 s, at half the gain since they stack,
        // and end with the track at 1.4 s.
        for (double m : {72.0, 76.0, 79.0, 84.0}) t.note(0.55, 0.85, midi(m), 0.14, 2.5, kBell);
        return t.samples();
    }
    if (role == "loss") {
        Track t(1.3);
        double n[4] = {67, 66, 65, 64};
        for (int i = 0; i < 4; ++i) {
            double f = midi(n[i]);
            // Four falling semitones, the last held longer and decaying more slowly. It starts at
            // 0.66 s and ends at 1.26 s, inside the 1.3 s track.
            double len = i == 3 ? 0.6 : 0.22;
            t.tone(
                i * 0.22, len, [f](double x) { return f * (1 + 0.012 * std::sin(x * 30)); }, 0.3,
                kSaw, 0.02, i == 3 ? 2.5 : 4);
        }
        return t.samples();
    }
    if (role == "bomb") {
        Track t(0.7);
        t.noise(0, 0.7, 0.7, 6, 0.93, 13);
        t.tone(
            0, 0.5, [](double x) { return 90 - 60 * x; }, 0.6, {{1, 1}}, 0.003, 7);
        return t.samples();
    }
    if (role == "glass") {
        Track t(0.45);
        t.noise(0, 0.1, 0.35, 40, 0.0, 17);
        double pings[5] = {2900, 3700, 4400, 3300, 5100};
        // The last ping starts at 0.15 s and ends at 0.45 s, the track's full length; a sixth
        // would be cut off.
        for (int i = 0; i < 5; ++i)
            t.note(0.01 + i * 0.035, 0.3, pings[i], 0.12, 14, {{1, 1}, {2.3, 0.3}});
        return t.samples();
    }
    if (role == "unlock") {
        Track t(0.7);
        t.noise(0, 0.015, 0.4, 300, 0.3, 5);
        t.note(0.04, 0.12, midi(76), 0.3, 14, kSquareish);
        t.note(0.12, 0.55, midi(83), 0.3, 4, kBell);
        t.tone(
            0.12, 0.5, [](double x) { return 2200 + 1500 * x; }, 0.06, {{1, 1}}, 0.05, 5);
        return t.samples();
    }
    if (role == "pop") {
        Track t(0.1);
        t.tone(
            0, 0.1, [](double x) { return 1300 - 8000 * x; }, 0.5, {{1, 1}}, 0.002, 25);
        return t.samples();
    }
    if (role == "whoosh") {
        Track t(0.35);
        t.noise(0, 0.35, 0.5, 5, 0.85, 21);
        return t.samples();
    }
    if (role == "spin") {
        Track t(0.9);
        double at = 0;
        // Gaps grow by 6 ms (30, 36, 42, ...), like a wheel slowing down. That makes 13 ticks, the
        // last at 0.756 s, since the next would fall at 0.858 s. The seed changes per tick so the
        // clicks differ.
        for (int i = 0; at < 0.85; ++i) {
            t.noise(at, 0.015, 0.4, 200, 0.2, 30 + i);
            t.note(at, 0.03, 1900, 0.15, 80);
            at += 0.03 + i * 0.006;
        }
        return t.samples();
    }
    if (role == "reward") {
        Track t(0.9);
        double n[5] = {79, 83, 86, 91, 95};
        for (int i = 0; i < 5; ++i) t.note(i * 0.06, 0.6, midi(n[i]), 0.2, 5, kBell);
        return t.samples();
    }
    if (role == "music") {
        // Eight bars of a calm progression with a soft arpeggio, quiet, ending where it began
        // so the loop is seamless.
        Track t(8.0);
        const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
        for (int bar = 0; bar < 4; ++bar) {
            double b0 = bar * 2.0;
            for (int k = 0; k < 3; ++k)
                t.tone(
                    b0, 2.0, [f = midi(chords[bar][k])](double) { return f; }, 0.05,
                    {{1, 1}, {2, 0.2}}, 0.4, 0.6);
            for (int s = 0; s < 8; ++s) {
                // Walks the chord up and back, 0 1 2 1, twice per chord. Step 3 is mapped to 1
                // because a chord has just three notes.
                int idx = (s % 4 == 3) ? 1 : s % 4;
                t.note(b0 + s * 0.25, 0.4, midi(chords[bar][idx] + 12), 0.07, 6, kBell);
            }
        }
        return t.samples();
    }
    // "chime": a plain two-note chime for anything else.
    Track t(0.3);
    t.note(0, 0.15, midi(81), 0.3, 10, kBell);
    t.note(0.1, 0.2, midi(86), 0.25, 10, kBell);
    return t.samples();
}

std::string lowered(const std::string& s) {
    std::string out = s;
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

std::string soundRole(const LookBook& book, const std::string& name) {
    // Roles that synth can play. A look row whose role isn't one of these is ignored and the
    // name's words decide instead.
    static const std::vector<std::string> roles = {
        "tap",  "popin", "close",  "move", "triple", "coin", "star",   "win",   "loss",
        "bomb", "glass", "unlock", "pop",  "whoosh", "spin", "reward", "music", "chime"};
    if (const Look* l = book.find(name)) {
        if (std::find(roles.begin(), roles.end(), l->role) != roles.end()) return l->role;
    }
    std::string n = lowered(name);
    // Table order decides, not position in the name: "Button_Close" is a tap because "button"
    // comes before "close". Matches are plain substrings of the whole path, so "slice" counts as
    // "ice". Put a new word above any broader one it must beat.
    static const std::vector<std::pair<const char*, const char*>> words = {
        {"music", "music"},  {"tap", "tap"},       {"button", "tap"},    {"open", "popin"},
        {"close", "close"},  {"move", "move"},     {"coin", "coin"},     {"star", "star"},
        {"complete", "win"}, {"complte", "win"},   {"win", "win"},       {"fail", "loss"},
        {"lose", "loss"},    {"bomb", "bomb"},     {"blast", "bomb"},    {"glass", "glass"},
        {"ice", "glass"},    {"unlock", "unlock"}, {"pop", "pop"},       {"bubble", "pop"},
        {"spin", "spin"},    {"wheel", "spin"},    {"reward", "reward"}, {"gift", "reward"},
        {"sparkle", "star"}, {"match", "triple"},  {"whoosh", "whoosh"}, {"fly", "whoosh"},
    };
    for (const auto& [word, role] : words)
        if (n.find(word) != std::string::npos) return role;
    return "chime";
}

// Names that differ only in extension share one output: "tap.ogg" and "tap.mp3" both give
// "tap.wav", and main keeps the first.
std::string soundFileName(const std::string& name) {
    size_t slash = name.rfind('/');
    size_t dot = name.rfind('.');
    // A dot counts as an extension only inside the last path part and not as its first character.
    // So "v1.2/tap" becomes "v1.2/tap.wav" and "sfx/.tap" becomes "sfx/.tap.wav", while
    // "sfx/tap.mp3" becomes "sfx/tap.wav".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) ||
        dot == (slash == std::string::npos ? 0 : slash + 1)) {
        return name + ".wav";
    }
    return name.substr(0, dot) + ".wav";
}

std::vector<uint8_t> makeSound(const LookBook& book, const std::string& name) {
    return wav(synth(soundRole(book, name)));
}

}  // namespace assetgen
