/*
 * Reads a particle description, then emits, moves and retires the particles it describes. init
 * fills desc_ from a cache shared by all systems or from parse, which passes everything through
 * Bound, so update can rely on finite values and a max that is not negative. onEnter schedules
 * update, which runs until emission has ended and the last particle is gone, then unschedules
 * itself and may remove the node. resetSystem starts the cycle again.
 */
#include "engine/core/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>
#include <unordered_map>

#include "engine/services/Assets.h"
#include "engine/services/Log.h"

namespace eng {

namespace {

// A count written as a number, saturated to what an int holds (not a number reads as -1, which
// no bound lets through).
int SaturatedCount(float v) {
    if (!std::isfinite(v)) return v > 0 ? std::numeric_limits<int>::max() : -1;
    // Casting a float that an int cannot hold is undefined, so the ends are caught first.
    // 2147483520 is the largest float below 2^31, where floats lie 128 apart.
    if (v >= 2147483520.f) return std::numeric_limits<int>::max();
    if (v <= -2147483520.f) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// A colour channel as written; anything beyond 0..255 is taken as the nearest of the two and
// noted.
uint8_t Channel(int v, bool& outside) {
    outside = outside || v < 0 || v > 255;
    return static_cast<uint8_t>(std::clamp(v, 0, 255));
}

}  // namespace

bool ParticleSystem::Bound(Description& d, const std::string& file) {
    // What a particle effect can use, field by field: a long effect, a few hundred particles
    // alive at once, each at most a screen's size and speed.
    struct Field {
        const char* name;
        float* value;
        float lo, hi, fallback;
    };
    const Description defaults;
    const Field fields[] = {
        {"duration", &d.duration, -1.f, 3600.f, defaults.duration},
        {"rate", &d.rate, 0.f, kMaxRate, defaults.rate},
        {"life", &d.life, 0.f, kMaxLife, defaults.life},
        {"speed", &d.speed, -kMaxSpeed, kMaxSpeed, defaults.speed},
        {"spread", &d.spread, 0.f, 360.f, defaults.spread},
        {"angle", &d.angle, -360.f, 360.f, defaults.angle},
        {"size", &d.size, 0.f, kMaxSize, defaults.size},
        {"gravity_y", &d.gravityY, -kMaxGravity, kMaxGravity, defaults.gravityY},
    };
    std::string notes;
    auto note = [&](const char* name, double was, double now) {
        char buf[128];
        std::snprintf(buf, sizeof buf, "%s%s %g (now %g)", notes.empty() ? "" : ", ", name, was,
                      now);
        notes += buf;
    };
    // Any negative length emits for ever, as -1 does.
    if (std::isfinite(d.duration) && d.duration < 0) d.duration = -1.f;
    for (const Field& f : fields) {
        const float was = *f.value;
        // std::clamp would let a NaN through, so non-finite values, infinities included, take the
        // default. A finite rate of 5000 becomes 1000 and is noted.
        const float now = std::isfinite(was) ? std::clamp(was, f.lo, f.hi) : f.fallback;
        if (now == was) continue;
        note(f.name, was, now);
        *f.value = now;
    }
    if (d.max < 0 || d.max > kMaxParticles) {
        const int now = std::clamp(d.max, 0, kMaxParticles);
        note("max", d.max, now);
        d.max = now;
    }
    if (notes.empty()) return false;
    logf(LogLevel::Warning, "particle description \"%s\": %s outside what an effect can use",
         file.c_str(), notes.c_str());
    return true;
}

ParticleSystem::Description ParticleSystem::parse(const std::string& text,
                                                  const std::string& file) {
    Description d;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        std::string key;
        // Skips blank lines and lines whose first visible character is '#'.
        if (!(ls >> key) || key[0] == '#') continue;
        if (key == "texture") {
            std::string name;
            // Reads to the end of the line, so a name may contain spaces; the loop below trims
            // trailing blanks and the '\r' of Windows line ends.
            std::getline(ls >> std::ws, name);
            while (!name.empty() &&
                   (name.back() == ' ' || name.back() == '\t' || name.back() == '\r'))
                name.pop_back();
            d.texture = name;
            continue;
        }
        if (key == "color") {
            // Channels left off the end of the line keep 255, so `color 255 0 0` is opaque red.
            int r = 255, g = 255, b = 255, a = 255;
            ls >> r >> g >> b >> a;
            bool outside = false;
            d.color = {Channel(r, outside), Channel(g, outside), Channel(b, outside),
                       Channel(a, outside)};
            if (outside) {
                logf(LogLevel::Warning,
                     "particle description \"%s\": color %d %d %d %d outside 0..255 (now %d %d "
                     "%d %d)",
                     file.c_str(), r, g, b, a, d.color.r, d.color.g, d.color.b, d.color.a);
            }
            continue;
        }
        float v = 0;
        if (!(ls >> v)) continue;
        if (key == "duration")
            d.duration = v;
        else if (key == "rate")
            d.rate = v;
        else if (key == "life")
            d.life = v;
        else if (key == "speed")
            d.speed = v;
        else if (key == "spread")
            d.spread = v;
        else if (key == "angle")
            d.angle = v;
        else if (key == "size")
            d.size = v;
        else if (key == "gravity_y")
            d.gravityY = v;
        else if (key == "max")
            d.max = SaturatedCount(v);
    }
    // Runs after the last line, so a key given twice is judged by its final value and all notes
    // share one log line.
    Bound(d, file);
    return d;
}

bool ParticleSystem::init(const std::string& file) {
    setAnchorPoint({0.5f, 0.5f});
    file_ = file;
    // A description is read once per file of the pack: a screen may make hundreds of systems.
    static std::unordered_map<std::string, Description> parsed;
    AssetCatalog& catalog = AssetCatalog::instance();
    const std::string key = catalog.packDir() + "/" + file;
    // The key holds the pack directory, so the same file name in another pack is read anew. A file
    // that was not found is not cached and is looked up again by the next system.
    if (auto it = parsed.find(key); it != parsed.end() && catalog.knows(file)) {
        // A copy, so setTexture on one system leaves the cached description unchanged.
        desc_ = it->second;
    } else {
        std::string path = catalog.pathFor(file);
        std::ifstream in(path);
        if (path.empty() || !in) {
            if (!catalog.knows(file)) catalog.noteUse(file);
            logf(LogLevel::Warning, "particle description \"%s\" not found; using defaults",
                 file.c_str());
        } else {
            std::stringstream ss;
            ss << in.rdbuf();
            desc_ = parse(ss.str(), file);
            parsed[key] = desc_;
        }
    }
    // Seeds the generator from the name: systems of the same file emit the same sequence of
    // directions. The unsigned char cast keeps bytes above 127 independent of whether char is
    // signed.
    for (char c : file) rng_ = rng_ * 31u + static_cast<unsigned char>(c);
    return true;
}

void ParticleSystem::setTexture(const std::string& picture) {
    desc_.texture = picture;
    // Asked for like a sprite's picture: a name the manifest lacks is logged and recorded.
    if (!picture.empty()) AssetCatalog::instance().pictureSize(picture);
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::start() {
    resetSystem();
}

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0.f;
    emitCarry_ = 0.f;
    particles_.clear();
    // A finished system has unscheduled its update, so a restart must ask again. Outside the
    // running tree, onEnter does it.
    if (isRunning()) scheduleUpdate();
}

// Ends emission only; living particles play out their time in update.
void ParticleSystem::stopSystem() {
    active_ = false;
}

void ParticleSystem::update(float dt) {
    constexpr float kRad = 3.14159265f / 180.f;
    if (active_) {
        elapsed_ += dt;
        // Takes effect from the next step: this one still emits below.
        if (desc_.duration >= 0 && elapsed_ >= desc_.duration) active_ = false;
        // Carries fractions between frames: rate 30 at 60 frames a second adds 0.5 each time,
        // giving a particle every second frame.
        emitCarry_ += desc_.rate * dt;
        while (emitCarry_ >= 1.f && static_cast<int>(particles_.size()) < desc_.max) {
            emitCarry_ -= 1.f;
            rng_ = rng_ * 1664525u + 1013904223u;
            // The upper 24 bits over 2^24 give a value from 0 to just below 1, so spread 40 around
            // angle 90 yields 70 up to almost 110 degrees.
            float r = static_cast<float>(rng_ >> 8) / 16777216.f;
            float a = (desc_.angle + (r - 0.5f) * desc_.spread) * kRad;
            Particle p;
            p.vel = {std::cos(a) * desc_.speed, std::sin(a) * desc_.speed};
            p.life = desc_.life;
            p.size = desc_.size;
            particles_.push_back(p);
        }
        // At the particle limit the carry would pile up and burst out once places came free; at
        // most one particle is kept owing.
        if (emitCarry_ > 1.f) emitCarry_ = 1.f;
    }
    for (auto& p : particles_) {
        p.age += dt;
        p.vel.y += desc_.gravityY * dt;
        p.pos += p.vel * dt;
    }
    // With life 0 a particle is removed in the very step that emitted it.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
    if (!active_ && particles_.empty()) {
        unscheduleUpdate();
        // Comes last; the node stays valid until update returns because detachChild defers the
        // release.
        if (autoRemove_) removeFromParent();
    }
}

}  // namespace eng
