/*
 * Opens a zip archive through minizip, from disk or from memory, and hands out its entries only
 * after the whole archive has been checked. Both sources become an Archive, which Load takes
 * through three passes: the directory, the manifest, then the contents. Load gives the Archive to
 * the new PackedFile only at the end, so a refused archive is closed on return. No contents are
 * kept from the check; ReadEntry inflates again from the position recorded in the first pass.
 * Minizip has one current entry per archive, so an entry must be selected before ReadCurrent, and
 * ReadEntry holds the mutex across both steps.
 */
#include "engine/assets/pack/PackedFile.h"

#include "engine/assets/ResourcePath.h"
#include "engine/assets/pack/PackedFileOpen.h"
#include "engine/assets/pack/PackedManifest.h"
#include "engine/assets/pack/Sha256.h"
#include "engine/core/Log.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <cstring>
#include <set>

namespace stage {

namespace {

// A zip archive held in memory, read through minizip's file-function table.
struct MemoryStream {
    std::vector<uint8_t> bytes;
    // Stays within 0..bytes.size(): opening resets it, a read advances it by what was copied, and
    // a seek past the end is refused.
    uint64_t position = 0;
};

// The stream handed back is the MemoryStream itself, so nothing is allocated here and MemoryClose
// has nothing to free.
voidpf MemoryOpen(voidpf opaque, const void* /*filename*/, int mode) {
    // Read only: the archive is never written through this table.
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) return nullptr;
    static_cast<MemoryStream*>(opaque)->position = 0;
    return opaque;
}

uLong MemoryRead(voidpf /*opaque*/, voidpf stream, void* buffer, uLong size) {
    auto* memory = static_cast<MemoryStream*>(stream);
    // The position is clamped before the subtraction so the unsigned result cannot wrap. With 100
    // bytes and position 90, a request for 64 copies 10, and the next one returns 0.
    const uint64_t left = memory->bytes.size() - std::min<uint64_t>(memory->position, memory->bytes.size());
    const uint64_t count = std::min<uint64_t>(size, left);
    if (count > 0) std::memcpy(buffer, memory->bytes.data() + memory->position, size_t(count));
    memory->position += count;
    return uLong(count);
}

uLong MemoryWrite(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T MemoryTell(voidpf /*opaque*/, voidpf stream) { return static_cast<MemoryStream*>(stream)->position; }

long MemorySeek(voidpf /*opaque*/, voidpf stream, ZPOS64_T offset, int origin) {
    auto* memory = static_cast<MemoryStream*>(stream);
    const uint64_t size = memory->bytes.size();
    uint64_t base = 0;
    switch (origin) {
        case ZLIB_FILEFUNC_SEEK_SET: base = 0; break;
        case ZLIB_FILEFUNC_SEEK_CUR: base = memory->position; break;
        case ZLIB_FILEFUNC_SEEK_END: base = size; break;
        default: return -1;
    }
    // Offsets come from the archive itself: anything past the end is refused, never wrapped.
    if (base > size || offset > size - base) return -1;
    memory->position = base + offset;
    return 0;
}

int MemoryClose(voidpf, voidpf) { return 0; }
// Reports no error in every case; a read that runs out of bytes shows only in its smaller count.
int MemoryError(voidpf, voidpf) { return 0; }

constexpr size_t MAX_NAME_BYTES = 1024;
constexpr size_t CHUNK = 64 * 1024;

struct EntryInfo {
    std::string name;
    unz_file_info64 info{};
};

// The current entry's header, or the reason it cannot be taken.
bool CurrentInfo(unzFile zip, EntryInfo& out, std::string& error) {
    char name[MAX_NAME_BYTES + 1] = {};
    if (unzGetCurrentFileInfo64(zip, &out.info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) {
        error = "archive directory is damaged";
        return false;
    }
    // minizip reports the full name length even when the buffer cut the name short, so this check
    // also keeps the copy below inside the buffer. Refusing empty names lets Load call
    // name.back().
    if (out.info.size_filename == 0 || out.info.size_filename > MAX_NAME_BYTES) {
        error = "archive entry name is empty or too long";
        return false;
    }
    // The explicit length keeps any NUL bytes inside the name, which Load looks for; stopping at
    // the first one would hide the rest.
    out.name.assign(name, out.info.size_filename);
    return true;
}

}  // namespace

// Owns the minizip handle together with the bytes and function table behind it. It lives on the
// heap and is passed around by unique_ptr, so the address stored in functions.opaque stays valid
// when ownership moves.
struct PackedFile::Archive {
    MemoryStream memory;
    zlib_filefunc64_def functions{};
    unzFile zip = nullptr;

    // The destructor body runs before the members are destroyed, so minizip can still close its
    // stream through memory. The handle is null when opening failed.
    ~Archive() {
        if (zip) unzClose(zip);
    }

    // Inflates the current entry, which must come to exactly `size` bytes with a good checksum.
    bool ReadCurrent(uint64_t size, std::vector<uint8_t>& out, std::string& error, const std::function<bool(uint64_t)>& step) {
        if (unzOpenCurrentFile(zip) != UNZ_OK) {
            error = "cannot start reading";
            return false;
        }
        // Grown as the data arrives, so a size the archive only claims costs no memory.
        out.clear();
        uint64_t done = 0;
        bool ok = true;
        while (done < size) {
            // A size of 150000 is read as 65536, 65536 and 18928 bytes. For size 0 the loop is
            // skipped, so step is never called and only the close below can fail.
            const unsigned want = unsigned(std::min<uint64_t>(CHUNK, size - done));
            out.resize(size_t(done + want));
            const int got = unzReadCurrentFile(zip, out.data() + done, want);
            if (got <= 0) {
                error = got == 0 ? "shorter than its size" : "damaged compressed data";
                ok = false;
                break;
            }
            done += uint64_t(got);
            // minizip may return fewer bytes than asked for, so the buffer is cut back to what
            // arrived before the next round appends.
            out.resize(size_t(done));
            if (step && !step(done)) {
                error = "cancelled";
                ok = false;
                break;
            }
        }
        // minizip never reads past the declared size; a longer stream shows as a checksum error.
        const int closed = unzCloseCurrentFile(zip);
        if (ok && closed != UNZ_OK) {
            error = closed == UNZ_CRCERROR ? "checksum mismatch" : "damaged compressed data";
            ok = false;
        }
        return ok;
    }
};

// Defined here because destroying the unique_ptr needs the complete Archive type, which the header
// only declares.
PackedFile::~PackedFile() = default;

std::unique_ptr<PackedFile::Archive> PackedFile::ArchiveOfPath(const std::string& path) {
    auto archive = std::make_unique<Archive>();
    // A failed open leaves zip null; Load turns that into the error message, for both kinds of
    // source.
    archive->zip = unzOpen64(path.c_str());
    return archive;
}

std::unique_ptr<PackedFile::Archive> PackedFile::ArchiveOfBytes(std::vector<uint8_t> bytes) {
    auto archive = std::make_unique<Archive>();
    // The bytes have to be in place before unzOpen2_64, which reads the archive's directory
    // through the table right away.
    archive->memory.bytes = std::move(bytes);
    archive->functions.zopen64_file = MemoryOpen;
    archive->functions.zread_file = MemoryRead;
    archive->functions.zwrite_file = MemoryWrite;
    archive->functions.ztell64_file = MemoryTell;
    archive->functions.zseek64_file = MemorySeek;
    archive->functions.zclose_file = MemoryClose;
    archive->functions.zerror_file = MemoryError;
    archive->functions.opaque = &archive->memory;
    archive->zip = unzOpen2_64("memory", &archive->functions);
    return archive;
}

std::shared_ptr<PackedFile> PackedFile::Load(std::unique_ptr<Archive> archive, const PackedFileLimits& limits,
                                             std::string& error, const ProgressFn& progress) {
    unzFile zip = archive->zip;
    if (!zip) {
        error = "not a zip archive, or cut short";
        return nullptr;
    }
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(zip, &global) != UNZ_OK) {
        error = "archive directory is damaged";
        return nullptr;
    }
    // One more than the limit for the manifest itself.
    if (global.number_entry > limits.maxEntries + 1) {
        error = "archive has " + std::to_string(global.number_entry) + " entries, more than allowed";
        return nullptr;
    }

    // Pass 1: the directory. Every name and size is checked before anything is inflated.
    auto file = std::shared_ptr<PackedFile>(new PackedFile());
    std::optional<Entry> manifestEntry;
    std::set<std::string, std::less<>> directories;
    uint64_t declaredTotal = 0;
    uint64_t seen = 0;
    for (int rc = unzGoToFirstFile(zip); rc != UNZ_END_OF_LIST_OF_FILE; rc = unzGoToNextFile(zip)) {
        if (rc != UNZ_OK || ++seen > global.number_entry) {
            error = "archive directory is damaged";
            return nullptr;
        }
        EntryInfo current;
        if (!CurrentInfo(zip, current, error)) return nullptr;
        const std::string& name = current.name;
        const unz_file_info64& info = current.info;
        // Cut at the first NUL so the message stays printable; the full name is still what gets
        // checked.
        const std::string where = "entry \"" + std::string(name.begin(), std::find(name.begin(), name.end(), '\0')) + "\"";

        if (name.find('\0') != std::string::npos) {
            error = where + " has a NUL in its name";
            return nullptr;
        }
        if (name.back() == '/') {
            // A folder record: it holds nothing, and only its path is checked.
            if (!IsSafeResourcePath(std::string_view(name).substr(0, name.size() - 1)) || info.uncompressed_size != 0) {
                error = where + " is not a safe folder";
                return nullptr;
            }
            if (!directories.insert(name).second) {
                error = where + " appears twice";
                return nullptr;
            }
            continue;
        }
        if (!IsSafeResourcePath(name)) {
            error = where + " has an unsafe path";
            return nullptr;
        }
        // Bit 0 of the zip flags marks an encrypted entry. Of the compression methods, 0 means
        // stored and the other one accepted is deflate.
        if (info.flag & 1) {
            error = where + " is encrypted";
            return nullptr;
        }
        if (info.compression_method != 0 && info.compression_method != Z_DEFLATED) {
            error = where + " uses an unsupported compression method";
            return nullptr;
        }
        const bool isManifest = name == PackedManifest::FILE_NAME;
        const uint64_t limit = isManifest ? limits.maxManifestSize : limits.maxEntrySize;
        if (info.uncompressed_size > limit) {
            error = where + " is larger than allowed";
            return nullptr;
        }
        // The manifest counts towards the total. Each size is already under its own limit and the
        // sum is tested after every addition, so with the default limits it stops by 320 MiB, far
        // from overflowing.
        declaredTotal += info.uncompressed_size;
        if (declaredTotal > limits.maxTotalSize) {
            error = "archive holds more than " + std::to_string(limits.maxTotalSize) + " bytes";
            return nullptr;
        }
        unz64_file_pos position{};
        if (unzGetFilePos64(zip, &position) != UNZ_OK) {
            error = "archive directory is damaged";
            return nullptr;
        }
        // The digest starts empty and is filled in from the manifest in pass 2; an empty one there
        // marks an entry the manifest has not named.
        Entry entry{info.uncompressed_size, {}, position.pos_in_zip_directory, position.num_of_file};
        if (isManifest) {
            if (manifestEntry) {
                error = where + " appears twice";
                return nullptr;
            }
            manifestEntry = entry;
        } else if (!file->_entries.emplace(name, entry).second) {
            error = where + " appears twice";
            return nullptr;
        }
    }
    if (!manifestEntry) {
        error = std::string("archive has no ") + PackedManifest::FILE_NAME;
        return nullptr;
    }

    // Pass 2: the manifest, and both lists matched against each other.
    const auto goTo = [zip](const Entry& entry) {
        unz64_file_pos position{entry.directoryOffset, entry.entryNumber};
        return unzGoToFilePos64(zip, &position) == UNZ_OK;
    };
    std::vector<uint8_t> bytes;
    if (!goTo(*manifestEntry) || !archive->ReadCurrent(manifestEntry->size, bytes, error, nullptr)) {
        error = std::string(PackedManifest::FILE_NAME) + ": " + error;
        return nullptr;
    }
    std::optional<PackedManifest> manifest = PackedManifest::Parse(bytes, error);
    if (!manifest) return nullptr;
    for (const PackedManifest::Entry& listed : manifest->Entries()) {
        const auto found = file->_entries.find(listed.path);
        if (found == file->_entries.end()) {
            error = "manifest lists " + listed.path + ", which the archive lacks";
            return nullptr;
        }
        if (found->second.size != listed.size) {
            error = listed.path + " is " + std::to_string(found->second.size) + " bytes, the manifest says " +
                    std::to_string(listed.size);
            return nullptr;
        }
        found->second.sha256 = listed.sha256;
    }
    if (manifest->Entries().size() != file->_entries.size()) {
        for (const auto& [path, entry] : file->_entries) {
            if (entry.sha256.empty()) {
                error = path + " is in the archive but not in the manifest";
                return nullptr;
            }
        }
    }

    // Pass 3: every entry inflated and its digest checked.
    const uint64_t total = std::max<uint64_t>(declaredTotal, 1);
    // The manifest has already been read and counts as done. With a manifest of 1000 bytes and
    // entries of 3000 and 4000, progress starts at 0.125, reaches 0.5 after the first entry and
    // ends at 1.
    uint64_t doneBefore = manifestEntry->size;
    for (const auto& [path, entry] : file->_entries) {
        // Asked before each entry as well as per chunk, so empty entries also give a chance to
        // cancel. Passes 1 and 2 do not ask at all.
        if (progress && !progress(float(doneBefore) / float(total))) {
            error = "cancelled";
            return nullptr;
        }
        const auto step = [&](uint64_t done) { return !progress || progress(float(doneBefore + done) / float(total)); };
        // The same buffer serves every entry; ReadCurrent clears it first, and its contents are
        // dropped once hashed.
        if (!goTo(entry) || !archive->ReadCurrent(entry.size, bytes, error, step)) {
            error = path + ": " + error;
            return nullptr;
        }
        if (Sha256::ToHex(Sha256::Of(bytes)) != entry.sha256) {
            error = path + ": sha256 does not match the manifest";
            return nullptr;
        }
        doneBefore += entry.size;
    }

    file->_name = manifest->Name();
    file->_totalSize = declaredTotal - manifestEntry->size;
    file->_archive = std::move(archive);
    return file;
}

std::shared_ptr<PackedFile> PackedFile::Open(const std::string& path, std::string* error, const PackedFileLimits& limits) {
    std::string reason;
    auto file = Load(ArchiveOfPath(path), limits, reason, nullptr);
    // Written on success too, so a message left in the caller's string by an earlier call does not
    // survive.
    if (error) *error = reason;
    return file;
}

std::shared_ptr<PackedFile> PackedFile::OpenBytes(std::vector<uint8_t> bytes, std::string* error,
                                                  const PackedFileLimits& limits) {
    std::string reason;
    auto file = Load(ArchiveOfBytes(std::move(bytes)), limits, reason, nullptr);
    if (error) *error = reason;
    return file;
}

std::shared_ptr<PackedFileOpen> PackedFile::OpenAsync(std::string path, const PackedFileLimits& limits) {
    auto op = std::shared_ptr<PackedFileOpen>(new PackedFileOpen());
    // Path and limits are captured by value because the worker can outlive the caller's arguments.
    op->Start([path = std::move(path), limits](std::string& error, const ProgressFn& progress) {
        return Load(ArchiveOfPath(path), limits, error, progress);
    });
    return op;
}

std::shared_ptr<PackedFileOpen> PackedFile::OpenBytesAsync(std::vector<uint8_t> bytes, const PackedFileLimits& limits) {
    auto op = std::shared_ptr<PackedFileOpen>(new PackedFileOpen());
    // The bytes move into the worker's archive; the caller's copy is not kept.
    auto shared = std::make_shared<std::vector<uint8_t>>(std::move(bytes));
    op->Start([shared, limits](std::string& error, const ProgressFn& progress) {
        return Load(ArchiveOfBytes(std::move(*shared)), limits, error, progress);
    });
    return op;
}

// Needs no lock: _entries is not changed after Load has returned.
bool PackedFile::HasEntry(std::string_view path) const { return _entries.find(path) != _entries.end(); }

std::vector<std::string> PackedFile::EntryPaths() const {
    std::vector<std::string> paths;
    paths.reserve(_entries.size());
    for (const auto& [path, entry] : _entries) paths.push_back(path);
    return paths;
}

std::optional<std::vector<uint8_t>> PackedFile::ReadEntry(std::string_view path) const {
    const auto found = _entries.find(path);
    if (found == _entries.end() || !_archive) return std::nullopt;
    const Entry& entry = found->second;
    // Held until the digest is checked, so simultaneous reads of one file wait for each other,
    // while reads of different files do not.
    std::lock_guard lock(_mutex);
    unz64_file_pos position{entry.directoryOffset, entry.entryNumber};
    std::vector<uint8_t> bytes;
    std::string error;
    if (unzGoToFilePos64(_archive->zip, &position) != UNZ_OK) {
        error = "cannot find it again";
    } else if (_archive->ReadCurrent(entry.size, bytes, error, nullptr)) {
        if (Sha256::ToHex(Sha256::Of(bytes)) == entry.sha256) return bytes;
        error = "sha256 no longer matches";
    }
    Log::Write("ASSETS", "packed file " + _name + ": " + std::string(path) + " unreadable (" + error + ")");
    return std::nullopt;
}

}  // namespace stage
