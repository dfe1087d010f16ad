/*
 * Builds the pages of a clue book from a package's chapters and relabels them on a language
 * change. Start runs Build, which fills the spread already in the book, appends spreads for
 * further reached chapters, places the closing page and picks the sheet to open at. A spread
 * crosses two sheets, with the chapter page on the back of one and the clue page on the front of
 * the next, and both building and relabelling rely on this layout.
 */
#include "game/menus/BookPagesGenerator.h"

#include <algorithm>

#include "engine/assets/Resources.h"
#include "engine/assets/Schema.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/services/PageCurlBook.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Text.h"
#include "game/analytics/EventsLogger.h"
#include "game/flow/LevelLoaderManager.h"
#include "game/flow/PackageInfo.h"
#include "game/flow/ProgressManager.h"
#include "game/menus/ChapterBookPage.h"
#include "game/menus/ClueBookPage.h"

namespace hog {

namespace {

std::string PageName(int number) { return "Page" + stage::NumberFormat::ToDecimal(number); }

// Serves both kinds of page; an object with neither component is left as it is, and null is
// accepted because a sheet side may be empty.
void Fill(stage::Object* page, const std::shared_ptr<PackageInfo>& package, int chapter) {
    if (!page) return;
    if (ChapterBookPage* p = page->GetComponent<ChapterBookPage>()) {
        p->SetPackageInfoToPage(package);
        p->SetChapterNumber(chapter);
    }
    if (ClueBookPage* p = page->GetComponent<ClueBookPage>()) {
        p->SetPackageInfoToPage(package);
        p->SetChapterNumber(chapter);
    }
}

}  // namespace

void BookPagesGenerator::Describe(stage::Schema<BookPagesGenerator>& s) {
    s.Field("_packageInfo", &BookPagesGenerator::_packageInfo);
    s.Field("_book", &BookPagesGenerator::_book);
    s.Field("_chapterPageTemplate", &BookPagesGenerator::_chapterPageTemplate);
    s.Field("_cluePageTemplate", &BookPagesGenerator::_cluePageTemplate);
    s.Field("_comingSoonPage", &BookPagesGenerator::_comingSoonPage);
    s.Field("ComingSoonPage", &BookPagesGenerator::ComingSoonPage);
    s.Field("_pages", &BookPagesGenerator::_pages);
    s.State("_built", &BookPagesGenerator::_built);
    s.Method("UpdateLanguage", &BookPagesGenerator::UpdateLanguage);
    s.Method("Close", &BookPagesGenerator::Close);
}

// New pages go under _pages if it is set, else under the book's object, else under this one.
stage::Object* BookPagesGenerator::PagesParent() const {
    if (stage::Object* pages = _pages.Get()) return pages;
    return _book ? _book->GetObject() : GetObject();
}

void BookPagesGenerator::OnEnable() {
    const LevelLoaderManager* flow = LevelLoaderManager::Instance.Get();
    EventsLogger::LogEvent("book_opened", "episode_name", int32_t(flow ? flow->GetChapterNumber() : 0));
}

void BookPagesGenerator::Start() {
    // The flag keeps a second pass from appending the same spreads again.
    if (!_built) Build();
}

void BookPagesGenerator::AddSpread(int chapter) {
    stage::PageCurlBook* book = _book.Get();
    const auto chapterSource = _chapterPageTemplate.Get();
    const auto clueSource = _cluePageTemplate.Get();
    // Checked before anything is instantiated, so a missing template does not leave half a spread
    // behind.
    if (!book || !chapterSource || !clueSource) return;
    stage::Object* clue = stage::Resources::Instantiate(*clueSource, PagesParent());
    stage::Object* chapterPage = stage::Resources::Instantiate(*chapterSource, PagesParent());
    if (!clue || !chapterPage) return;
    // Sheet i carries page 2i on its front and 2i + 1 on its back. With n = 2 sheets the new clue
    // page is Page4, the front of sheet 2, and the chapter page is Page3, the back of sheet 1.
    const int n = int(book->GetSheetCount());
    clue->SetName(PageName(2 * n));
    chapterPage->SetName(PageName(2 * n - 1));
    Fill(clue, _packageInfo, chapter);
    Fill(chapterPage, _packageInfo, chapter);
    // The chapter page is the left page of the spread (the back of the sheet before), the clue
    // page its right page (the front of the new sheet).
    if (n > 0) book->SetBack(size_t(n - 1), chapterPage);
    // The chapter page also stands in as the new sheet's back until the next spread or the
    // coming-soon page replaces it.
    book->AddSheet(clue, chapterPage);
    book->SetLastFlippableSheet(n);
    book->Refresh();
}

void BookPagesGenerator::Build() {
    // Set before the checks, so a book without a package is logged once and not tried again.
    _built = true;
    stage::PageCurlBook* book = _book.Get();
    if (!_packageInfo || !book) {
        stage::Log::Write("BOOK", "a clue book has no package or no book; it stays empty");
        return;
    }
    const int reached = ProgressManager::GetReachedChapterNumber(_packageInfo.get());
    const int total = _packageInfo->GetTotalChaptersCount();
    const int first = _packageInfo->GetReachedChapterDefValue() + 1;
    const int firstChapter = _packageInfo->GetPackageType() == PackageType::PART_1 ? 0 : 1;

    // The two sheets the book comes with hold the first chapter's spread.
    if (book->GetSheetCount() >= 2) {
        Fill(book->GetBack(0), _packageInfo, firstChapter);
        Fill(book->GetFront(1), _packageInfo, firstChapter);
    } else {
        stage::Log::Write("BOOK", "the clue book needs its two first sheets");
    }
    if (reached >= first) {
        // The last chapter number is total - 1: with first 1, reached 5 and total 5, the loop adds
        // chapters 1 to 4.
        for (int chapter = first; chapter <= std::min(reached, total - 1); ++chapter) AddSpread(chapter);
    }
    const int sheets = int(book->GetSheetCount());
    // The closing page takes the back of the last sheet, so it must be placed after all spreads.
    // With 4 sheets it becomes Page7 on sheet 3.
    if (stage::Object* soon = _comingSoonPage.Get(); soon && sheets > 0) {
        soon->SetName(PageName(2 * sheets - 1));
        book->SetBack(size_t(sheets - 1), soon);
        book->SetLastFlippableSheet(sheets - 1);
    }
    if (stage::Object* done = ComingSoonPage.Get()) done->SetActive(reached >= total);
    // The last sheet but one has the newest chapter page on its back: 4 sheets give 2, and the 2
    // sheets of a book without added spreads give 0. The max keeps the index from going negative
    // for a shorter book.
    book->SetCurrentSheet(std::max(sheets - 2, 0));
    book->Refresh();
}

stage::PageCurlBook* BookPagesGenerator::GetBook() const { return _book.Get(); }

void BookPagesGenerator::Close() { GetObject()->SetActive(false); }

void BookPagesGenerator::UpdateLanguage() {
    stage::PageCurlBook* book = _book.Get();
    if (!book) return;
    // Fronts are searched only for clue pages and backs only for chapter pages, matching how
    // AddSpread lays them out. A side without that component, such as a cover, is passed over.
    for (size_t i = 0; i < book->GetSheetCount(); ++i) {
        if (stage::Object* front = book->GetFront(i)) {
            if (ClueBookPage* page = front->GetComponent<ClueBookPage>()) {
                page->SetPackageInfoToPage(_packageInfo);
                page->UpdateLanguage();
            }
        }
        if (stage::Object* back = book->GetBack(i)) {
            if (ChapterBookPage* page = back->GetComponent<ChapterBookPage>()) {
                page->SetPackageInfoToPage(_packageInfo);
                page->UpdateLanguage();
            }
        }
    }
}

}  // namespace hog

STAGE_REGISTER_TYPE(hog::BookPagesGenerator, "BookPagesGenerator")
