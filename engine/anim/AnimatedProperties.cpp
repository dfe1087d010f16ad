/*
 * Keeps one process-wide list of writers, each pairing a "Type.property" name with a way to find
 * the component and a way to store a value in it. Clip parsing asks the list which names exist and
 * what kind of value they take; the animator later finds the component and calls the write
 * function. The sprite renderer's entries go in when the list is first touched, so an Add for one
 * of those names replaces the entry.
 */
#include "engine/anim/AnimatedProperties.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace stage {

std::vector<AnimatedProperties::Writer>& AnimatedProperties::Writers() {
    // Built on first use, so subsystems may add theirs from static initialisers in any order.
    static std::vector<Writer>* writers = [] {
        // Allocated and not freed, so the list stays usable while other statics are being
        // destroyed.
        auto* list = new std::vector<Writer>;
        auto add = [list](std::string property, AnimatedKind kind,
                          std::function<void(SpriteRenderer&, const AnimatedValue&)> write) {
            Writer w;
            w.typeName = "SpriteRenderer";
            w.property = std::move(property);
            w.kind = kind;
            w.find = [](const Object& target) -> Component* { return target.GetComponent<SpriteRenderer>(); };
            // The cast is unchecked: the component passed in must be one that this writer's own
            // find could have returned.
            w.write = [write = std::move(write)](Component& c, const AnimatedValue& v) {
                write(static_cast<SpriteRenderer&>(c), v);
            };
            list->push_back(std::move(w));
        };
        add("sprite", AnimatedKind::SPRITE, [](SpriteRenderer& r, const AnimatedValue& v) {
            if (r.GetSprite() != v.sprite) r.SetSprite(v.sprite);
        });
        add("color", AnimatedKind::COLOR, [](SpriteRenderer& r, const AnimatedValue& v) { r.SetColor(v.color); });
        add("alpha", AnimatedKind::NUMBER, [](SpriteRenderer& r, const AnimatedValue& v) { r.SetAlpha(v.number); });
        return list;
    }();
    return *writers;
}

void AnimatedProperties::Add(Writer writer) {
    for (Writer& w : Writers()) {
        if (w.typeName == writer.typeName && w.property == writer.property) {
            w = std::move(writer);
            return;
        }
    }
    Writers().push_back(std::move(writer));
}

// Splits at the first dot. The result points into the list, and an Add that grows the list leaves
// it dangling, so look the writer up again rather than keep it.
const AnimatedProperties::Writer* AnimatedProperties::Find(std::string_view typeAndProperty) {
    const size_t dot = typeAndProperty.find('.');
    if (dot == std::string_view::npos) return nullptr;
    const std::string_view type = typeAndProperty.substr(0, dot), property = typeAndProperty.substr(dot + 1);
    for (const Writer& w : Writers()) {
        if (w.typeName == type && w.property == property) return &w;
    }
    return nullptr;
}

Component* AnimatedProperties::FindComponent(const Object& target, std::string_view typeName) {
    if (const TypeInfo* type = TypeRegistry::Find(typeName); type && type->family == TypeFamily::COMPONENT) {
        return type->FindOn(target);
    }
    // One writer of the type is enough here, as its find looks for the component and ignores the
    // property.
    for (const Writer& w : Writers()) {
        if (w.typeName == typeName) return w.find(target);
    }
    return nullptr;
}

bool AnimatedProperties::KnowsType(std::string_view typeName) {
    if (const TypeInfo* type = TypeRegistry::Find(typeName)) return type->family == TypeFamily::COMPONENT;
    for (const Writer& w : Writers()) {
        if (w.typeName == typeName) return true;
    }
    return false;
}

}  // namespace stage
