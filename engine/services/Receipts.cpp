/*
 * Turns purchase records into signed text and back, with Ed25519 through OpenSSL. Signing dumps
 * the payload to JSON, signs those bytes and writes both parts in hex around a dot; verifying
 * splits at the dot, checks the signature over the decoded bytes and parses the JSON only once
 * that check has passed. Both directions build their key from hex through the two helpers at the
 * top. No state is kept between calls.
 */
#include "engine/services/Receipts.h"

#include <memory>

#include <nlohmann/json.hpp>
#include <openssl/evp.h>

namespace stage {

namespace {

constexpr size_t KEY_BYTES = 32;
constexpr size_t SIGNATURE_BYTES = 64;
// Receipts are small; anything longer is not one of ours.
constexpr size_t MAX_RECEIPT = 4096;

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Context = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

Key PrivateKey(std::string_view hex) {
    const std::optional<std::string> raw = Receipts::FromHex(hex);
    // Hex that is malformed or does not decode to exactly 32 bytes gives a null key, so callers
    // need only test the pointer.
    if (!raw || raw->size() != KEY_BYTES) return Key(nullptr, EVP_PKEY_free);
    return Key(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr,
                                            reinterpret_cast<const unsigned char*>(raw->data()), raw->size()),
               EVP_PKEY_free);
}

Key PublicKey(std::string_view hex) {
    const std::optional<std::string> raw = Receipts::FromHex(hex);
    if (!raw || raw->size() != KEY_BYTES) return Key(nullptr, EVP_PKEY_free);
    return Key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                           reinterpret_cast<const unsigned char*>(raw->data()), raw->size()),
               EVP_PKEY_free);
}

}  // namespace

std::string Receipts::ToHex(std::string_view bytes) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    // Read as unsigned char, so that a byte of 0x80 or more cannot turn negative and index before
    // DIGITS. 0xAF gives 'a' from the shift and 'f' from the mask.
    for (unsigned char c : bytes) {
        hex.push_back(DIGITS[c >> 4]);
        hex.push_back(DIGITS[c & 15]);
    }
    return hex;
}

std::optional<std::string> Receipts::FromHex(std::string_view hex) {
    // The loop below reads digits in pairs, so an odd count would take it past the end. Empty
    // input passes and gives empty bytes.
    if (hex.size() % 2 != 0) return std::nullopt;
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string bytes;
    bytes.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int high = digit(hex[i]);
        const int low = digit(hex[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        // "4a" gives 4 * 16 + 10 = 74, the byte 0x4A.
        bytes.push_back(char(high * 16 + low));
    }
    return bytes;
}

std::optional<std::string> Receipts::Sign(const ReceiptPayload& payload, std::string_view privateKeyHex) {
    const Key key = PrivateKey(privateKeyHex);
    if (!key) return std::nullopt;
    // The signature covers exactly these bytes and the receipt carries them unchanged, so
    // verifying does not depend on dumping the JSON the same way again.
    const std::string text =
        nlohmann::json{{"appId", payload.appId}, {"productId", payload.productId}, {"transactionId", payload.transactionId}}.dump();
    Context context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    unsigned char signature[SIGNATURE_BYTES];
    size_t length = sizeof signature;
    // Ed25519 does its own hashing, so the digest argument stays null and the whole message goes
    // through in one call.
    if (!context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
        EVP_DigestSign(context.get(), signature, &length, reinterpret_cast<const unsigned char*>(text.data()),
                       text.size()) != 1) {
        return std::nullopt;
    }
    return ToHex(text) + "." + ToHex(std::string_view(reinterpret_cast<const char*>(signature), length));
}

std::optional<ReceiptPayload> Receipts::Verify(std::string_view receipt, std::string_view publicKeyHex) {
    if (receipt.size() > MAX_RECEIPT) return std::nullopt;
    // Hex contains no dot, so the first one is the separator; a second would land in the signature
    // part and fail its decoding.
    const size_t dot = receipt.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    const std::optional<std::string> text = FromHex(receipt.substr(0, dot));
    const std::optional<std::string> signature = FromHex(receipt.substr(dot + 1));
    if (!text || !signature || signature->size() != SIGNATURE_BYTES) return std::nullopt;
    const Key key = PublicKey(publicKeyHex);
    if (!key) return std::nullopt;
    Context context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // Only 1 means a match. Failures may be 0 or negative, so a plain non-zero test would accept
    // some of them.
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
        EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature->data()), signature->size(),
                         reinterpret_cast<const unsigned char*>(text->data()), text->size()) != 1) {
        return std::nullopt;
    }
    // The false argument turns parse exceptions off: broken JSON becomes a discarded value, which
    // the object test rejects.
    const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    ReceiptPayload payload;
    // Each of the three fields must be present as a string, while extra fields are ignored. The
    // values are returned as they stand, not compared with an expected application or product.
    for (auto [name, field] : {std::pair{"appId", &payload.appId}, std::pair{"productId", &payload.productId},
                               std::pair{"transactionId", &payload.transactionId}}) {
        const auto found = json.find(name);
        if (found == json.end() || !found->is_string()) return std::nullopt;
        *field = found->get<std::string>();
    }
    return payload;
}

std::optional<std::string> Receipts::PublicKeyOf(std::string_view privateKeyHex) {
    const Key key = PrivateKey(privateKeyHex);
    if (!key) return std::nullopt;
    unsigned char raw[KEY_BYTES];
    // Holds the buffer's size going in and the number of bytes written coming out.
    size_t length = sizeof raw;
    if (EVP_PKEY_get_raw_public_key(key.get(), raw, &length) != 1) return std::nullopt;
    return ToHex(std::string_view(reinterpret_cast<const char*>(raw), length));
}

}  // namespace stage
