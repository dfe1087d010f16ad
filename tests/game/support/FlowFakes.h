/*
 * Components that satisfy the scene flow's interfaces without doing real work: a call mostly
 * becomes a line of text in a journal supplied by the test. The recorders keep that journal as an
 * unchecked raw pointer, so it must be valid and outlive their last call. The loader state
 * differs, recording nothing and answering from public fields that a test sets.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "game/flow/IChaptersGenerator.h"
#include "game/flow/IContentLoaderState.h"
#include "game/flow/IContentPrefetcher.h"
#include "game/flow/IDialogsManager.h"
#include "game/flow/ILoadingScreen.h"
#include "game/flow/IMainMenu.h"
#include "game/flow/IPackagesScreen.h"
#include "game/flow/ISeasonalChapterItem.h"

namespace hog::testing {

// Stand-ins for the screens and loaders the scene flow talks to; each writes what it was asked
// into one shared journal, so tests read the order of everything.
struct Journal {
    // Grows in call order and is not emptied here; a test that looks at one phase alone has to
    // clear it first.
    std::vector<std::string> lines;
    void Note(std::string line) { lines.push_back(std::move(line)); }
};

class RecordingGenerator : public stage::Component, public IChaptersGenerator {
public:
    // The name prefixes each line, so two generators can share a journal: one named "Main" asked
    // for position 3 writes "Main.AnimateProgress 3".
    RecordingGenerator(Journal* journal, std::string name) : _journal(journal), _name(std::move(name)) {}
    void GenerateChapters() override { _journal->Note(_name + ".GenerateChapters"); }
    void AnimateProgress(int position) override { _journal->Note(_name + ".AnimateProgress " + std::to_string(position)); }
    void AnimateClue(int position) override { _journal->Note(_name + ".AnimateClue " + std::to_string(position)); }

private:
    Journal* _journal;
    std::string _name;
};

class RecordingSeasonalItem : public stage::Component, public ISeasonalChapterItem {
public:
    explicit RecordingSeasonalItem(Journal* journal) : _journal(journal) {}
    void AnimateProgress() override { _journal->Note("Seasonal.AnimateProgress"); }
    void AnimateClue() override { _journal->Note("Seasonal.AnimateClue"); }

private:
    Journal* _journal;
};

class RecordingPackagesScreen : public stage::Component, public IPackagesScreen {
public:
    explicit RecordingPackagesScreen(Journal* journal) : _journal(journal) {}
    void LoadConversations() override {
        _journal->Note("Screen.LoadConversations");
        // Runs after the note, so whatever the callback triggers is journalled behind the request
        // itself. The check matters because calling an empty std::function throws.
        if (onLoadConversations) onLoadConversations();
    }
    void StartChristmasEvent() override { _journal->Note("Screen.StartChristmasEvent"); }
    void StartMetaGameTutorial() override { _journal->Note("Screen.StartMetaGameTutorial"); }
    void AnimateChapterGift() override { _journal->Note("Screen.AnimateChapterGift"); }
    // Optional hook that lets a test act at the very moment conversations are requested.
    std::function<void()> onLoadConversations;

private:
    Journal* _journal;
};

class RecordingDialogs : public stage::Component, public IDialogsManager {
public:
    explicit RecordingDialogs(Journal* journal) : _journal(journal) {}
    // The flag is spelled out as a word, since std::to_string would turn it into 1 or 0.
    void ShowRateDialog(bool visible) override { _journal->Note(std::string("Dialogs.ShowRateDialog ") + (visible ? "true" : "false")); }
    void ShowFollowUsDialog(bool visible) override {
        _journal->Note(std::string("Dialogs.ShowFollowUsDialog ") + (visible ? "true" : "false"));
    }

private:
    Journal* _journal;
};

class RecordingMainMenu : public stage::Component, public IMainMenu {
public:
    explicit RecordingMainMenu(Journal* journal) : _journal(journal) {}
    void SetStates() override { _journal->Note("Menu.SetStates"); }

private:
    Journal* _journal;
};

class RecordingPrefetcher : public stage::Component, public IContentPrefetcher {
public:
    explicit RecordingPrefetcher(Journal* journal) : _journal(journal) {}
    void LoadNecessaryContent(PackageType packType, int chapterNumber) override {
        _journal->Note("Prefetch " + std::string(PackageTypeName(packType)) + " " + std::to_string(chapterNumber));
    }

private:
    Journal* _journal;
};

class FakeLoaderState : public stage::Component, public IContentLoaderState {
public:
    // Models one folder holding chapters up to an inclusive limit: with lastChapterOnDevice at 2,
    // chapters 0 to 2 exist and 3 does not. The default of -1 leaves no chapter from 0 upwards on
    // the device.
    bool FileExists(std::string_view folderName, int chapterNumber) const override {
        return folderName == existingFolder && chapterNumber <= lastChapterOnDevice;
    }
    bool IsLoadedLocally() const override { return loadedLocally; }
    bool IsDownloading() const override { return downloading; }

    std::string existingFolder = "PART_1";
    int lastChapterOnDevice = -1;
    // Set independently of the chapter limit above; changing one does not move the other.
    bool loadedLocally = false;
    bool downloading = false;
};

// Notes every call with the game time it came at.
class RecordingLoadingScreen : public stage::Component, public ILoadingScreen {
public:
    explicit RecordingLoadingScreen(Journal* journal) : _journal(journal) {}
    void ActivateLoadingScene(const std::string& sceneName) override { Note("Activate " + sceneName); }
    void SetFillPercent(float percent) override {
        // The percentage is kept only here. The journal line is a bare "Loading.Fill", so checks
        // on call order need not know the values.
        fills.push_back({stage::Time::TimeSinceStart(), percent});
        Note("Fill");
    }
    void ActivateDownloadingPart() override { Note("Downloading"); }
    void DisableLoadingScene() override { Note("Disable"); }

    struct Fill {
        double time;
        float percent;
    };
    std::vector<Fill> fills;
    // One entry per call of any kind, fills included. Entry i belongs to this screen's i-th
    // "Loading." line, not to line i of the journal, where other fakes may have written in
    // between.
    std::vector<double> times;

private:
    // Each public call passes through here once, which keeps times and the journalled lines in
    // step; a new override must do the same.
    void Note(std::string line) {
        times.push_back(stage::Time::TimeSinceStart());
        _journal->Note("Loading." + line);
    }
    Journal* _journal;
};

}  // namespace hog::testing
