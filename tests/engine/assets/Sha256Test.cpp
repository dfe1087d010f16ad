#include "engine/assets/pack/Sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using stage::Sha256;

std::span<const uint8_t> Bytes(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

TEST(Sha256, MatchesPublishedVectors) {
    struct Case {
        std::string message;
        const char* digest;
    };
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sha256::ToHex(Sha256::Of(Bytes(c.message))), c.digest) << c.message.size() << " bytes";
    }
}

TEST(Sha256, PiecesGiveTheSameDigestAsOneUpdate) {
    // Lengths around the 55/56/64-byte padding edges, fed in uneven pieces.
    std::string message;
    for (int i = 0; i < 300; ++i) message.push_back(char(i * 7 + 3));
    for (size_t length : {0u, 1u, 55u, 56u, 57u, 63u, 64u, 65u, 119u, 120u, 128u, 300u}) {
        const std::string part = message.substr(0, length);
        const Sha256::Digest whole = Sha256::Of(Bytes(part));
        for (size_t piece : {1u, 3u, 63u, 64u, 100u}) {
            Sha256 sha;
            for (size_t at = 0; at < part.size(); at += piece) sha.Update(Bytes(part.substr(at, piece)));
            EXPECT_EQ(sha.Finish(), whole) << length << " in pieces of " << piece;
        }
    }
    // Finish starts over: the same object hashes the next message from scratch.
    Sha256 sha;
    sha.Update(Bytes("junk"));
    sha.Finish();
    sha.Update(Bytes("abc"));
    EXPECT_EQ(Sha256::ToHex(sha.Finish()), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

}  // namespace
