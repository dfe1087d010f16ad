#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace stage {

// What a store's receipt says: the product, the transaction and the application it was sold in.
struct ReceiptPayload {
    std::string appId;
    std::string productId;
    std::string transactionId;
};

// Purchase receipts signed with Ed25519: "<payload in hex>.<signature in hex>", the payload a
// small JSON record. The store side signs with its private key; the game only ever holds the
// public key (a build setting) and verifies. Keys are 32 bytes written as 64 hex digits.
class Receipts {
public:
    // The store side: null when the key is not a usable private key.
    static std::optional<std::string> Sign(const ReceiptPayload& payload, std::string_view privateKeyHex);
    // The payload when the signature verifies with this public key and the text is well formed;
    // nothing otherwise (never the reason in detail, so nothing of the receipt reaches a log).
    static std::optional<ReceiptPayload> Verify(std::string_view receipt, std::string_view publicKeyHex);
    // The public key of a private key (tools and tests).
    static std::optional<std::string> PublicKeyOf(std::string_view privateKeyHex);

    static std::string ToHex(std::string_view bytes);
    static std::optional<std::string> FromHex(std::string_view hex);
};

}  // namespace stage
