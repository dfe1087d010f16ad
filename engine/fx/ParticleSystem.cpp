/*
 * Simulates and draws a list of short-lived quads. Play seeds the generator and resets the cycle
 * clock, Update feeds scaled frame time to Simulate, and Simulate ages, moves and removes
 * particles before it emits new ones through Emit and SpawnOne. Draw reads the same list and
 * projects each particle to the screen. Two flags steer this: _emitting says whether new particles
 * are due, _playing whether the simulation advances, so a stopped effect can run out its last
 * particles.
 */
#include "engine/fx/ParticleSystem.h"

#include "engine/assets/TypeRegistry.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/fx/SoftDot.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawBatch.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace stage {

// Restarts the cycle but keeps particles still alive. Simulate's interval test leaves out bursts
// at time 0, so they need their own pass: here without a delay, otherwise in Simulate once the
// delay has run out.
void ParticleSystem::Play() {
    const uint32_t seed = randomSeed != 0 ? uint32_t(randomSeed) : uint32_t(Random::Range(1, 0x7fffffff));
    _random.seed(seed);
    _playing = true;
    _emitting = true;
    _time = 0;
    _emitCarry = 0;
    _delayLeft = std::max(0.0f, startDelay);
    // Bursts at time 0 go off at once, as the effect is shown.
    if (_delayLeft == 0) {
        for (const Vec2& b : bursts) {
            if (b.x <= 0) Emit(int(b.y));
        }
    }
}

void ParticleSystem::Stop(bool clear) {
    _emitting = false;
    if (clear) {
        _particles.clear();
        _playing = false;
    }
}

// Particles over maxParticles are dropped, not owed: with a limit of 300 and 295 alive, a burst of
// 20 adds 5. A zero or negative count adds none.
void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count && int(_particles.size()) < maxParticles; ++i) SpawnOne();
}

// The draws from _random happen in a fixed order, so adding, removing or swapping one changes how
// effects with a fixed randomSeed look. Offset and direction start in the object's own space, with
// up as (0, 1).
void ParticleSystem::SpawnOne() {
    const Transform& t = GetTransform();
    Vec2 offset{0, 0};
    Vec2 direction{0, 1};
    switch (shape) {
        case Shape::POINT: direction = Mathf::Rotate({0, 1}, DrawRange({0, 360})); break;
        case Shape::CIRCLE: {
            const float angle = DrawRange({0, 360});
            direction = Mathf::Rotate({0, 1}, angle);
            // The square root spreads particles evenly over the disc's area; a plain draw would
            // crowd the centre. A draw of 0.25 lands at half the radius, inside which lies a
            // quarter of the area.
            offset = direction * (radius * std::sqrt(Draw01()));
            break;
        }
        case Shape::BOX:
            offset = {(Draw01() - 0.5f) * boxSize.x, (Draw01() - 0.5f) * boxSize.y};
            direction = {0, 1};
            break;
        case Shape::CONE:
            direction = Mathf::Rotate({0, 1}, DrawRange({-coneAngle, coneAngle}));
            offset = {(Draw01() - 0.5f) * 2 * radius, 0};
            break;
    }
    const float rotation = t.GetRotation();
    Particle p;
    const Vec3 local{offset.x, offset.y, 0};
    // World-space particles take the transform once, at birth, and ignore later moves. Local ones
    // stay in object space and pass through the transform in Draw.
    p.position = worldSpace ? t.TransformPoint(local) : local;
    const Vec2 dir = worldSpace ? Mathf::Rotate(direction, rotation) : direction;
    p.velocity = dir * DrawRange(startSpeed);
    p.rotation = DrawRange(startRotation);
    p.angularVelocity = DrawRange(angularSpeed);
    p.size = DrawRange(startSize);
    p.color = Color::Lerp(startColorA, startColorB, Draw01());
    // The floor keeps the lifetime above zero, since Draw divides age by it.
    p.lifetime = std::max(0.001f, DrawRange(startLifetime));
    _particles.push_back(p);
}

