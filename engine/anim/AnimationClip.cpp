/*
 * Turns the JSON text of a clip into time-ordered tracks and events, and computes a track's value
 * at a given time. Parse walks the root object and hands each entry to a track or event reader;
 * these throw a ClipError naming the offending place, which Parse turns into a null result and a
 * message. Names are checked against the property writers and the type registry during parsing, so
 * both must be filled before a clip is read. Sampling relies on what parsing established: each
 * track has at least one key, and its keys are in order.
 */
#include "engine/anim/AnimationClip.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/anim/AnimatedProperties.h"
#include "engine/assets/ResourcePath.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/render/Sprite.h"

namespace stage {

namespace {

using Json = nlohmann::json;

// Not derived from std::exception, so a handler has to name it; Parse does.
struct ClipError {
    std::string message;
};

// The finite check comes after the conversion to float: 1e39 is a valid JSON number but too large
// for a float, and an infinity would spread through every blend that used it.
float NumberOf(const Json& j, const std::string& what) {
    if (!j.is_number()) throw ClipError{what + " must be a number"};
    const float v = j.get<float>();
    if (!std::isfinite(v)) throw ClipError{what + " must be finite"};
    return v;
}

Color ColorOf(const Json& j, const std::string& what) {
    if (j.is_string()) {
        // Text that does not parse as a hex colour falls through to the throw at the end.
        if (auto c = Color::FromHex(j.get<std::string>())) return *c;
    } else if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Alpha starts at 255, so three entries give an opaque colour. Entries are clamped before
        // scaling: [300, 128, 0] becomes 1, about 0.502, 0 and alpha 1.
        float bytes[4] = {255, 255, 255, 255};
        for (size_t i = 0; i < j.size(); ++i) bytes[i] = Mathf::Clamp(NumberOf(j[i], what), 0.0f, 255.0f);
        return {bytes[0] / 255, bytes[1] / 255, bytes[2] / 255, bytes[3] / 255};
    }
    throw ClipError{what + " must be \"#RRGGBB[AA]\" or [r, g, b(, a)] bytes"};
}

struct PropertyKind {
    AnimationClip::Property property;
    AnimatedKind kind;
};

// The transform and flag properties every object has.
std::optional<PropertyKind> BuiltInProperty(std::string_view name) {
    using P = AnimationClip::Property;
    // Matched on the whole name, and consulted before a name is split at its dot. Otherwise
    // "localPosition.x" would be taken for property "x" of a component type "localPosition".
    static const std::pair<std::string_view, PropertyKind> table[] = {
        {"localPosition", {P::POSITION, AnimatedKind::VECTOR}},   {"localPosition.x", {P::POSITION_X, AnimatedKind::NUMBER}},
        {"localPosition.y", {P::POSITION_Y, AnimatedKind::NUMBER}}, {"localPosition.z", {P::POSITION_Z, AnimatedKind::NUMBER}},
        {"localRotation", {P::ROTATION, AnimatedKind::NUMBER}},   {"localScale", {P::SCALE, AnimatedKind::VECTOR}},
        {"localScale.x", {P::SCALE_X, AnimatedKind::NUMBER}},     {"localScale.y", {P::SCALE_Y, AnimatedKind::NUMBER}},
        {"localScale.z", {P::SCALE_Z, AnimatedKind::NUMBER}},     {"active", {P::ACTIVE, AnimatedKind::FLAG}},
    };
    for (const auto& [n, pk] : table) {
        if (n == name) return pk;
    }
    return std::nullopt;
}

// Chooses the JSON form by track.kind, so the property must be resolved before its keys are read.
void ReadKeyValue(const AnimationClip::Track& track, const Json& v, AnimationClip::Key& key, const std::string& what) {
    switch (track.kind) {
        case AnimatedKind::NUMBER:
            key.value.number = NumberOf(v, what);
            return;
        case AnimatedKind::VECTOR: {
            if (!v.is_array() || v.size() < 2 || v.size() > 3) throw ClipError{what + " must be [x, y] or [x, y, z]"};
            const bool scale = track.property == AnimationClip::Property::SCALE;
            // A missing z takes the neutral value for the property: [2, 3] becomes (2, 3, 1) for a
            // scale but (2, 3, 0) for a position. A zero there would flatten the object's depth
            // scale.
            key.value.vector = {NumberOf(v[0], what), NumberOf(v[1], what), v.size() == 3 ? NumberOf(v[2], what) : (scale ? 1.0f : 0.0f)};
            return;
        }
        case AnimatedKind::COLOR:
            key.value.color = ColorOf(v, what);
            return;
        case AnimatedKind::FLAG:
            if (!v.is_boolean()) throw ClipError{what + " must be true or false"};
            key.value.flag = v.get<bool>();
            return;
        case AnimatedKind::SPRITE: {
            if (v.is_null()) return;  // shows no sprite
            if (!v.is_string()) throw ClipError{what + " must be a sprite's resource path or null"};
            const std::string path = v.get<std::string>();
            if (!path.empty() && !IsSafeResourcePath(path)) throw ClipError{what + ": unsafe resource path '" + path + "'"};
            // Only the path is recorded; Sample asks for the sprite itself when the key is shown.
            key.sprite.SetPath(path);
            return;
        }
    }
}

AnimationClip::Track ReadTrack(const Json& t, const std::string& at) {
    if (!t.is_object()) throw ClipError{at + " must be an object"};
    // Rejecting unknown keys catches misspellings that would otherwise pass unnoticed, such as a
    // mistyped "path", which is optional and would leave the track on the object itself.
    for (const auto& [k, v] : t.items()) {
        if (k != "path" && k != "property" && k != "keys") throw ClipError{at + ": unknown key '" + k + "' (a track has path, property, keys)"};
    }
    AnimationClip::Track track;
    if (auto p = t.find("path"); p != t.end()) {
        if (!p->is_string()) throw ClipError{at + "/path must be a string"};
        track.path = p->get<std::string>();
    }
    auto prop = t.find("property");
    if (prop == t.end() || !prop->is_string()) throw ClipError{at + " needs a \"property\" string"};
    track.propertyName = prop->get<std::string>();
    if (auto builtIn = BuiltInProperty(track.propertyName)) {
        track.property = builtIn->property;
        track.kind = builtIn->kind;
    } else {
        const size_t dot = track.propertyName.find('.');
        if (dot == std::string::npos) throw ClipError{at + ": unknown property '" + track.propertyName + "'"};
        track.componentType = track.propertyName.substr(0, dot);
        // Handled ahead of the writers, because every known component type can be switched on and
        // off without a writer for it. Only the type name needs checking.
        if (track.propertyName.substr(dot + 1) == "enabled") {
            if (!AnimatedProperties::KnowsType(track.componentType)) {
                throw ClipError{at + ": unknown component type '" + track.componentType + "'"};
            }
            track.property = AnimationClip::Property::ENABLED;
            track.kind = AnimatedKind::FLAG;
        } else if (const AnimatedProperties::Writer* w = AnimatedProperties::Find(track.propertyName)) {
            track.property = AnimationClip::Property::COMPONENT;
            // The kind is copied and the writer is not kept; the animator finds it again by
            // propertyName.
            track.kind = w->kind;
        } else {
            throw ClipError{at + ": '" + track.propertyName + "' is not a property clips can key"};
        }
    }
    auto keys = t.find("keys");
    // An empty list must not get through: Sample reads the first key and Parse the last one
    // without checking.
    if (keys == t.end() || !keys->is_array() || keys->empty()) throw ClipError{at + " needs a non-empty \"keys\" list"};
    for (size_t i = 0; i < keys->size(); ++i) {
        const Json& k = (*keys)[i];
        const std::string kat = at + "/keys/" + std::to_string(i);
        // Both members have to be present before the lookups below, since operator[] on a const
        // JSON object is undefined for a missing key.
        if (!k.is_object() || !k.contains("time") || !k.contains("value")) throw ClipError{kat + " needs \"time\" and \"value\""};
        AnimationClip::Key key;
        key.time = NumberOf(k["time"], kat + "/time");
        if (key.time < 0) throw ClipError{kat + " has a negative time"};
        ReadKeyValue(track, k["value"], key, kat + "/value");
        track.keys.push_back(std::move(key));
    }
    // Keys may be authored in any order. The stable sort keeps keys of equal time as written,
    // which allows a jump: with value 0 and then value 5 both at time 1, sampling blends towards 0
    // before time 1 and gives 5 from there on.
    std::stable_sort(track.keys.begin(), track.keys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    return track;
}

AnimationClip::Event ReadEvent(const Json& e, const std::string& at) {
    if (!e.is_object()) throw ClipError{at + " must be an object"};
    for (const auto& [k, v] : e.items()) {
        if (k != "time" && k != "method" && k != "arg") throw ClipError{at + ": unknown key '" + k + "' (an event has time, method, arg)"};
    }
    AnimationClip::Event event;
    if (!e.contains("time")) throw ClipError{at + " needs a \"time\""};
    event.time = NumberOf(e["time"], at + "/time");
    if (event.time < 0) throw ClipError{at + " has a negative time"};
    auto m = e.find("method");
    if (m == e.end() || !m->is_string()) throw ClipError{at + " needs a \"Component.Method\" string"};
    event.method = m->get<std::string>();
    const size_t dot = event.method.find('.');
    // Resolving the component and method now makes a misspelt event fail the load instead of the
    // moment it fires. The event still stores only the text, which the animator binds when it is
    // due.
    const TypeInfo* type = dot == std::string::npos ? nullptr : TypeRegistry::Find(event.method.substr(0, dot));
    if (!type || type->family != TypeFamily::COMPONENT) throw ClipError{at + ": '" + event.method + "' names no registered component"};
    const MethodInfo* method = type->FindMethod(event.method.substr(dot + 1));
    if (!method) throw ClipError{at + ": " + type->name + " has no bindable method '" + event.method.substr(dot + 1) + "'"};
    auto a = e.find("arg");
    // A null argument counts as none, so it suits a method without arguments and fails for the
    // others.
    const bool has = a != e.end() && !a->is_null();
    switch (method->arg) {
        case ArgKind::NONE:
            if (has) throw ClipError{at + ": " + event.method + " takes no argument"};
            break;
        case ArgKind::INT:
            // The test looks at how the number is written: 2 is accepted, while 2.0 is a
            // floating-point value in JSON and is refused.
            if (!has || !a->is_number_integer()) throw ClipError{at + ": " + event.method + " takes a whole number"};
            event.arg = a->get<int>();
            break;
        case ArgKind::FLOAT:
            if (!has || !a->is_number()) throw ClipError{at + ": " + event.method + " takes a number"};
            event.arg = NumberOf(*a, at + "/arg");
            break;
        case ArgKind::STRING:
            if (!has || !a->is_string()) throw ClipError{at + ": " + event.method + " takes a string"};
            event.arg = a->get<std::string>();
            break;
    }
    return event;
}

template <class T>
T Blend(const T& a, const T& b, float t) {
    return a + (b - a) * t;
}

// Runs during static initialisation and teaches Resources to load clips by their suffix. The
// default clip name is the last part of the path: "ui/lock" gives "lock", and a path without a
// slash is used whole, since npos + 1 wraps to 0. A clip that fails to parse is logged and
// returned as null.
[[maybe_unused]] const bool sKindRegistered = [] {
    Resources::RegisterKind(typeid(AnimationClip), AnimationClip::FILE_SUFFIX,
                            [](const std::vector<uint8_t>& bytes, const std::string& path) -> std::shared_ptr<void> {
                                std::string error;
                                auto clip = AnimationClip::Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                                                 path.substr(path.rfind('/') + 1), &error);
                                if (!clip) Log::Write("ANIM", "'" + path + AnimationClip::FILE_SUFFIX + "': " + error);
                                return clip;
                            });
    return true;
}();

}  // namespace

