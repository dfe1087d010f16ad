#pragma once
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/Drawable.h"
#include "engine/render/SortingLayerCache.h"

namespace stage {

class Object;
class Sprite;
template <class T>
class Schema;

// Sparks, dust and glows: particles emitted at a rate and in bursts from a shape around the
// object, moving under gravity, fading and growing over their life. Shown objects play, hidden
// ones stop and clear. Randomness comes from the system's own seeded generator.
class ParticleSystem : public Component, public Drawable {
public:
    enum class Shape { POINT, CIRCLE, BOX, CONE };
    static void Describe(Schema<ParticleSystem>& s);
    struct Particle {
        Vec3 position;
        Vec2 velocity;
        float rotation = 0;
        float angularVelocity = 0;
        float size = 1;
        Color color;
        float age = 0;
        float lifetime = 1;
    };

    // Configuration
    float duration = 5;
    bool looping = true;
    bool playOnEnable = true;
    float startDelay = 0;
    // Ranges are (min, max); each particle draws a value uniformly between them.
    Vec2 startLifetime{1, 1};
    Vec2 startSpeed{1, 1};
    Vec2 startSize{0.2f, 0.2f};
    Vec2 startRotation{0, 0};
    Vec2 angularSpeed{0, 0};
    Color startColorA = Color::White();
    Color startColorB = Color::White();
    Vec2 gravity{0, 0};
    float rateOverTime = 10;
    std::vector<Vec2> bursts;  // (time into the cycle, count)
    Shape shape = Shape::CONE;
    float radius = 0.5f;
    Vec2 boxSize{1, 1};
    float coneAngle = 25;  // degrees either side of the object's up direction
    // Keys spread evenly over a particle's life; they multiply its start colour and size.
    std::vector<Color> colorOverLifetime;
    std::vector<float> sizeOverLifetime;
    float simulationSpeed = 1;
    int maxParticles = 300;
    bool worldSpace = true;  // particles stay where they were emitted when the object moves
    AssetRef<Sprite> sprite;  // a soft round dot when none
    std::string sortingLayer = "Default";
    int sortingOrder = 0;
    int randomSeed = 0;  // 0: a seed from the global generator at each play

    void Play();
    // Stops emitting; live particles finish their lives unless `clear`.
    void Stop(bool clear = false);
    void Clear() { _particles.clear(); }
    bool IsPlaying() const { return _playing; }
    bool IsEmitting() const { return _emitting; }
    size_t ParticleCount() const { return _particles.size(); }
    const std::vector<Particle>& Particles() const { return _particles; }
    void Emit(int count);

    // Sets the simulation speed of every particle system on the object and its descendants.
    static void SetSimulationSpeedInChildren(Object& root, float speed);

    // Drawable
    bool IsVisible() const override;
    int GetSortingLayerOrder() const override;
    int GetSortingOrder() const override { return sortingOrder; }
    float GetCameraDistance(const Camera& camera) const override;
    void Draw(DrawBatch& batch, const Camera& camera) override;

    // Advances by this much simulated time (the frame's update calls it with the frame time).
    void Simulate(float seconds);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    SortingLayerCache _layerCache;
    float Draw01() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(_random); }
    float DrawRange(Vec2 range) { return range.x + (range.y - range.x) * Draw01(); }
    void SpawnOne();
    Color ColorAt(float t) const;
    float SizeAt(float t) const;

    std::vector<Particle> _particles;
    std::mt19937 _random;
    bool _playing = false;
    bool _emitting = false;
    float _time = 0;       // into the current cycle
    float _delayLeft = 0;
    float _emitCarry = 0;  // fraction of a particle owed by the rate
};

}  // namespace stage
