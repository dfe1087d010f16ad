#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Builds packed files for tests with minizip's writer: entries, and a manifest generated from
// them that each entry can be left out of or given a wrong size or digest.
class TestArchive {
public:
    struct Entry {
        std::string path;
        std::string content;
        bool inManifest = true;
        bool inArchive = true;
        bool stored = false;  // no compression
        std::optional<uint64_t> listedSize;
        std::optional<std::string> listedSha;
    };

    TestArchive& Name(std::string name);
    TestArchive& Add(std::string path, std::string content);
    TestArchive& Add(Entry entry);
    // A folder record as zip tools write them ("dir/").
    TestArchive& Folder(std::string path);
    // Replaces the generated manifest with this text; NoManifest leaves it out altogether.
    TestArchive& ManifestText(std::string text);
    TestArchive& NoManifest();

    std::string GeneratedManifest() const;
    std::vector<uint8_t> Bytes() const;
    // Writes the archive to a file under the test temp folder and returns its path.
    std::string WriteFile(const std::string& name) const;

    static std::string Sha256Hex(const std::string& content);

private:
    std::string _name = "Chapter_1";
    std::vector<Entry> _entries;
    std::vector<std::string> _folders;
    std::optional<std::string> _manifestText;
    bool _withManifest = true;
};

std::vector<uint8_t> ToBytes(const std::string& text);
std::string ToText(const std::vector<uint8_t>& bytes);
