/*
 * Fetches packed files that each hold a named object, keeps them in a disk cache and puts the
 * object of the latest foreground request into the scene. LoadFromServer starts one Run routine
 * per request, which waits for a running fetch of the same file, then reads the cache or
 * downloads. Loaded and Failed finish the request and count it as ended. The map _transfers, keyed
 * by cache path, lets requests find a fetch in progress, and request ids decide who may update the
 * progress and the scene. A prefetch fills the cache and leaves the scene alone.
 */
#include "game/analytics/EventsLogger.h"
#include "game/content/AssetLoader.h"

#include <cctype>
#include <chrono>
#include <future>
#include <filesystem>
#include <system_error>

#include "engine/assets/ContentLoader.h"
#include "engine/assets/ContentReport.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/assets/pack/PackedFile.h"
#include "engine/assets/pack/PackedFileOpen.h"
#include "engine/assets/pack/PackedFileProvider.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/net/WebClient.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "engine/platform/Runtime.h"
#include "engine/platform/Settings.h"
#include "engine/platform/StorageStats.h"
#include "game/content/WarningDialogsController.h"

namespace hog {

namespace {

constexpr const char* CACHE_SUFFIX = ".prefab";
// Bytes are written here first; only a checked file is renamed to its cache name.
constexpr const char* PARTIAL_SUFFIX = ".part";
// This is 1 / 1048576, so a megabyte here is 2^20 bytes: 104857600 bytes count as about 100.
constexpr double BYTES_TO_MEGABYTES = 9.536743e-7;

const char* ErrorCodeName(ErrorCode code) {
    switch (code) {
        case ErrorCode::NO_INTERNET_CONNECTION: return "NO_INTERNET_CONNECTION";
        case ErrorCode::SOMETHING_WENT_WRONG: return "SOMETHING_WENT_WRONG";
        case ErrorCode::NO_ENOUGH_SPACE: return "NO_ENOUGH_SPACE";
    }
    return "";
}

std::string TemplateEntry(const std::string& objectName) { return objectName + stage::Template::FILE_SUFFIX; }

// The named object's template from a checked file, or nothing when the file lacks it.
std::optional<std::vector<uint8_t>> TemplateBytes(const stage::PackedFile& file, const std::string& objectName) {
    // The entry at the top of the file wins; the one under "resources/" is read only when that is
    // absent.
    const std::string entry = TemplateEntry(objectName);
    if (file.HasEntry(entry)) return file.ReadEntry(entry);
    if (file.HasEntry("resources/" + entry)) return file.ReadEntry("resources/" + entry);
    return std::nullopt;
}

// Whether a checked file holds the named object (its entries were all verified when it opened).
bool HoldsTemplate(const stage::PackedFile& file, const std::string& objectName) {
    const std::string entry = TemplateEntry(objectName);
    return file.HasEntry(entry) || file.HasEntry("resources/" + entry);
}

void ShowWarning(ErrorCode code) {
    if (WarningDialogsController* dialogs = WarningDialogsController::Instance.Get()) {
        dialogs->ShowDialog(code);
    } else {
        stage::Log::Write("DOWNLOAD", std::string("no warning dialog for ") + ErrorCodeName(code));
    }
}

}  // namespace

void AssetLoader::Describe(stage::Schema<AssetLoader>& s) {
    s.Field("_downloadTimeoutSeconds", &AssetLoader::_downloadTimeoutSeconds);
    s.Field("_minFreeMegabytes", &AssetLoader::_minFreeMegabytes);
    s.State("_loadedObject", &AssetLoader::_loadedObject);
    s.State("_localPath", &AssetLoader::_localPath);
    s.State("_isLoadedInBackground", &AssetLoader::_isLoadedInBackground);
    s.State("_isLoadedLocally", &AssetLoader::_isLoadedLocally);
    s.State("_errorCode", &AssetLoader::_errorCode);
    s.State("_progress", &AssetLoader::_progress);
    s.State("_path", &AssetLoader::_path);
    s.State("_folderName", &AssetLoader::_folderName);
    s.State("_objectName", &AssetLoader::_objectName);
    s.State("_downloadsStarted", &AssetLoader::_downloadsStarted);
    s.State("_requestsEnded", &AssetLoader::_requestsEnded);
    // The cast picks the overload without arguments, as the bare name would be ambiguous.
    s.Method("RetryDownloading", static_cast<void (AssetLoader::*)()>(&AssetLoader::RetryDownloading));
    s.Method("ErrorDialogIsClosed", &AssetLoader::ErrorDialogIsClosed);
}

void AssetLoader::Awake() {
    if (!stage::ClaimSingleInstance(Instance, this)) return;
    stage::World::MarkSurviving(GetObject());
}

void AssetLoader::OnDestroy() {
    // A duplicate that lost the claim in Awake must not clear the live loader's instance or its
    // downloading flag.
    if (Instance.Get() != this) return;
    ReleaseKeptFile();
    Instance = {};
    sIsDownloading = false;
}

std::string AssetLoader::CachePath(std::string_view folderName, std::string_view objectName) {
    return stage::DataFolder::Path() + "/" + std::string(folderName) + "/" + std::string(objectName) + CACHE_SUFFIX;
}

// Tells only that a file has the cache name, for example "Chapter_3.prefab" in the package's
// folder. Its content is checked when it is loaded, so a file found here can still turn out bad
// and be fetched again.
bool AssetLoader::FileExists(std::string_view folderName, int chapterNumber) const {
    return stage::Files::Exists(CachePath(folderName, "Chapter_" + std::to_string(chapterNumber)));
}

bool AssetLoader::MetaLocationFileExists(int locationIndex) const {
    return stage::Files::Exists(CachePath("Meta", std::to_string(locationIndex)));
}

bool AssetLoader::IsBelowMinimumSpace(std::uint64_t availableBytes, float minimumMegabytes) {
    // Exactly the minimum is enough; only less counts as too little.
    return double(availableBytes) * BYTES_TO_MEGABYTES < double(minimumMegabytes);
}

bool AssetLoader::ThereIsNoEnoughSpace() const {
    // The desktop build measures its data folder the way the phone build does.
    const std::optional<std::uint64_t> available = stage::StorageStats::AvailableBytes();
    if (!available) return false;  // no figure: try, and let the write tell
    return IsBelowMinimumSpace(*available, _minFreeMegabytes);
}

std::string AssetLoader::CleanErrorText(std::string_view text) {
    std::string clean;
    for (const char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        // The range test drops the bytes of multi-byte characters whatever the locale, and the
        // unsigned value keeps isalnum defined for them.
        if ((u < 128 && std::isalnum(u)) || c == '_' || c == ' ' || c == '\t' || c == '\n' || c == '\r') clean += c;
    }
    // Measured after the filtering, so characters already dropped do not use up the limit.
    if (clean.size() >= ERROR_TEXT_LIMIT) clean.resize(ERROR_TEXT_CUT);
    return clean;
}

stage::Object* AssetLoader::GetLoadedChapter() const { return _loadedObject.Get(); }

void AssetLoader::LogEvent(const std::string& name, const std::string& parameter, const std::string& value) const {
    EventsLogger::LogEvent(name, parameter, value);
}

void AssetLoader::LoadFromServer(const std::string& path, const std::string& folderName,
                                 const std::string& objectName, bool background) {
    Request request;
    request.path = path;
    request.folderName = folderName;
    request.objectName = objectName;
    request.background = background;
    // Every call takes a new id, prefetches included, before its routine starts.
    request.id = ++_latestRequest;

    // Cache paths come only from the package names and decimal numbers the game forms.
    const std::string folder = stage::DataFolder::Path() + "/" + folderName;
    if (!stage::Files::IsFolder(folder)) {
        if (stage::Files::CreateFolder(folder)) stage::Log::Write("DOWNLOAD", "Directory created: " + folder);
    }
    request.cachePath = CachePath(folderName, objectName);

    _localPath = request.cachePath;
    _lastAddress = path;
    _isLoadedInBackground = background;
    // Only a foreground request is kept for a retry, so a later prefetch cannot change what
    // RetryDownloading asks for.
    if (!background) {
        _path = path;
        _folderName = folderName;
        _objectName = objectName;
        _hasKeptRequest = true;
    }
    sIsDownloading = true;
    StartRoutine(Run(std::move(request)));
}

// The error code is ignored: whatever went wrong, the kept request is issued again as a new
// foreground request and goes through the cache and space checks afresh.
void AssetLoader::RetryDownloading(ErrorCode) {
    if (!_hasKeptRequest) {
        stage::Log::Write("DOWNLOAD", "retry asked for with no kept request");
        return;
    }
    LoadFromServer(_path, _folderName, _objectName, false);
}

stage::Routine AssetLoader::Run(Request request) {
    // A fetch of this file already runs: a prefetch is not repeated, a foreground request waits
    // for it and then reads what it left in the cache.
    if (const auto running = _transfers.find(request.cachePath); running != _transfers.end()) {
        if (request.background) {
            Ended(request);
            co_return;
        }
        // Holding the transfer itself matters, because finishTransfer takes it out of the map
        // while this loop still reads its done flag.
        const std::shared_ptr<Transfer> transfer = running->second;
        stage::Log::Write("DOWNLOAD", request.objectName + " is being fetched already; waiting for it");
        while (!transfer->done) {
            if (IsLatest(request) && transfer->web) _progress = transfer->web->Progress();
            co_await stage::NextFrame();
        }
    }

    // Reached also after waiting: if the other fetch left no file, this request goes on to
    // download it itself. The cache comes before the space test because reading a file that is
    // already there needs no free space.
    if (stage::Files::Exists(request.cachePath)) {
        co_await LoadFromCache(std::move(request));
    } else if (ThereIsNoEnoughSpace()) {
        Failed(request, ErrorCode::NO_ENOUGH_SPACE);
    } else {
        co_await Download(std::move(request));
    }
}

stage::Routine AssetLoader::LoadFromCache(Request request) {
    _isLoadedLocally = true;
    // A prefetch never takes the foreground's file away.
    if (!request.background) ReleaseKeptFile();
    const std::shared_ptr<stage::PackedFileOpen> open = stage::PackedFile::OpenAsync(request.cachePath);
    co_await open;

    std::shared_ptr<stage::PackedFile> file = open->Succeeded() ? open->File() : nullptr;
    // Opening is not enough: a valid packed file without the named object is treated as bad too,
    // but reported as an analytics event instead of a log line.
    const bool holdsObject = file && HoldsTemplate(*file, request.objectName);
    if (!holdsObject) {
        if (!file) {
            stage::Log::Write("DOWNLOAD", "cache file " + request.cachePath + " cannot be opened: " + open->Error());
        } else {
            LogEvent("downloading_error", "error_message", "prefab_is_null_" + request.objectName);
        }
        file.reset();
        stage::Files::Delete(request.cachePath);
        if (request.refetched) {
            Failed(request, ErrorCode::SOMETHING_WENT_WRONG);
            co_return;
        }
        // Fetched afresh once; a second bad file ends in the warning.
        request.refetched = true;
        _errorCode = ErrorCode::SOMETHING_WENT_WRONG;
        // Run skipped the space test because the cache file existed, so it is made here, after the
        // delete has had its chance to free room.
        if (ThereIsNoEnoughSpace()) {
            Failed(request, ErrorCode::NO_ENOUGH_SPACE);
        } else {
            co_await Download(std::move(request));
        }
        co_return;
    }
    Loaded(request, std::move(file));
}

stage::Routine AssetLoader::Download(Request request) {
    auto transfer = std::make_shared<Transfer>();
    // Registered before the first wait, so a request for the same file made in a later frame finds
    // it.
    _transfers[request.cachePath] = transfer;
    if (IsLatest(request)) _progress = 0;

    stage::WebRequest::Options options;
    options.timeoutSeconds = _downloadTimeoutSeconds;
    std::shared_ptr<stage::WebRequest> web = stage::Runtime::Web().Get(request.path, options);
    transfer->web = web;
    ++_downloadsStarted;
    // Folder and object joined, such as "Meta_4" for the object "4" in the folder "Meta".
    const std::string eventName = request.folderName + "_" + request.objectName;
    LogEvent("downloading_started", "episode_name", eventName);

    while (!web->IsDone()) {
        // Progress is one shared value, so a request that has been overtaken stops writing it.
        if (IsLatest(request)) _progress = web->Progress();
        co_await stage::NextFrame();
    }
    if (IsLatest(request)) _progress = 1;

    // Every way out of the download below calls this once, as waiting requests loop until done is
    // set. The map entry is erased only if it is still this transfer, since another one may have
    // been registered under the same path.
    auto finishTransfer = [this, &request, &transfer] {
        transfer->done = true;
        const auto it = _transfers.find(request.cachePath);
        if (it != _transfers.end() && it->second == transfer) _transfers.erase(it);
    };

    if (!web->Succeeded()) {
        // The text is copied out before the request is disposed of, for the log and the event
        // further down.
        const std::string errorText = web->Error();
        web->Dispose();
        // Called before the probe, so requests waiting for this file are not held up by the
        // probe's time limit.
        finishTransfer();
        ErrorCode code = ErrorCode::SOMETHING_WENT_WRONG;
        const std::string probeAddress = stage::Settings::GetString("connectivityProbeAddress");
        stage::WebRequest::Options probeOptions;
        probeOptions.timeoutSeconds = PROBE_TIMEOUT_SECONDS;
        probeOptions.maxBodyBytes = 1 << 20;
        const std::shared_ptr<stage::WebRequest> probe = stage::Runtime::Web().Get(probeAddress, probeOptions);
        co_await probe;
        // A second address tells the two failures apart: if the probe fails as well, the
        // connection is blamed; if it succeeds, the fault lies with this download.
        if (!probe->Succeeded()) code = ErrorCode::NO_INTERNET_CONNECTION;
        probe->Dispose();
        stage::Log::Write("DOWNLOAD", request.path + " failed (" + ErrorCodeName(code) + "): " + errorText);
        LogEvent("downloading_error", "episode_name", eventName + "_" + ErrorCodeName(code));
        if (code != ErrorCode::NO_INTERNET_CONNECTION) {
            LogEvent("downloading_error_message", "error_message", CleanErrorText(errorText));
        }
        Failed(request, code);
        co_return;
    }
    LogEvent("downloading_succeeded", "episode_name", eventName);

    // The bytes go to a temporary name, are checked there entry by entry against the manifest,
    // and get the cache name only when the whole file holds the named object.
    // The write and its flush to the disk run beside the frames, which keep their pace.
    auto bytes = std::make_shared<const std::vector<uint8_t>>(web->TakeBody());
    web->Dispose();
    const std::string partial = request.cachePath + PARTIAL_SUFFIX;
    // The task owns its copies of the path and the byte pointer. A future from std::async waits in
    // its destructor, so dropping this routine during the write blocks until the write ends.
    std::future<bool> writing =
        std::async(std::launch::async, [partial, bytes] { return stage::Files::WriteAllBytes(partial, *bytes); });
    while (writing.wait_for(std::chrono::seconds(0)) != std::future_status::ready) co_await stage::NextFrame();
    const bool written = writing.get();
    if (!written) stage::Log::Write("DOWNLOAD", "cannot keep " + request.objectName + " in the cache; playing it from memory");
    // After a good write the file is read back from the disk, so the check covers what was really
    // stored. Otherwise the same bytes are opened from memory and nothing is cached.
    const std::shared_ptr<stage::PackedFileOpen> open =
        written ? stage::PackedFile::OpenAsync(partial) : stage::PackedFile::OpenBytesAsync(*bytes);
    co_await open;

    std::shared_ptr<stage::PackedFile> file = open->Succeeded() ? open->File() : nullptr;
    if (!file) {
        stage::Log::Write("DOWNLOAD", request.path + " is no packed file: " + open->Error());
        // Deleted also when the write failed, since part of the file may have been left behind.
        stage::Files::Delete(partial);
        finishTransfer();
        Failed(request, ErrorCode::SOMETHING_WENT_WRONG);
        co_return;
    }
    if (!HoldsTemplate(*file, request.objectName)) {
        // The server's own file lacks the object: fetching it again would loop.
        LogEvent("downloading_error", "error_message", "prefab_is_null_" + request.objectName);
        file.reset();
        stage::Files::Delete(partial);
        finishTransfer();
        Failed(request, ErrorCode::SOMETHING_WENT_WRONG);
        co_return;
    }
    if (written) {
        std::error_code ec;
        std::filesystem::rename(partial, request.cachePath, ec);
        // A failed rename costs only the cache entry: the file is already open and still goes to
        // Loaded, and the next request downloads it again.
        if (ec) {
            stage::Log::Write("DOWNLOAD", "cannot name the cache file " + request.cachePath + ": " + ec.message());
            stage::Files::Delete(partial);
        }
    }
    // Must follow the rename: a waiting request looks for the cache file as soon as done is set,
    // and would download it again if the name were not there yet.
    finishTransfer();
    Loaded(request, std::move(file));
}

// Both callers have checked the file with HoldsTemplate, which the read of the template below
// relies on. For a prefetch or an overtaken request the file is simply let go, and what it left in
// the cache serves a later load.
void AssetLoader::Loaded(const Request& request, std::shared_ptr<stage::PackedFile> file) {
    // Only the latest foreground request puts its object into the scene.
    if (!request.background && IsLatest(request)) {
        ReleaseKeptFile();
        _localBundle = file;
        // Mounted before the template is built, so that resources it names can be looked up in
        // this file.
        _localBundleMount = stage::Resources::Mount(std::make_shared<stage::PackedFileProvider>(file));
        stage::ContentReport report;
        const std::optional<std::vector<uint8_t>> bytes = TemplateBytes(*file, request.objectName);
        const std::string text(bytes->begin(), bytes->end());
        const std::shared_ptr<stage::Template> source = stage::Template::FromText(
            request.cachePath + ":" + TemplateEntry(request.objectName), text, report,
            request.folderName + "/" + request.objectName);
        stage::Object* object = source ? stage::Resources::Instantiate(*source) : nullptr;
        if (!object) {
            // A checked file whose template our reader refuses (unknown types): never played.
            report.Log();
            ReleaseKeptFile();
            // Without the delete, the next attempt would find the same file in the cache and be
            // refused again.
            stage::Files::Delete(request.cachePath);
            // Failed counts the request as ended itself, so the return must skip the Ended call
            // below.
            Failed(request, ErrorCode::SOMETHING_WENT_WRONG);
            return;
        }
        _loadedObject = object;
    }
    Ended(request);
    // An overtaken request leaves the flag alone, as the newer one may still be running.
    if (IsLatest(request)) sIsDownloading = false;
}

void AssetLoader::Failed(const Request& request, ErrorCode code) {
    Ended(request);
    // An overtaken prefetch ends silently. The latest prefetch records its code and writes to the
    // log, and a foreground request always goes on to the warning, even when overtaken.
    if (!IsLatest(request) && request.background) return;
    _errorCode = code;
    if (request.background) {
        stage::Log::Write("DOWNLOAD", "prefetch of " + request.objectName + " failed: " + ErrorCodeName(code));
        return;
    }
    ShowWarning(code);
}

// Counts every request that finishes, including cache loads and prefetches skipped because a fetch
// was running. It need not match _downloadsStarted: a load from the cache adds one here and none
// there.
void AssetLoader::Ended(const Request&) { ++_requestsEnded; }

// May be called with nothing kept. A mount value of 0 means none, and resetting it prevents a
// second Unmount of the same one.
void AssetLoader::ReleaseKeptFile() {
    if (_localBundleMount) stage::Resources::Unmount(_localBundleMount);
    _localBundleMount = 0;
    _localBundle.reset();
}

std::shared_ptr<stage::DataAsset> AssetLoader::GetAudios(const std::string& name) {
    // With no file kept, the asset from the last call is returned, whatever name is asked for.
    if (!_localBundle) return _audios;
    const std::string entry = name + stage::DataAsset::FILE_SUFFIX;
    std::optional<std::vector<uint8_t>> bytes = _localBundle->ReadEntry(entry);
    if (!bytes) bytes = _localBundle->ReadEntry("resources/" + entry);
    if (!bytes) {
        // The earlier asset is dropped, so a file without this entry gives null and not the audio
        // of the file before it.
        _audios = nullptr;
        return _audios;
    }
    stage::ContentReport report;
    const std::string text(bytes->begin(), bytes->end());
    _audios = stage::ContentLoader::LoadDataAsset(entry, text, report, name, name);
    // An entry that cannot be read as a data asset also gives null, with the reasons written to
    // the log.
    if (!_audios) report.Log();
    return _audios;
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::AssetLoader, "AssetLoader")
