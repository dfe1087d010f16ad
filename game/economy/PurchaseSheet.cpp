/*
 * Puts one panel to two uses: a question whose answer goes back to the store through a callback,
 * and a plain message closed with OK. Awake registers a presenter with the purchase service; the
 * presenter calls Present, and a press on Buy or Cancel ends in Answer, which hands the result
 * back. The stored callback doubles as the state: while _answer is set a question is open, and new
 * questions, messages and OK presses are refused.
 */
#include "game/economy/PurchaseSheet.h"

#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/services/PurchaseService.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Text.h"
#include "game/economy/MarketDialog.h"
#include "game/localization/LocalizedText.h"

namespace hog {

namespace {
std::string Tr(const std::string& key) { return LocalizedText::Translate(key, MarketDialog::STRINGS_TABLE); }
}  // namespace

void PurchaseSheet::Describe(stage::Schema<PurchaseSheet>& s) {
    s.Field("_panel", &PurchaseSheet::_panel);
    s.Field("_text", &PurchaseSheet::_text);
    s.Field("_buyButton", &PurchaseSheet::_buyButton);
    s.Field("_cancelButton", &PurchaseSheet::_cancelButton);
    s.Field("_okButton", &PurchaseSheet::_okButton);
    s.Method("Buy", &PurchaseSheet::Buy);
    s.Method("Cancel", &PurchaseSheet::Cancel);
    s.Method("Ok", &PurchaseSheet::Ok);
}

PurchaseSheet* PurchaseSheet::Create() {
    if (PurchaseSheet* live = Instance.Get()) return live;
    stage::Object* sheet = stage::Resources::Instantiate(TEMPLATE);
    return sheet ? sheet->GetComponent<PurchaseSheet>() : nullptr;
}

void PurchaseSheet::Awake() {
    // A duplicate stops here, before it can replace the presenter of the sheet already in
    // Instance.
    if (!stage::ClaimSingleInstance(Instance, this)) return;
    stage::World::MarkSurviving(GetObject());
    if (stage::Object* panel = _panel.Get()) panel->SetActive(false);
    // The presenter holds a Ref because it may be called after the sheet is gone; it then returns
    // false.
    const stage::Ref<PurchaseSheet> self(this);
    stage::PurchaseService::SetConfirmationPresenter([self](const stage::Product& product, std::function<void(bool)> answer) {
        PurchaseSheet* sheet = self.Get();
        return sheet && sheet->Present(product, std::move(answer));
    });
}

void PurchaseSheet::OnDestroy() {
    // A duplicate being destroyed must leave the live sheet's presenter in place.
    if (Instance.Get() != this) return;
    stage::PurchaseService::SetConfirmationPresenter(nullptr);
    // A sheet torn down with its question open cancels it rather than leaving the store waiting.
    if (_answer) Answer(false);
}

std::string PurchaseSheet::GroupedNumber(int value, const std::string& language) {
    std::string digits = stage::NumberFormat::ToDecimal(value < 0 ? -value : value);
    std::string separator = ",";
    if (language == "de" || language == "it" || language == "pt" || language == "es") separator = ".";
    if (language == "fr" || language == "ru") separator = "\u00A0";
    std::string grouped;
    // A separator goes before a digit when the digits left, itself included, are a multiple of
    // three: for 8000 that is i = 1 with three left, giving 8,000. The i > 0 test keeps 500 from
    // starting with one.
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += separator;
        grouped += digits[i];
    }
    return (value < 0 ? "-" : "") + grouped;
}

std::string PurchaseSheet::ProductName(const std::string& id, const std::string& language) {
    // Coin products carry their amount in the id: buy8000 gives 8000, and a prefix without digits
    // gives 0. An id that matches nothing below is shown as it is.
    if (id.rfind("buy", 0) == 0) {
        const int amount = std::atoi(id.c_str() + 3);
        return stage::NumberFormat::Format(Tr("purchase.coins"), GroupedNumber(amount, language));
    }
    if (id == "increase_bar") return Tr("purchase.energy_bar");
    if (id == "pack_starter") return Tr("market.pack.starter");
    if (id == "standard_pack") return Tr("market.pack.standard");
    if (id == "pack_premium") return Tr("market.pack.premium");
    if (id == "pack_mega") return Tr("market.pack.mega");
    return id;
}

bool PurchaseSheet::Present(const stage::Product& product, std::function<void(bool)> answer) {
    // On false the callback is dropped without being called. An open message does not block: the
    // question replaces it.
    if (_answer || !_panel) return false;
    _answer = std::move(answer);
    const std::string name = ProductName(product.storeSpecificId, LocalizedText::TableLanguage());
    if (stage::Text* text = _text.Get()) {
        text->SetText(stage::NumberFormat::Format(Tr("purchase.question"), name, product.localizedPriceString));
    }
    Show(true);
    return true;
}

void PurchaseSheet::ShowMessage(const std::string& key) {
    // A question still open keeps the sheet; the message waits for nothing else.
    if (_answer) return;
    if (stage::Text* text = _text.Get()) text->SetText(Tr(key));
    Show(false);
}

void PurchaseSheet::Show(bool question) {
    if (stage::Object* panel = _panel.Get()) panel->SetActive(true);
    for (const auto& [button, shown] : {std::pair{&_buyButton, question}, std::pair{&_cancelButton, question},
                                        std::pair{&_okButton, !question}}) {
        if (stage::Object* b = button->Get()) b->SetActive(shown);
    }
}

void PurchaseSheet::Answer(bool buy) {
    if (!_answer) return;
    // The callback is taken out and the panel hidden before the call, because the callback may
    // show a message or a new question: with _answer still set that would be refused, and hiding
    // afterwards would close it.
    const std::function<void(bool)> answer = std::move(_answer);
    _answer = nullptr;
    if (stage::Object* panel = _panel.Get()) panel->SetActive(false);
    answer(buy);
}

void PurchaseSheet::Ok() {
    // Closing the panel during a question would leave _answer set and block later questions.
    if (_answer) return;
    if (stage::Object* panel = _panel.Get()) panel->SetActive(false);
}

std::string PurchaseSheet::GetText() const { return _text ? _text->GetText() : ""; }

}  // namespace hog

STAGE_REGISTER_TYPE(hog::PurchaseSheet, "PurchaseSheet")
