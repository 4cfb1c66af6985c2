// A simple particle emitter made from a description file of the asset pack.
//
// The description is text, one `key value` pair a line: duration (-1 for ever), rate
// (particles per second), life, speed, spread (degrees), angle (degrees), size, gravity_y,
// max, colour as `color r g b a`, and `texture NAME`, a picture of the pack each particle is
// drawn with (without one, a soft round dot). Missing keys keep their defaults; a missing file
// logs once and uses the defaults. A value beyond what an effect can use (see Bound) is logged
// with the file's name and taken as the nearest bound, or the default when it is not a number.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Node.h"

namespace eng {

class ParticleSystem : public Node {
  public:
    struct Particle {
        Vec2 pos, vel;
        float life = 0, age = 0, size = 0;
    };
    struct Description {
        float duration = -1.f, rate = 30.f, life = 1.f, speed = 80.f, spread = 360.f, angle = 90.f;
        float size = 12.f, gravityY = 0.f;
        int max = 100;
        Color4B color{255, 255, 255, 255};
        std::string texture;  // a picture name; empty draws the soft dot
    };

    static ParticleSystem* create(const std::string& file) {
        return makeNode<ParticleSystem>(file);
    }
    bool init(const std::string& file);
    Kind kind() const override { return Kind::Particles; }
    void onEnter() override;
    void update(float dt) override;

    void start();  // alias of resetSystem
    void resetSystem();
    void stopSystem();
    bool isActive() const { return active_; }
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    const std::string& getFile() const { return file_; }
    const Description& description() const { return desc_; }
    // Draws the particles with a picture of the pack from now on (empty: the soft dot). A name
    // the manifest lacks logs once and draws the placeholder.
    void setTexture(const std::string& picture);
    const std::string& getTexture() const { return desc_.texture; }
    const std::vector<Particle>& particles() const { return particles_; }
    static Description parse(const std::string& text, const std::string& file = {});
    // Keeps every field of `d` within what an effect can use; true (and one log line naming
    // `file`) when some field was outside.
    static bool Bound(Description& d, const std::string& file);
    static constexpr float kMaxRate = 1000.f;  // particles per second
    static constexpr float kMaxLife = 30.f;    // seconds
    static constexpr float kMaxSpeed = 4000.f;
    static constexpr float kMaxSize = 256.f;
    static constexpr float kMaxGravity = 10000.f;
    static constexpr int kMaxParticles = 1000;  // alive at once

  private:
    std::string file_;
    Description desc_;
    std::vector<Particle> particles_;
    bool active_ = true;
    bool autoRemove_ = false;
    float elapsed_ = 0.f, emitCarry_ = 0.f;
    uint32_t rng_ = 12345u;
};

}  // namespace eng
