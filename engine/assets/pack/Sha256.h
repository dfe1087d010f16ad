#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace stage {

// SHA-256 digest, used to check every entry of a downloaded packed file against its manifest
// before the game sees a byte of it. Feed data with Update in any number of pieces, then Finish.
class Sha256 {
public:
    using Digest = std::array<uint8_t, 32>;

    Sha256();

    void Update(std::span<const uint8_t> data);
    // Ends the message and returns its digest; the object starts over afterwards.
    Digest Finish();

    static Digest Of(std::span<const uint8_t> data);
    // Lower-case hexadecimal, 64 characters.
    static std::string ToHex(const Digest& digest);

private:
    void Reset();
    void Compress(const uint8_t* block);

    std::array<uint32_t, 8> _state{};
    std::array<uint8_t, 64> _buffer{};
    size_t _buffered = 0;
    uint64_t _length = 0;  // bytes fed so far
};

}  // namespace stage
