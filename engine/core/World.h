#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"

namespace stage {

class Object;
class Component;

// Everything alive in the game: the active scene's roots and the set of objects that survive
// scene loads. Runs the lifecycle passes for the frame loop, defers destruction to the end of
// the frame, and finds components by type in a fixed order (surviving objects first, then the
// scene depth-first in load order).
class World {
public:
    // --- Building the world
    // Puts a detached object into the world (a root of the active scene, or under `parent`).
    // If it is active it is created and enabled at once.
    static Object* Adopt(std::unique_ptr<Object> object, Object* parent = nullptr);
    // Keeps a root object (and its subtree) across scene loads. Refused for a non-root.
    static bool MarkSurviving(Object* root);

    // --- Scenes
    static const std::string& SceneName() { return State().sceneName; }
    // Replaces the active scene in the next cleanup phase (the end of this frame, or of the next
    // one when called between frames): objects that do not survive are disabled and destroyed;
    // then every new object is created and enabled, the scene-loaded listeners run, and Start
    // comes in the next start pass. ReplaceSceneNow does the same at once, for loads between
    // frames.
    static void QueueSceneReplace(std::string name, std::vector<std::unique_ptr<Object>> roots);
    static void ReplaceSceneNow(std::string name, std::vector<std::unique_ptr<Object>> roots);
    using SceneLoadedListener = std::function<void(const std::string& sceneName)>;
    static int AddSceneLoadedListener(SceneLoadedListener listener);
    static void RemoveSceneLoadedListener(int id);

    // --- Destruction (takes effect in the frame's cleanup phase)
    static void Destroy(Object* object, float delaySeconds = 0);
    // Takes effect for queries and input at once (disabled, routines stopped); freed at cleanup.
    static void Destroy(Component* component);

    // --- Finding (only objects active in the scene; deterministic order)
    // The answer is kept while the structure stays the same: game code asks every frame.
    template <class T>
    static T* FindObjectOfType() {
        static uint64_t keptAt = 0;
        static T* kept = nullptr;
        if (keptAt == sStructureVersion) return kept;
        T* found = nullptr;
        ForEachActiveComponent([&](Component* c) {
            if (T* t = dynamic_cast<T*>(c)) {
                found = t;
                return false;
            }
            return true;
        });
        kept = found;
        keptAt = sStructureVersion;
        return found;
    }
    template <class T>
    static std::vector<T*> FindObjectsOfType() {
        std::vector<T*> out;
        FindObjectsOfType(out);
        return out;
    }
    // The same into `out` (emptied first), so a caller that keeps it reuses its memory.
    template <class T>
    static void FindObjectsOfType(std::vector<T*>& out) {
        out.clear();
        ForEachActiveComponent([&](Component* c) {
            if (T* t = dynamic_cast<T*>(c)) out.push_back(t);
            return true;
        });
    }
    // Changes whenever what the finds above would visit may have changed (an activation, a
    // component added or going, an object moved, destroyed or adopted, a scene applied), so a
    // caller can keep a find's result while it stays the same.
    static uint64_t StructureVersion() { return sStructureVersion; }

    // FindObjectsOfType into a list kept by the caller, found again only when the structure
    // changed since `version` (which it updates): a search made every frame costs nothing in a
    // steady world.
    template <class T>
    static void FindObjectsOfTypeKept(std::vector<T*>& out, uint64_t& version) {
        if (version == sStructureVersion) return;
        FindObjectsOfType(out);
        version = sStructureVersion;
    }

    // "Root/Child/Leaf" from any surviving root or scene root.
    static Object* FindByPath(std::string_view path, bool includeInactive = false);
    // Every root: surviving ones first, then the scene's.
    static std::vector<Object*> Roots();

    // --- Lifecycle passes, called by the frame loop
    static void RunStartPass();
    static void RunUpdate();
    static void RunLateUpdate();
    static void RunCleanup();
    static void BroadcastApplicationPause(bool paused);
    static void BroadcastApplicationQuit();

    // Destroys everything and forgets every listener (tests, shutdown).
    static void Clear();

    // --- Used by Object and Component
    static void OnActiveChanged(Object* object);
    static void OnComponentAttached(Component* component);
    static void OnEnabledChanged(Component* component);
    static void OnComponentFreed(Component* component);
    // Moves an object under `parent` (nullptr: a root of the active scene) and updates its
    // activation; the caller keeps the world transform if it wants to.
    static void ReParent(Object* object, Object* parent);

private:
    struct PendingScene {
        std::string name;
        std::vector<std::unique_ptr<Object>> roots;
    };
    struct DelayedDestroy {
        Ref<Object> object;
        double time = 0;
    };
    struct Data {
        std::string sceneName;
        std::vector<std::unique_ptr<Object>> sceneRoots;
        std::vector<std::unique_ptr<Object>> survivingRoots;
        std::vector<Component*> updateList;  // started, enabled components; nulls are compacted
        bool updateListDirty = false;
        std::vector<Ref<Component>> pendingStart;
        std::vector<Ref<Object>> destroyObjects;
        std::vector<Ref<Component>> destroyComponents;
        std::vector<DelayedDestroy> delayedDestroys;
        std::vector<std::pair<int, SceneLoadedListener>> sceneLoadedListeners;
        int nextListenerId = 1;
        std::unique_ptr<PendingScene> pendingScene;
    };
    static Data& State();
    static void StructureChanged() { ++sStructureVersion; }
    static inline uint64_t sStructureVersion = 1;

    static void Activate(Object* object);
    static void Deactivate(Object* object);
    static void EnableComponent(Component* component);
    static void DisableComponent(Component* component);
    static void RemoveFromUpdateList(Component* component);
    static void CompactUpdateList();
    static void SetInWorld(Object* object, bool inWorld);
    static void DestroyNow(Object* object);
    static void CallOnDestroy(Object* object);
    static std::unique_ptr<Object> TakeFromOwner(Object* object);
    static void ApplyScene(std::string name, std::vector<std::unique_ptr<Object>> roots);
    // Visits components of objects active in the scene until the visitor returns false.
    static void ForEachActiveComponent(const std::function<bool(Component*)>& visit);
};

}  // namespace stage
