#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Color.h"
#include "engine/ui/UiEventHandler.h"

namespace stage {

class UiGraphic;
template <class T>
class Schema;

// A pressable control. A click runs the handlers the scene content binds (in their order), then
// the handlers game code added at run time (in the order added). A run-time handler can be
// removed by the id it was added with, also from inside itself; one removed by an earlier
// handler of the same click does not run. A one-shot handler removes itself after its first
// click. Clicks need the button enabled, interactable, and every canvas group above it
// interactable. The target graphic is tinted for the pressed and the disabled state.
class Button : public Component, public UiEventHandler {
public:
    static void Describe(Schema<Button>& s);

    using Handler = std::function<void()>;

    bool IsInteractable() const { return _interactable; }
    void SetInteractable(bool interactable);
    // Interactable here and in every canvas group above.
    bool IsInteractableInHierarchy() const;

    // --- Content-bound handlers ("onClick": target, "Component.Method", optional argument),
    // filled by the content loader.
    const std::vector<Binding>& GetBoundHandlers() const { return _onClick; }
    void AddBoundHandler(Binding binding) { _onClick.push_back(std::move(binding)); }
    void ClearBoundHandlers() { _onClick.clear(); }

    // --- Run-time handlers
    int AddListener(Handler handler);
    // Removed after it has run once.
    int AddOneShotListener(Handler handler);
    void RemoveListener(int id);
    // Removes every run-time handler; the bound ones stay.
    void RemoveAllListeners() { _listeners.clear(); }
    size_t ListenerCount() const { return _listeners.size(); }

    // Runs the handlers as a click would (automation and keyboard paths).
    void Press();

    UiGraphic* GetTargetGraphic() const;
    void SetTargetGraphic(UiGraphic* graphic);
    Color GetPressedTint() const { return _pressedTint; }
    void SetPressedTint(Color tint) { _pressedTint = tint; }
    Color GetDisabledTint() const { return _disabledTint; }
    void SetDisabledTint(Color tint) { _disabledTint = tint; }

    // UiEventHandler
    unsigned HandledUiEvents() const override { return POINTER_DOWN | POINTER_UP | CLICK; }
    void OnUiPointerDown(const UiPointerEvent& e) override;
    void OnUiPointerUp(const UiPointerEvent& e) override;
    void OnUiPointerClick(const UiPointerEvent& e) override;

protected:
    void Awake() override;
    void OnEnable() override { UpdateTint(); }
    void OnDisable() override;

private:
    struct Listener {
        int id = 0;
        Handler handler;
        bool oneShot = false;
    };
    void UpdateTint();

    bool _interactable = true;
    std::vector<Binding> _onClick;
    std::vector<Listener> _listeners;
    int _nextId = 1;
    Ref<UiGraphic> _target;
    Color _pressedTint{0.78f, 0.78f, 0.78f, 1};
    Color _disabledTint{0.78f, 0.78f, 0.78f, 0.5f};
    bool _held = false;
};

}  // namespace stage
