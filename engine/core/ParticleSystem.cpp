#include "engine/core/ParticleSystem.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "engine/services/Assets.h"
#include "engine/services/Log.h"

namespace eng {

ParticleSystem::Description ParticleSystem::parse(const std::string& text) {
    Description d;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        std::string key;
        if (!(ls >> key) || key[0] == '#') continue;
        if (key == "texture") {
            std::string name;
            std::getline(ls >> std::ws, name);
            while (!name.empty() &&
                   (name.back() == ' ' || name.back() == '\t' || name.back() == '\r'))
                name.pop_back();
            d.texture = name;
            continue;
        }
        if (key == "color") {
            int r = 255, g = 255, b = 255, a = 255;
            ls >> r >> g >> b >> a;
            d.color = {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b),
                       static_cast<uint8_t>(a)};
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
            d.max = static_cast<int>(v);
    }
    return d;
}

bool ParticleSystem::init(const std::string& file) {
    setAnchorPoint({0.5f, 0.5f});
    file_ = file;
    // A description is read once per file of the pack: a screen may make hundreds of systems.
    static std::unordered_map<std::string, Description> parsed;
    AssetCatalog& catalog = AssetCatalog::instance();
    const std::string key = catalog.packDir() + "/" + file;
    if (auto it = parsed.find(key); it != parsed.end() && catalog.knows(file)) {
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
            desc_ = parse(ss.str());
            parsed[key] = desc_;
        }
    }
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
    if (isRunning()) scheduleUpdate();
}

void ParticleSystem::stopSystem() {
    active_ = false;
}

void ParticleSystem::update(float dt) {
    constexpr float kRad = 3.14159265f / 180.f;
    if (active_) {
        elapsed_ += dt;
        if (desc_.duration >= 0 && elapsed_ >= desc_.duration) active_ = false;
        emitCarry_ += desc_.rate * dt;
        while (emitCarry_ >= 1.f && static_cast<int>(particles_.size()) < desc_.max) {
            emitCarry_ -= 1.f;
            rng_ = rng_ * 1664525u + 1013904223u;
            float r = static_cast<float>(rng_ >> 8) / 16777216.f;
            float a = (desc_.angle + (r - 0.5f) * desc_.spread) * kRad;
            Particle p;
            p.vel = {std::cos(a) * desc_.speed, std::sin(a) * desc_.speed};
            p.life = desc_.life;
            p.size = desc_.size;
            particles_.push_back(p);
        }
        if (emitCarry_ > 1.f) emitCarry_ = 1.f;
    }
    for (auto& p : particles_) {
        p.age += dt;
        p.vel.y += desc_.gravityY * dt;
        p.pos += p.vel * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
    if (!active_ && particles_.empty()) {
        unscheduleUpdate();
        if (autoRemove_) removeFromParent();
    }
}

}  // namespace eng
