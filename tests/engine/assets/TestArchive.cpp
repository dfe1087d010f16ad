#include "tests/engine/assets/TestArchive.h"

#include "engine/assets/pack/Sha256.h"

#include <gtest/gtest.h>
#include <minizip/zip.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

TestArchive& TestArchive::Name(std::string name) {
    _name = std::move(name);
    return *this;
}

TestArchive& TestArchive::Add(std::string path, std::string content) {
    Entry entry;
    entry.path = std::move(path);
    entry.content = std::move(content);
    return Add(std::move(entry));
}

TestArchive& TestArchive::Add(Entry entry) {
    _entries.push_back(std::move(entry));
    return *this;
}

TestArchive& TestArchive::Folder(std::string path) {
    _folders.push_back(std::move(path));
    return *this;
}

TestArchive& TestArchive::ManifestText(std::string text) {
    _manifestText = std::move(text);
    return *this;
}

TestArchive& TestArchive::NoManifest() {
    _withManifest = false;
    return *this;
}

std::string TestArchive::Sha256Hex(const std::string& content) {
    return stage::Sha256::ToHex(
        stage::Sha256::Of({reinterpret_cast<const uint8_t*>(content.data()), content.size()}));
}

std::string TestArchive::GeneratedManifest() const {
    nlohmann::json entries = nlohmann::json::array();
    for (const Entry& e : _entries) {
        if (!e.inManifest) continue;
        entries.push_back({{"path", e.path},
                           {"size", e.listedSize.value_or(e.content.size())},
                           {"sha256", e.listedSha.value_or(Sha256Hex(e.content))}});
    }
    return nlohmann::json{{"format", 1}, {"name", _name}, {"entries", entries}}.dump();
}

std::string TestArchive::WriteFile(const std::string& name) const {
    static std::atomic<int> sCounter{0};
    const std::string path = (std::filesystem::path(testing::TempDir()) /
                              ("archive-" + std::to_string(getpid()) + "-" + std::to_string(sCounter++) + "-" + name))
                                 .string();
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    EXPECT_NE(zip, nullptr);
    if (!zip) return path;
    const auto write = [zip](const std::string& entryPath, const std::string& content, bool stored) {
        zip_fileinfo info{};
        EXPECT_EQ(zipOpenNewFileInZip64(zip, entryPath.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                        stored ? 0 : Z_DEFLATED, stored ? 0 : Z_DEFAULT_COMPRESSION, 0),
                  ZIP_OK);
        if (!content.empty()) {
            EXPECT_EQ(zipWriteInFileInZip(zip, content.data(), unsigned(content.size())), ZIP_OK);
        }
        EXPECT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    };
    for (const std::string& folder : _folders) write(folder, "", true);
    for (const Entry& e : _entries) {
        if (e.inArchive) write(e.path, e.content, e.stored);
    }
    if (_withManifest) write("manifest.json", _manifestText.value_or(GeneratedManifest()), false);
    EXPECT_EQ(zipClose(zip, nullptr), ZIP_OK);
    return path;
}

std::vector<uint8_t> TestArchive::Bytes() const {
    const std::string path = WriteFile("bytes.zip");
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::filesystem::remove(path);
    return bytes;
}

std::vector<uint8_t> ToBytes(const std::string& text) { return {text.begin(), text.end()}; }

std::string ToText(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }
