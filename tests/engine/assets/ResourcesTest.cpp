#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "engine/assets/ResourcePath.h"
#include "engine/assets/ContentReport.h"
#include "engine/assets/ResourceProvider.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "tests/engine/assets/ContentFixture.h"
#include "tests/engine/assets/ContentTestTypes.h"

using namespace stage;
using namespace stage::testing;

class ResourcesTest : public ContentFixture {};

TEST_F(ResourcesTest, DataAssetsLoadTypedCachedAndNamedAfterTheirFile) {
    std::shared_ptr<TestInfo> key = Resources::Load<TestInfo>("Infos/Old Key");
    ASSERT_TRUE(key);
    EXPECT_EQ(key->GetName(), "Old Key");
    EXPECT_EQ(key->GetResourcePath(), "Infos/Old Key");
    EXPECT_EQ(key->count, 12);
    EXPECT_EQ(key->numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(key->mood, Mood::SLEEPY);
    ASSERT_TRUE(key->next);
    EXPECT_EQ(key->next->title, "Chain");
    EXPECT_EQ(key->next->count, 3) << "an unset field keeps its default";
    EXPECT_EQ(key->next, Resources::Load<TestInfo>("Infos/Chain")) << "the nested asset is the cached one";
    EXPECT_EQ(key, Resources::Load<TestInfo>("Infos/Old Key"));

    Resources::ReleaseAll();
    std::shared_ptr<TestInfo> again = Resources::Load<TestInfo>("Infos/Old Key");
    EXPECT_NE(again, key) << "a release drops the cache";
    EXPECT_EQ(key->title, "Old Key") << "holders keep what they had";
}

TEST_F(ResourcesTest, ExactSpellingFirstThenIgnoringCase) {
    std::shared_ptr<TestInfo> exact = Resources::Load<TestInfo>("Infos/Old Key");
    std::shared_ptr<TestInfo> folded = Resources::Load<TestInfo>("infos/OLD KEY");
    ASSERT_TRUE(folded);
    EXPECT_EQ(folded, exact) << "both spellings are one asset";
    EXPECT_EQ(folded->GetName(), "Old Key") << "the name is the file's own spelling";
    EXPECT_TRUE(Resources::LoadTemplate("templates/item"));
}

TEST_F(ResourcesTest, MissingWrongTypeAndUnsafePathsLoadAsNothingWithADiagnostic) {
    struct Case {
        const char* path;
        const char* diagnostic;
    };
    const Case cases[] = {
        {"Infos/Nobody", "does not exist"},
        {"/etc/passwd", "unsafe path"},
        {"Infos/../Infos/Old Key", "unsafe path"},
        {"Infos\\Old Key", "unsafe path"},
        {"C:/Infos/Old Key", "unsafe path"},
        {"Infos/Note", "is not a TestInfo"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(Resources::Load<TestInfo>(c.path), nullptr) << c.path;
        EXPECT_TRUE(log.Contains("RESOURCES", c.diagnostic)) << c.path;
    }
    LogCapture log;
    EXPECT_EQ(Resources::Load<TestInfo>(std::string("Infos/Old Key\0x", 15)), nullptr) << "NUL inside a path";
    EXPECT_EQ(Resources::Instantiate("Templates/Nope"), nullptr);
}

TEST_F(ResourcesTest, TemplatesInstantiateDeepClonesWithReferencesIntoEachClone) {
    Object* a = Resources::Instantiate("Templates/Item");
    Object* b = Resources::Instantiate("Templates/Item");
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->IsInWorld());
    EXPECT_EQ(World::Roots().size(), 2u) << "new roots join the active scene";
    for (Object* item : {a, b}) {
        Object* lid = item->FindChild("Lid");
        ASSERT_TRUE(lid);
        EXPECT_FALSE(lid->IsActiveSelf()) << "a clone's active state is the template's";
        auto* linker = lid->GetComponent<TestLinker>();
        ASSERT_TRUE(linker);
        EXPECT_EQ(linker->target.Get(), item);
        EXPECT_EQ(linker->mover.Get(), item->GetComponent<TestMover>());
        EXPECT_EQ(linker->objects[0].Get(), item->FindChild("Lid/Knob"));
        EXPECT_EQ(linker->onClick.target.Get(), item) << "bindings are re-targeted too";
        EXPECT_EQ(linker->info, Resources::Load<TestInfo>("Infos/Old Key")) << "assets are shared, not copied";
    }
    EXPECT_EQ(a->GetTransform().GetLocalPosition(), (Vec3{1, 2, 3}));
    EXPECT_EQ(a->GetTransform().GetLocalScale(), (Vec3{2, 2, 2}));
    EXPECT_EQ(a->GetComponent<TestMover>()->tint, Color::FromBytes(255, 0, 0, 128));

    auto* linker = a->FindChild("Lid")->GetComponent<TestLinker>();
    EXPECT_TRUE(linker->onClick.Invoke());
    EXPECT_EQ(a->GetComponent<TestMover>()->hits, 5);
    EXPECT_EQ(b->GetComponent<TestMover>()->hits, 0);
}

TEST_F(ResourcesTest, CloneOfALiveObjectKeepsOutsideReferencesAndResetsRunTimeState) {
    Object* outside = Object::Create("Outside");
    auto* outsideMover = outside->AddComponent<TestMover>();
    Object* original = Object::Create("Original");
    auto* mover = original->AddComponent<TestMover>();
    mover->speed = 7;
    mover->hits = 3;
    auto* linker = original->AddComponent<TestLinker>();
    Object* child = Object::Create("Child", original);
    linker->target = Ref<Object>(child);
    linker->objects = {Ref<Object>(outside), Ref<Object>(original)};
    linker->movers = {Ref<TestMover>(outsideMover), Ref<TestMover>(mover)};
    linker->events = {Binding(Ref<Object>(original), "TestMover.Hit")};
    child->AddComponent<TestJournal>();

    Object* copy = Resources::Instantiate(*original, outside);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetParent(), outside);
    auto* copyLinker = copy->GetComponent<TestLinker>();
    auto* copyMover = copy->GetComponent<TestMover>();
    EXPECT_FLOAT_EQ(copyMover->speed, 7);
    EXPECT_EQ(copyMover->hits, 0) << "run-time state starts from its default";
    EXPECT_EQ(copyLinker->target.Get(), copy->FindChild("Child"));
    EXPECT_EQ(copyLinker->objects[0].Get(), outside) << "a reference outside the tree stays";
    EXPECT_EQ(copyLinker->objects[1].Get(), copy);
    EXPECT_EQ(copyLinker->movers[0].Get(), outsideMover);
    EXPECT_EQ(copyLinker->movers[1].Get(), copyMover);
    EXPECT_EQ(copyLinker->events[0].target.Get(), copy);
    EXPECT_TRUE(copy->FindChild("Child")->GetComponent<TestJournal>());
}