// The clip is filled in piece by piece, but a failure at any point returns null, so callers don't
// see a partial one. The error text is written only on failure.
std::shared_ptr<AnimationClip> AnimationClip::Parse(std::string_view text, const std::string& name, std::string* error) {
    auto clip = std::make_shared<AnimationClip>();
    clip->_name = name;
    try {
        const Json root = Json::parse(text);
        if (!root.is_object()) throw ClipError{"a clip is a JSON object"};
        for (const auto& [k, v] : root.items()) {
            if (k != "name" && k != "length" && k != "loop" && k != "tracks" && k != "events") {
                throw ClipError{"unknown key '" + k + "' (a clip has name, length, loop, tracks, events)"};
            }
        }
        if (auto n = root.find("name"); n != root.end()) {
            if (!n->is_string() || n->get<std::string>().empty()) throw ClipError{"/name must be a non-empty string"};
            clip->_name = n->get<std::string>();
        }
        if (auto l = root.find("loop"); l != root.end()) {
            if (!l->is_boolean()) throw ClipError{"/loop must be true or false"};
            clip->_loop = l->get<bool>();
        }
        float lastTime = 0;
        if (auto t = root.find("tracks"); t != root.end()) {
            if (!t->is_array()) throw ClipError{"/tracks must be a list"};
            for (size_t i = 0; i < t->size(); ++i) {
                clip->_tracks.push_back(ReadTrack((*t)[i], "/tracks/" + std::to_string(i)));
                // The track's keys are sorted by now, so its last key is its latest.
                lastTime = std::max(lastTime, clip->_tracks.back().keys.back().time);
            }
        }
        if (auto e = root.find("events"); e != root.end()) {
            if (!e->is_array()) throw ClipError{"/events must be a list"};
            for (size_t i = 0; i < e->size(); ++i) {
                clip->_events.push_back(ReadEvent((*e)[i], "/events/" + std::to_string(i)));
                // Events are still in authored order here, so the maximum is taken over each one
                // rather than read from the last.
                lastTime = std::max(lastTime, clip->_events.back().time);
            }
            // The animator collects due events by walking this list, so its order decides which
            // handler runs first; events at the same time keep their authored order.
            std::stable_sort(clip->_events.begin(), clip->_events.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
        }
        // Without an explicit length the clip ends at its last key or event. A longer one is
        // allowed and holds the final values: with the last key at 1.5 and length 2, the last half
        // second stands still.
        clip->_length = lastTime;
        if (auto l = root.find("length"); l != root.end()) {
            clip->_length = NumberOf(*l, "/length");
            if (clip->_length < 0) throw ClipError{"/length must not be negative"};
            if (clip->_length < lastTime) throw ClipError{"a key or event lies past the clip's length"};
        }
    } catch (const ClipError& e) {
        if (error) *error = e.message;
        return nullptr;
    } catch (const Json::exception& e) {
        // Covers malformed text as well as type errors raised by the library while values are
        // read.
        if (error) *error = std::string("not valid JSON: ") + e.what();
        return nullptr;
    }
    return clip;
}

AnimatedValue AnimationClip::Sample(const Track& track, float time) {
    const std::vector<Key>& keys = track.keys;
    // Stops at the last key whose time is at or before the requested one, or at the first key if
    // the time precedes them all.
    size_t i = 0;
    while (i + 1 < keys.size() && keys[i + 1].time <= time) ++i;
    const Key& from = keys[i];
    AnimatedValue out = from.value;
    if (track.kind == AnimatedKind::SPRITE) {
        out.sprite = from.sprite.Get();
        return out;
    }
    // Past this line a next key exists and lies strictly after time, while from lies strictly
    // before it, so the division below cannot be by zero.
    if (track.kind == AnimatedKind::FLAG || i + 1 >= keys.size() || time <= from.time) return out;
    const Key& to = keys[i + 1];
    // With keys 0 at time 0 and 10 at time 2, sampling at 0.5 gives t = 0.25 and a number of 2.5.
    const float t = Mathf::Clamp01((time - from.time) / (to.time - from.time));
    // All three are blended whatever the track's kind; the members it doesn't use hold equal
    // defaults in both keys.
    out.number = Blend(from.value.number, to.value.number, t);
    out.vector = Blend(from.value.vector, to.value.vector, t);
    out.color = Color::Lerp(from.value.color, to.value.color, t);
    return out;
}

}  // namespace stage
