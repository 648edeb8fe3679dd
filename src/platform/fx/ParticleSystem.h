#pragma once
// Short bursts and emitters of simple sprites (stars, smoke, bubbles,
// fireworks). Particles live in world or canvas space of the object they
// are emitted from; the renderer draws them after the object's own graphic.
#include "platform/Math.h"
#include "platform/scene/Component.h"

#include <string>
#include <vector>

namespace eng {

class ComponentRegistry;

struct ParticleDef {
    std::string sprite = "ui/disc"; ///< sprite drawn for each particle
    float lifetime = 1.0f;          ///< seconds
    float lifetimeJitter = 0.2f;    ///< +- seconds
    float speed = 2.0f;             ///< units per second (the object's space)
    float speedJitter = 1.0f;
    float spreadDegrees = 360;      ///< cone around `direction`
    float direction = 90;           ///< degrees, 90 = up
    float startSize = 0.3f;         ///< units
    float endSize = 0.0f;
    float gravity = 0;              ///< units per second squared, downwards
    float drag = 0;                 ///< fraction of speed lost per second
    float spin = 0;                 ///< degrees per second (random sign)
    Color startColor = Color::White();
    Color endColor = Color::White().WithAlpha(0);
    std::vector<Color> palette;     ///< when set, each particle picks one start colour
};

class ParticleSystem final : public Behaviour {
public:
    struct Particle {
        Vec2 pos, vel;
        float age = 0, life = 1, rotation = 0, spin = 0;
        Color start;
    };

    ParticleDef def;
    float rate = 0;           ///< particles per second while emitting
    bool emitting = false;
    bool playOnAwake = false;
    int burstOnAwake = 0;
    int maxParticles = 400;

    void Awake() override;
    void Update() override;

    /// Emits count particles now from the object's position.
    void Burst(int count);
    void Play() { emitting = true; }
    void Stop(bool clear = false);
    bool IsAlive() const { return emitting || !m_particles.empty(); }

    const std::vector<Particle>& Particles() const { return m_particles; }
    float SizeAt(const Particle& p) const;
    Color ColorAt(const Particle& p) const;

private:
    void Spawn();
    std::vector<Particle> m_particles;
    float m_carry = 0;
};

void RegisterFxComponents(ComponentRegistry& registry);

} // namespace eng