TEST_F(ResourcesTest, DerivedTypesInheritTheirBaseFieldsForLoadingCloningAndReading) {
    ContentReport report;
    auto tmpl = Template::FromText("Fast.template.json",
                                   R"({"components": [{"type": "TestFastMover", "speed": 3, "boost": 4}]})", report);
    ASSERT_TRUE(tmpl);
    Object* made = Resources::Instantiate(*tmpl);
    auto* fast = dynamic_cast<TestFastMover*>(made->GetComponent<TestMover>());
    ASSERT_TRUE(fast);
    EXPECT_FLOAT_EQ(fast->speed, 3);
    EXPECT_FLOAT_EQ(fast->boost, 4);
    EXPECT_EQ(TypeRegistry::ReadFieldJson(*made, "TestFastMover.speed"), "3.0");
    EXPECT_EQ(TypeRegistry::ReadFieldJson(*fast, "boost"), "4.0");
}

TEST_F(ResourcesTest, TemplateCyclesAreContentErrors) {
    Resources::SetRoots({ContentData() / "broken/resources"});
    LogCapture log;
    EXPECT_EQ(Resources::LoadTemplate("Cycle/A"), nullptr);
    EXPECT_TRUE(log.Contains("CONTENT", "/children/0/template: template 'Cycle/A' forms a cycle"));
}

// Serves files from memory, as a mounted packed file would.
class MemoryProvider : public ResourceProvider {
public:
    std::map<std::string, std::string> files;
    std::optional<std::vector<uint8_t>> ReadBytes(std::string_view path) const override {
        auto it = files.find(std::string(path));
        if (it == files.end()) return std::nullopt;
        return std::vector<uint8_t>(it->second.begin(), it->second.end());
    }
    std::string Describe() const override { return "memory"; }
};

TEST_F(ResourcesTest, MountedProvidersAreSearchedAfterTheFolders) {
    auto memory = std::make_shared<MemoryProvider>();
    memory->files["Chapter_3.template.json"] = R"({"name": "Chapter_3", "components": [{"type": "TestMover"}]})";
    memory->files["Infos/Old Key.asset.json"] = R"({"type": "TestInfo", "title": "shadowed"})";
    const int id = Resources::Mount(memory);
    Object* chapter = Resources::Instantiate("Chapter_3");
    ASSERT_TRUE(chapter);
    EXPECT_EQ(chapter->GetName(), "Chapter_3");
    EXPECT_EQ(Resources::Load<TestInfo>("Infos/Old Key")->title, "Old Key") << "the folder comes first";

    Resources::Unmount(id);
    Resources::ReleaseAll();
    LogCapture log;
    EXPECT_EQ(Resources::LoadTemplate("Chapter_3"), nullptr);
    EXPECT_TRUE(chapter->GetComponent<TestMover>()) << "objects made from a released source stay valid";
}

TEST_F(ResourcesTest, OtherSubsystemsRegisterTheirKinds) {
    struct Glyphs {
        std::string text;
    };
    int loads = 0;
    Resources::RegisterKind(typeid(Glyphs), ".asset.json", [&](const std::vector<uint8_t>& bytes, const std::string&) {
        ++loads;
        return std::make_shared<Glyphs>(Glyphs{std::string(bytes.begin(), bytes.end())});
    });
    std::shared_ptr<Glyphs> g = Resources::Load<Glyphs>("Infos/Chain");
    ASSERT_TRUE(g);
    EXPECT_NE(g->text.find("Chain"), std::string::npos);
    EXPECT_EQ(Resources::Load<Glyphs>("Infos/Chain"), g);
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(Resources::Exists(typeid(Glyphs), "infos/chain"));
    EXPECT_FALSE(Resources::Exists(typeid(Glyphs), "Infos/Nope"));
}
