#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace stage {
class Object;
class Text;
template <class T>
class Schema;
struct Product;
}  // namespace stage

namespace hog {

// The store's confirmation sheet ("Buy 8,000 coins for $4.99?" with Cancel and Buy) and the
// short messages that end a purchase that did not go through. It lives on its own canvas above
// every scene and is the purchase layer's presenter.
class PurchaseSheet : public stage::Component {
public:
    static void Describe(stage::Schema<PurchaseSheet>& s);

    static constexpr const char* TEMPLATE = "Economy/PurchaseSheet";
    static inline stage::Ref<PurchaseSheet> Instance;

    static PurchaseSheet* Find() { return Instance.Get(); }
    // Makes the sheet unless one lives, and registers it with the purchase layer.
    static PurchaseSheet* Create();

    // The question for this product; false while the sheet is busy.
    bool Present(const stage::Product& product, std::function<void(bool buy)> answer);
    // A message by its string key, with an OK button.
    void ShowMessage(const std::string& key);
    void Buy() { Answer(true); }
    void Cancel() { Answer(false); }
    void Ok();

    bool IsAsking() const { return bool(_answer); }
    std::string GetText() const;
    // "8,000" in English, "8.000" in German, "8 000" in French.
    static std::string GroupedNumber(int value, const std::string& language);
    // How the sheet names a product: "8,000 coins", "Starter pack".
    static std::string ProductName(const std::string& storeSpecificId, const std::string& language);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Answer(bool buy);
    void Show(bool question);

    stage::Ref<stage::Object> _panel;
    stage::Ref<stage::Text> _text;
    stage::Ref<stage::Object> _buyButton;
    stage::Ref<stage::Object> _cancelButton;
    stage::Ref<stage::Object> _okButton;

    std::function<void(bool)> _answer;
};

}  // namespace hog
