#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatedValue.h"
#include "engine/core/Object.h"

namespace stage {

class Component;

// The component properties clips may key, by "Type.property" ("SpriteRenderer.color"): how to
// find the component on a target object and how to write a value into it. Each subsystem adds
// the properties of its own components from its .cpp (the interface adds its image's colour),
// so the animator writes them without knowing the types.
class AnimatedProperties {
public:
    struct Writer {
        std::string typeName;
        std::string property;
        AnimatedKind kind = AnimatedKind::NUMBER;
        std::function<Component*(const Object& target)> find;
        std::function<void(Component& component, const AnimatedValue& value)> write;
    };

    // A second writer for the same "Type.property" replaces the first.
    static void Add(Writer writer);
    template <class C>
    static bool Add(std::string typeName, std::string property, AnimatedKind kind,
                    std::function<void(C& component, const AnimatedValue& value)> write) {
        Writer w;
        w.typeName = std::move(typeName);
        w.property = std::move(property);
        w.kind = kind;
        w.find = [](const Object& target) -> Component* { return target.GetComponent<C>(); };
        w.write = [write = std::move(write)](Component& c, const AnimatedValue& v) { write(static_cast<C&>(c), v); };
        Add(std::move(w));
        return true;
    }

    // "SpriteRenderer.color"; null when no subsystem added it.
    static const Writer* Find(std::string_view typeAndProperty);
    // The first component of the named type on the target: a type the registry knows, else one
    // some writer was added for. Null when the object has none.
    static Component* FindComponent(const Object& target, std::string_view typeName);
    // Whether FindComponent can look for this type name at all.
    static bool KnowsType(std::string_view typeName);

private:
    static std::vector<Writer>& Writers();
};

}  // namespace stage
