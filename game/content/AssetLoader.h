#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/content/IDownloadProgress.h"
#include "game/flow/IContentLoaderState.h"
#include "game/flow/SharedTypes.h"

namespace stage {
class DataAsset;
class Object;
class PackedFile;
class WebRequest;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// Fetches downloadable chapters and meta-game locations from the content server, keeps them in
// a cache folder of the data folder and loads them from there on every later play. A cache file
// is only ever a packed file that was checked whole (every entry against its manifest, the named
// object present) before it got its cache name, so a kill or a bad answer can never leave a file
// that a later play trusts. Each request keeps its own names and mode: a prefetch never writes,
// instantiates or releases for another request, and a foreground request for a file a prefetch
// is fetching waits for that fetch instead of starting a second one. Failures of foreground
// requests end in a warning dialog whose retry repeats the kept request.
class AssetLoader : public stage::Component, public IDownloadProgress, public IContentLoaderState {
public:
    static void Describe(stage::Schema<AssetLoader>& s);

    static inline stage::Ref<AssetLoader> Instance;
    // A load is under way; cleared only when the latest request has succeeded.
    static inline bool sIsDownloading = false;

    // Below this many megabytes free in the data folder nothing is downloaded.
    static constexpr float MIN_FREE_MEGABYTES = 20;
    // The connectivity probe's time-out.
    static constexpr double PROBE_TIMEOUT_SECONDS = 5;
    // Texts of failures sent to analytics: at 100 characters or more only the first 98 go.
    static constexpr size_t ERROR_TEXT_LIMIT = 100;
    static constexpr size_t ERROR_TEXT_CUT = 98;

    // The request: the server address, the cache folder under the data folder ("PART_1", "Meta")
    // and the object name the file must hold ("Chapter_4", "2").
    void LoadFromServer(const std::string& path, const std::string& folderName, const std::string& objectName,
                        bool background);
    // Repeats the kept foreground request; the reason is not used.
    void RetryDownloading(ErrorCode reason);
    void RetryDownloading() { RetryDownloading(_errorCode); }

    bool FileExists(std::string_view folderName, int chapterNumber) const override;
    bool MetaLocationFileExists(int locationIndex) const;
    bool ThereIsNoEnoughSpace() const;
    // The free-space rule on a figure in bytes.
    static bool IsBelowMinimumSpace(std::uint64_t availableBytes, float minimumMegabytes = MIN_FREE_MEGABYTES);

    // The voice set of that name from the file of the last foreground load; with no file open,
    // the set of the previous lookup.
    std::shared_ptr<stage::DataAsset> GetAudios(const std::string& name);

    float GetDownloadedPercent() const override { return _progress; }
    stage::Object* GetLoadedChapter() const;
    bool IsLoadingFromLocalFile() const { return _isLoadedLocally; }
    bool DownloadingInBackgroundMode() const override { return _isLoadedInBackground; }
    void ErrorDialogIsClosed() { sIsDownloading = false; }
    ErrorCode GetErrorCode() const { return _errorCode; }

    // IContentLoaderState
    bool IsLoadedLocally() const override { return _isLoadedLocally; }
    bool IsDownloading() const override { return sIsDownloading; }

    // The cache file of a request: <data folder>/<folder>/<name>.prefab.
    static std::string CachePath(std::string_view folderName, std::string_view objectName);
    // A server's error text as analytics takes it: letters, digits, "_" and white space, cut.
    static std::string CleanErrorText(std::string_view text);

    // The server address of the latest request.
    const std::string& GetLastRequestAddress() const { return _lastAddress; }
    void SetDownloadTimeoutSeconds(float seconds) { _downloadTimeoutSeconds = seconds; }
    void SetMinFreeMegabytes(float megabytes) { _minFreeMegabytes = megabytes; }

    // GETs sent to the content server (not the probe) since start.
    int GetDownloadsStarted() const { return _downloadsStarted; }
    // Requests of any kind that have ended, well or not (tests and benchmarks wait on it).
    int GetRequestsEnded() const { return _requestsEnded; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Request {
        std::string path;
        std::string folderName;
        std::string objectName;
        std::string cachePath;
        bool background = true;
        std::uint64_t id = 0;
        // A broken cache file is deleted and fetched afresh once per request.
        bool refetched = false;
    };
    // One running GET, shared with the requests that wait for it.
    struct Transfer {
        std::shared_ptr<stage::WebRequest> web;
        bool done = false;
    };

    stage::Routine Run(Request request);
    stage::Routine LoadFromCache(Request request);
    stage::Routine Download(Request request);
    // A checked file into the scene (foreground) or only noted as ready (background).
    void Loaded(const Request& request, std::shared_ptr<stage::PackedFile> file);
    void Failed(const Request& request, ErrorCode code);
    void Ended(const Request& request);
    bool IsLatest(const Request& request) const { return request.id == _latestRequest; }
    void ReleaseKeptFile();
    void LogEvent(const std::string& name, const std::string& parameter, const std::string& value) const;

    // Configuration
    float _downloadTimeoutSeconds = 60;
    float _minFreeMegabytes = MIN_FREE_MEGABYTES;

    // Run-time state
    stage::Ref<stage::Object> _loadedObject;
    std::shared_ptr<stage::DataAsset> _audios;
    std::shared_ptr<stage::PackedFile> _localBundle;
    int _localBundleMount = 0;
    std::string _localPath;
    std::string _lastAddress;
    bool _isLoadedInBackground = true;
    bool _isLoadedLocally = false;
    ErrorCode _errorCode = ErrorCode::NO_INTERNET_CONNECTION;
    float _progress = 0;
    // The kept foreground request, for a retry.
    std::string _path, _folderName, _objectName;
    bool _hasKeptRequest = false;

    std::uint64_t _latestRequest = 0;
    std::map<std::string, std::shared_ptr<Transfer>> _transfers;  // by cache path
    int _downloadsStarted = 0;
    int _requestsEnded = 0;
};

}  // namespace hog
