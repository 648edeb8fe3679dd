/*
 * Each particle is made by Spawn, which draws its random values once, and is then moved, aged and
 * removed by Update. Bursts and the steady rate both go through Spawn, so maxParticles limits them
 * together. A particle stores only its start colour and its age; SizeAt and ColorAt work out the
 * current look from def, so a changed end size or end colour also affects particles already in
 * flight.
 */
#include "platform/fx/ParticleSystem.h"

#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

#include <algorithm>
#include <cmath>

namespace eng {

void ParticleSystem::Awake() {
    if (burstOnAwake > 0) Burst(burstOnAwake);
    if (playOnAwake) emitting = true;
}

void ParticleSystem::Spawn() {
    if (static_cast<int>(m_particles.size()) >= maxParticles) return;
    Particle p;
    // The floor of 0.05 seconds keeps life above zero even when the jitter exceeds the lifetime,
    // since SizeAt and ColorAt divide by it.
    p.life = std::max(0.05f, def.lifetime + Random::Range(-def.lifetimeJitter, def.lifetimeJitter));
    // Half the spread goes to each side: direction 90 with spread 40 gives angles from 70 to 110
    // degrees.
    float angle = (def.direction + Random::Range(-def.spreadDegrees / 2, def.spreadDegrees / 2)) * kDegToRad;
    float speed = std::max(0.f, def.speed + Random::Range(-def.speedJitter, def.speedJitter));
    p.vel = {std::cos(angle) * speed, std::sin(angle) * speed};
    p.spin = def.spin * (Random::Range(0, 2) == 0 ? -1.f : 1.f);
    p.start = def.palette.empty() ? def.startColor
                                  : def.palette[static_cast<size_t>(Random::Range(0, static_cast<int>(def.palette.size())))];
    m_particles.push_back(p);
}

void ParticleSystem::Burst(int count) {
    for (int i = 0; i < count; ++i) Spawn();
}

void ParticleSystem::Stop(bool clear) {
    emitting = false;
    if (clear) m_particles.clear();
}

void ParticleSystem::Update() {
    float dt = Time::deltaTime();
    if (emitting && rate > 0) {
        // The fraction of a particle left over is carried to the next frame. At rate 30 and dt
        // 0.02 each frame adds 0.6, so the second frame reaches 1.2, spawns one and keeps 0.2. The
        // carry is spent even when Spawn finds the system full, so no backlog builds up.
        m_carry += rate * dt;
        while (m_carry >= 1) {
            Spawn();
            m_carry -= 1;
        }
    }
    for (auto& p : m_particles) {
        p.age += dt;
        p.vel.y -= def.gravity * dt;
        // Clamped at zero so that a strong drag or a long frame stops the particle instead of
        // reversing it.
        p.vel = p.vel * std::max(0.f, 1 - def.drag * dt);
        p.pos = p.pos + p.vel * dt;
        p.rotation += p.spin * dt;
    }
    m_particles.erase(std::remove_if(m_particles.begin(), m_particles.end(),
                                     [](const Particle& p) { return p.age >= p.life; }),
                      m_particles.end());
}

float ParticleSystem::SizeAt(const Particle& p) const {
    return Lerp(def.startSize, def.endSize, std::clamp(p.age / p.life, 0.f, 1.f));
}

Color ParticleSystem::ColorAt(const Particle& p) const {
    // A palette particle keeps its own hue and only fades to the alpha of endColor.
    Color end = def.palette.empty() ? def.endColor : p.start.WithAlpha(def.endColor.a);
    return Lerp(p.start, end, std::clamp(p.age / p.life, 0.f, 1.f));
}

void RegisterFxComponents(ComponentRegistry& registry) {
    registry.Register<ParticleSystem>("ParticleSystem", [](ParticleSystem& s, FieldReader& f) {
        f.Read("sprite", s.def.sprite);
        f.Read("lifetime", s.def.lifetime);
        f.Read("lifetimeJitter", s.def.lifetimeJitter);
        f.Read("speed", s.def.speed);
        f.Read("speedJitter", s.def.speedJitter);
        f.Read("spreadDegrees", s.def.spreadDegrees);
        f.Read("direction", s.def.direction);
        f.Read("startSize", s.def.startSize);
        f.Read("endSize", s.def.endSize);
        f.Read("gravity", s.def.gravity);
        f.Read("drag", s.def.drag);
        f.Read("spin", s.def.spin);
        f.Read("startColor", s.def.startColor);
        f.Read("endColor", s.def.endColor);
        f.Read("palette", s.def.palette);
        f.Read("rate", s.rate);
        f.Read("emitting", s.emitting);
        f.Read("playOnAwake", s.playOnAwake);
        f.Read("burstOnAwake", s.burstOnAwake);
        f.Read("maxParticles", s.maxParticles);
    });
}

} // namespace eng
