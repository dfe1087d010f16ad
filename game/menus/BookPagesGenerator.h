#pragma once
#include <memory>

#include "engine/assets/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace stage {
class Object;
class PageCurlBook;
class Template;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

class PackageInfo;

// Builds one clue book: a spread (chapter page on the left, clue page on the right) for every
// chapter of its package the player has reached, then the coming-soon page, and opens the book at
// the last reached chapter. Each showing of the book is logged.
class BookPagesGenerator : public stage::Component {
public:
    static void Describe(stage::Schema<BookPagesGenerator>& s);

    void UpdateLanguage();
    // The book's close button puts it away.
    void Close();
    stage::PageCurlBook* GetBook() const;

protected:
    void Start() override;
    void OnEnable() override;

private:
    void Build();
    void AddSpread(int chapter);
    stage::Object* PagesParent() const;

    std::shared_ptr<PackageInfo> _packageInfo;
    stage::Ref<stage::PageCurlBook> _book;
    stage::AssetRef<stage::Template> _chapterPageTemplate;
    stage::AssetRef<stage::Template> _cluePageTemplate;
    stage::Ref<stage::Object> _comingSoonPage;
    stage::Ref<stage::Object> ComingSoonPage;
    stage::Ref<stage::Object> _pages;

    bool _built = false;
};

}  // namespace hog