void ParticleSystem::Simulate(float seconds) {
    if (seconds <= 0 || !_playing) return;
    // Ageing and motion of the live particles.
    for (Particle& p : _particles) {
        p.age += seconds;
        p.velocity += gravity * seconds;
        p.position.x += p.velocity.x * seconds;
        p.position.y += p.velocity.y * seconds;
        p.rotation += p.angularVelocity * seconds;
    }
    // Removal comes before emission, so newcomers get room under maxParticles and start at age 0,
    // unmoved until the next step.
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });

    if (_emitting) {
        float step = seconds;
        if (_delayLeft > 0) {
            const float used = std::min(_delayLeft, step);
            _delayLeft -= used;
            step -= used;
            if (_delayLeft <= 0) {
                for (const Vec2& b : bursts) {
                    if (b.x <= 0) Emit(int(b.y));
                }
            }
        }
        // A cycle may end inside the step: bursts and the rate are counted per cycle.
        while (step > 0 && _emitting) {
            const float cycleLeft = std::max(0.0f, duration - _time);
            // Each pass runs to the end of the cycle at most: at 0.9 of a 1 s cycle, a 0.3 s step
            // splits into 0.1 and 0.2. With nothing left of the cycle, as with a zero duration,
            // the whole step is taken at once.
            const float part = std::min(step, cycleLeft > 0 ? cycleLeft : step);
            const float before = _time;
            _time += part;
            step -= part;
            for (const Vec2& b : bursts) {
                // Open at the start and closed at the end, so a burst on the border of two steps
                // fires once.
                if (b.x > before && b.x <= _time) Emit(int(b.y));
            }
            // Fractions carry over: rate 10 at 0.05 s owes 0.5 a step, one particle every second
            // step. The tolerance can leave the carry just below zero, which later steps make
            // good.
            _emitCarry += rateOverTime * part;
            // Sums of frame times fall a hair short of whole particles.
            const int whole = int(std::floor(_emitCarry + 1e-4f));
            _emitCarry -= float(whole);
            Emit(whole);
            if (_time >= duration) {
                if (looping && duration > 0) {
                    // Subtracting keeps any overshoot, and the time-0 bursts of the new cycle go
                    // off here because the interval test above excludes them.
                    _time -= duration;
                    for (const Vec2& b : bursts) {
                        if (b.x <= 0) Emit(int(b.y));
                    }
                } else {
                    _emitting = false;
                }
            }
            if (duration <= 0) break;
        }
    }
    if (!_emitting && _particles.empty()) _playing = false;
}

void ParticleSystem::OnEnable() {
    if (playOnEnable) Play();
}

void ParticleSystem::OnDisable() { Stop(true); }

void ParticleSystem::Update() { Simulate(Time::DeltaTime() * std::max(0.0f, simulationSpeed)); }

void ParticleSystem::SetSimulationSpeedInChildren(Object& root, float speed) {
    for (ParticleSystem* p : root.GetComponentsInChildren<ParticleSystem>(true)) p->simulationSpeed = speed;
}

namespace {

// The value at t (0..1) of keys spread evenly over 0..1.
template <class T, class Mix>
T Evenly(const std::vector<T>& keys, float t, T none, const Mix& mix) {
    if (keys.empty()) return none;
    if (keys.size() == 1) return keys.front();
    const float scaled = Mathf::Clamp01(t) * float(keys.size() - 1);
    // Three keys at t 0.75 scale to 1.5: halfway between the second and third. The cap on i
    // matters at t 1, where it picks the last pair with fraction 1 instead of reading past the
    // end.
    const size_t i = std::min(keys.size() - 2, size_t(scaled));
    return mix(keys[i], keys[i + 1], scaled - float(i));
}

}  // namespace

Color ParticleSystem::ColorAt(float t) const {
    return Evenly(colorOverLifetime, t, Color::White(), [](Color a, Color b, float f) { return Color::Lerp(a, b, f); });
}

float ParticleSystem::SizeAt(float t) const {
    return Evenly(sizeOverLifetime, t, 1.0f, [](float a, float b, float f) { return Mathf::Lerp(a, b, f); });
}

bool ParticleSystem::IsVisible() const { return IsActiveAndEnabled() && !_particles.empty(); }

