// Feeds arbitrary text to the purchase receipt verifier: a receipt comes from outside the game
// (the store, or whatever pretends to be it), so no text may crash it or pass without the
// store's signature.
#include "engine/services/Receipts.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {
// The development store's public key (the build setting "receiptKey").
constexpr std::string_view PUBLIC_KEY = "fe59c21727d7a706ee512ab3edadf73617ccceda265ffb23ad693c49d61c9355";
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)stage::Receipts::Verify(text, PUBLIC_KEY);
    // The same text read as a key must not crash either.
    (void)stage::Receipts::Verify("00.00", text);
    (void)stage::Receipts::FromHex(text);
    return 0;
}
