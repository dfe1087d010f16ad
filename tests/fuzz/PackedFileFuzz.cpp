// Feeds arbitrary bytes to the packed-file reader, as a hostile download would, and reads back
// whatever it accepts.
//
// Plain byte mutations rarely get past the zip checksums and the manifest's digests, so a
// structure-aware mutator takes a file the reader accepts apart (its entries and manifest),
// changes one thing the way a broken or hostile server would (a path, a size, a digest, an
// entry's bytes with the digests made right again, the manifest text, the compression, a
// missing or doubled entry), and writes a new archive with every checksum correct unless the
// change is the checksum itself.
#include "engine/assets/pack/PackedFile.h"
#include "engine/assets/pack/PackedManifest.h"
#include "engine/assets/pack/Sha256.h"

#include <nlohmann/json.hpp>
#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

const stage::PackedFileLimits LIMITS{.maxTotalSize = 8 << 20, .maxEntrySize = 4 << 20, .maxManifestSize = 1 << 20,
                                     .maxEntries = 256};

struct ZipEntry {
    std::string name;
    std::vector<uint8_t> data;
    bool deflate = false;
    bool wrongCrc = false;
};

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}

std::vector<uint8_t> RawDeflate(const std::vector<uint8_t>& data) {
    z_stream z{};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    std::vector<uint8_t> out(deflateBound(&z, uLong(data.size())) + 16);
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = uInt(data.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// A plain zip archive (no zip64, no descriptors) of the entries in order.
std::vector<uint8_t> WriteZip(const std::vector<ZipEntry>& entries) {
    std::vector<uint8_t> out;
    std::vector<uint8_t> directory;
    for (const ZipEntry& e : entries) {
        const std::vector<uint8_t> stored = e.deflate ? RawDeflate(e.data) : e.data;
        uint32_t crc = uint32_t(crc32(0, e.data.data(), uInt(e.data.size())));
        if (e.wrongCrc) crc ^= 0x5a5a5a5a;
        const uint32_t offset = uint32_t(out.size());
        const auto header = [&](std::vector<uint8_t>& to, bool central) {
            Put32(to, central ? 0x02014b50 : 0x04034b50);
            if (central) Put16(to, 20);  // made by
            Put16(to, 20);               // needed
            Put16(to, 0);                // flags
            Put16(to, e.deflate ? 8 : 0);
            Put16(to, 0);  // time
            Put16(to, 0x21);  // date: 1980-01-01
            Put32(to, crc);
            Put32(to, uint32_t(stored.size()));
            Put32(to, uint32_t(e.data.size()));
            Put16(to, uint32_t(e.name.size()));
            Put16(to, 0);  // extra
            if (central) {
                Put16(to, 0);  // comment
                Put16(to, 0);  // disk
                Put16(to, 0);  // internal attributes
                Put32(to, 0);  // external attributes
                Put32(to, offset);
            }
            to.insert(to.end(), e.name.begin(), e.name.end());
        };
        header(out, false);
        out.insert(out.end(), stored.begin(), stored.end());
        header(directory, true);
    }
    const uint32_t directoryOffset = uint32_t(out.size());
    out.insert(out.end(), directory.begin(), directory.end());
    Put32(out, 0x06054b50);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, uint32_t(entries.size()));
    Put16(out, uint32_t(entries.size()));
    Put32(out, uint32_t(directory.size()));
    Put32(out, directoryOffset);
    Put16(out, 0);
    return out;
}

// What a hostile or broken server might put where a path goes.
const char* const PATH_PIECES[] = {"../",  "/",   "./",   "a//b", "\\",     "C:",    "%2e%2e/", ".",
                                   "..",   "\x00", "é",   "\xff", "a/../b", "CON",  "manifest.json",
                                   "aux.", " ",   "\t",   "~/"};

// Bytes mutated by libFuzzer's own mutations, bounded.
std::vector<uint8_t> Mutated(std::vector<uint8_t> bytes, size_t maxSize) {
    const size_t size = bytes.size();
    bytes.resize(std::max<size_t>(size * 2, 64));
    bytes.resize(LLVMFuzzerMutate(bytes.data(), size, std::min(bytes.size(), maxSize)));
    return bytes;
}

// The text of a manifest; a byte that is not UTF-8 (from a hostile path) becomes U+FFFD there
// while the archive keeps it as it is.
std::string Text(const nlohmann::json& manifest, int indent) {
    return manifest.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

nlohmann::json ManifestOf(const std::string& name, const std::vector<ZipEntry>& entries) {
    nlohmann::json list = nlohmann::json::array();
    for (const ZipEntry& e : entries) {
        list.push_back({{"path", e.name}, {"size", e.data.size()}, {"sha256", stage::Sha256::ToHex(stage::Sha256::Of(e.data))}});
    }
    return {{"format", stage::PackedManifest::FORMAT}, {"name", name}, {"entries", std::move(list)}};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto file = stage::PackedFile::OpenBytes(std::vector<uint8_t>(data, data + size), &error, LIMITS);
    if (!file) return 0;
    for (const std::string& path : file->EntryPaths()) {
        if (!file->ReadEntry(path)) __builtin_trap();  // accepted once, it must read back
    }
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
    std::minstd_rand random(seed);
    const auto file = random() % 8 == 0 ? nullptr
                                        : stage::PackedFile::OpenBytes(std::vector<uint8_t>(data, data + size), nullptr, LIMITS);
    // Not a file the reader takes (or one time in eight): plain byte mutations.
    if (!file) return LLVMFuzzerMutate(data, size, maxSize);

    std::vector<ZipEntry> entries;
    for (const std::string& path : file->EntryPaths()) {
        entries.push_back({path, file->ReadEntry(path).value_or(std::vector<uint8_t>()), random() % 2 == 0, false});
    }
    const auto pick = [&]() -> ZipEntry* { return entries.empty() ? nullptr : &entries[random() % entries.size()]; };
    std::string name = file->Name();
    nlohmann::json manifest;
    bool manifestFixed = false;  // the manifest below is final: do not rebuild it from the entries
    std::string manifestText;
    switch (random() % 9) {
        case 0:  // an entry's bytes, digests made right again
            if (ZipEntry* e = pick()) e->data = Mutated(e->data, maxSize / 2);
            break;
        case 1:  // a path made hostile on both sides
            if (ZipEntry* e = pick()) e->name.insert(random() % (e->name.size() + 1), PATH_PIECES[random() % std::size(PATH_PIECES)]);
            break;
        case 2: {  // a path changed in the archive only
            manifest = ManifestOf(name, entries);
            manifestFixed = true;
            if (ZipEntry* e = pick()) e->name += PATH_PIECES[random() % std::size(PATH_PIECES)];
            break;
        }
        case 3:  // an entry twice
            if (ZipEntry* e = pick()) entries.push_back(*e);
            break;
        case 4: {  // an entry listed but missing, or present but not listed
            manifest = ManifestOf(name, entries);
            manifestFixed = true;
            if (random() % 2 && !entries.empty()) {
                entries.erase(entries.begin() + long(random() % entries.size()));
            } else {
                entries.push_back({"extra/" + std::to_string(random() % 100) + ".json", {'{', '}'}, false, false});
            }
            break;
        }
        case 5: {  // one size or digest in the manifest wrong
            manifest = ManifestOf(name, entries);
            manifestFixed = true;
            auto& list = manifest["entries"];
            if (!list.empty()) {
                auto& entry = list[random() % list.size()];
                if (random() % 2) {
                    entry["size"] = entry["size"].get<uint64_t>() + 1 + random() % 3;
                } else {
                    std::string digest = entry["sha256"];
                    digest[random() % digest.size()] = "0123456789abcdefX"[random() % 17];
                    entry["sha256"] = digest;
                }
            }
            break;
        }
        case 6: {  // the manifest's text itself
            const std::string text = Text(ManifestOf(name, entries), random() % 2 ? 1 : -1);
            const std::vector<uint8_t> bytes = Mutated(std::vector<uint8_t>(text.begin(), text.end()), maxSize / 2);
            manifestText.assign(bytes.begin(), bytes.end());
            break;
        }
        case 7:  // a checksum in the archive wrong
            if (ZipEntry* e = pick()) e->wrongCrc = true;
            break;
        default:  // the name, format or an unknown field
            manifest = ManifestOf(name, entries);
            manifestFixed = true;
            switch (random() % 3) {
                case 0: manifest["name"] = name + PATH_PIECES[random() % std::size(PATH_PIECES)]; break;
                case 1: manifest["format"] = int(random() % 4) - 1; break;
                default: manifest["extra"] = true; break;
            }
            break;
    }
    if (manifestText.empty()) manifestText = Text(manifestFixed ? manifest : ManifestOf(name, entries), 1);
    std::vector<ZipEntry> archive;
    archive.push_back({stage::PackedManifest::FILE_NAME, std::vector<uint8_t>(manifestText.begin(), manifestText.end()),
                       random() % 2 == 0, false});
    archive.insert(archive.end(), entries.begin(), entries.end());
    // The manifest usually comes first, as the packer writes it; sometimes anywhere.
    if (random() % 4 == 0) std::rotate(archive.begin(), archive.begin() + 1, archive.begin() + 1 + long(random() % archive.size()));
    const std::vector<uint8_t> bytes = WriteZip(archive);
    if (bytes.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
    std::memcpy(data, bytes.data(), bytes.size());
    return bytes.size();
}