int ParticleSystem::GetSortingLayerOrder() const { return _layerCache.Order(sortingLayer); }

float ParticleSystem::GetCameraDistance(const Camera& camera) const {
    return GetTransform().GetPosition().z - camera.GetTransform().GetPosition().z;
}

void ParticleSystem::Draw(DrawBatch& batch, const Camera& camera) {
    std::shared_ptr<Sprite> picture = sprite.Get() ? sprite.Get() : SoftDot::Get();
    Texture* texture = picture ? picture->GetTexturePtr() : nullptr;
    if (!texture) return;
    Vec2 uvs[4];
    picture->GetUvs(uvs);
    const Transform& t = GetTransform();
    const float scale = std::abs(t.GetLossyScale().x);
    for (const Particle& p : _particles) {
        const float life = p.age / p.lifetime;
        // A local particle grows with the object; only its centre goes through the transform, so
        // the quad turns by its own rotation alone.
        const float half = 0.5f * p.size * SizeAt(life) * (worldSpace ? 1.0f : scale);
        const Vec3 centre = worldSpace ? p.position : t.TransformPoint(p.position);
        Color c = p.color;
        const Color over = ColorAt(life);
        c = {c.r * over.r, c.g * over.g, c.b * over.b, c.a * over.a};
        if (c.a <= 0) continue;
        const Vec2 corners[4] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
        Vec2 screen[4];
        for (int i = 0; i < 4; ++i) {
            const Vec2 turned = Mathf::Rotate(corners[i], p.rotation);
            screen[i] = camera.WorldToScreen({centre.x + turned.x, centre.y + turned.y, centre.z}).XY();
        }
        batch.AddQuad(texture, screen, uvs, c);
    }
}

void ParticleSystem::Describe(Schema<ParticleSystem>& s) {
    s.Field("duration", &ParticleSystem::duration);
    s.Field("looping", &ParticleSystem::looping);
    s.Field("playOnEnable", &ParticleSystem::playOnEnable);
    s.Field("startDelay", &ParticleSystem::startDelay);
    s.Field("startLifetime", &ParticleSystem::startLifetime);
    s.Field("startSpeed", &ParticleSystem::startSpeed);
    s.Field("startSize", &ParticleSystem::startSize);
    s.Field("startRotation", &ParticleSystem::startRotation);
    s.Field("angularSpeed", &ParticleSystem::angularSpeed);
    s.Field("startColorA", &ParticleSystem::startColorA);
    s.Field("startColorB", &ParticleSystem::startColorB);
    s.Field("gravity", &ParticleSystem::gravity);
    s.Field("rateOverTime", &ParticleSystem::rateOverTime);
    s.Field("bursts", &ParticleSystem::bursts);
    s.Field("shape", &ParticleSystem::shape);
    s.Field("radius", &ParticleSystem::radius);
    s.Field("boxSize", &ParticleSystem::boxSize);
    s.Field("coneAngle", &ParticleSystem::coneAngle);
    s.Field("colorOverLifetime", &ParticleSystem::colorOverLifetime);
    s.Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime);
    s.Field("simulationSpeed", &ParticleSystem::simulationSpeed);
    s.Field("maxParticles", &ParticleSystem::maxParticles);
    s.Field("worldSpace", &ParticleSystem::worldSpace);
    s.Field("sprite", &ParticleSystem::sprite);
    s.Field("sortingLayer", &ParticleSystem::sortingLayer);
    s.Field("sortingOrder", &ParticleSystem::sortingOrder);
    s.Field("randomSeed", &ParticleSystem::randomSeed);
}

}  // namespace stage

// A new Shape needs an entry here and a case in SpawnOne; without the case it would emit from the
// centre, straight up.
STAGE_REGISTER_ENUM(stage::ParticleSystem::Shape, "ParticleShape",
                    {{"POINT", stage::ParticleSystem::Shape::POINT},
                     {"CIRCLE", stage::ParticleSystem::Shape::CIRCLE},
                     {"BOX", stage::ParticleSystem::Shape::BOX},
                     {"CONE", stage::ParticleSystem::Shape::CONE}})
STAGE_REGISTER_TYPE(stage::ParticleSystem, "ParticleSystem")
