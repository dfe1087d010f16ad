#include "engine/net/Url.h"

#include <gtest/gtest.h>

using stage::Url;

TEST(Url, ParseSplitsSchemeHostPortPathAndQuery) {
    struct Case { const char* text; const char* scheme; const char* host; int port; const char* path; const char* query; };
    const Case cases[] = {
        {"https://content.inkwell-games.example/downloadable_files_v1/part_1_chapter_4",
         "https", "content.inkwell-games.example", 443, "/downloadable_files_v1/part_1_chapter_4", ""},
        {"HTTP://LocalHost:8080/a/b?x=1", "http", "localhost", 8080, "/a/b", "x=1"},
        {"https://[::1]:8080/", "https", "::1", 8080, "/", ""},
        {"http://127.0.0.1", "http", "127.0.0.1", 80, "/", ""},
        {"HtTpS://Example.COM/Path", "https", "example.com", 443, "/Path", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto url = Url::Parse(c.text);
        ASSERT_TRUE(url.has_value());
        EXPECT_EQ(url->Scheme(), c.scheme);
        EXPECT_EQ(url->Host(), c.host);
        EXPECT_EQ(url->Port(), c.port);
        EXPECT_EQ(url->Path(), c.path);
        EXPECT_EQ(url->Query(), c.query);
        EXPECT_FALSE(url->HasUserInfo());
    }
}

TEST(Url, ParseRejectsTextThatIsNoAbsoluteAddress) {
    for (const char* text : {"", "content.example/file", "//host/x", " https://host/", "https://a b/",
                             "https://host:99999/", "https://host/\npath", "https://"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Url::Parse(text).has_value());
    }
}

TEST(Url, UserInfoIsSeparatedFromTheHost) {
    const auto url = Url::Parse("http://localhost@evil.com/");
    ASSERT_TRUE(url.has_value());
    EXPECT_EQ(url->Host(), "evil.com");
    EXPECT_TRUE(url->HasUserInfo());
}

TEST(Url, LoopbackHostsAreRecognisedStrictly) {
    struct Case { const char* host; bool loopback; };
    const Case cases[] = {
        {"localhost", true}, {"LOCALHOST", true}, {"127.0.0.1", true}, {"127.255.3.4", true},
        {"::1", true}, {"[::1]", true}, {"0:0:0:0:0:0:0:1", true},
        {"127.0.0.1.evil.com", false}, {"localhost.evil.com", false}, {"evil-localhost", false},
        {"128.0.0.1", false}, {"10.0.0.1", false}, {"127.0.0.256", false}, {"127.0.0", false},
        {"127.0.0.1.", false}, {"0127.0.0.1", false}, {"127.1", false}, {"::2", false},
        {"[::ffff:127.0.0.1]", false}, {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        EXPECT_EQ(Url::IsLoopbackHost(c.host), c.loopback);
    }
}

TEST(Url, ServerAddressesMustBeHttpsUnlessOnThisMachine) {
    struct Case { const char* text; bool allowed; };
    const Case cases[] = {
        {"https://content.inkwell-games.example/downloadable_files_v1/", true},
        {"HTTPS://content.inkwell-games.example/", true},
        {"https://[::1]:8080/", true},
        {"http://127.0.0.1:8123/downloadable_files_v1/", true},
        {"http://localhost/", true},
        {"HTTP://LOCALHOST:9/", true},
        {"http://[::1]:8080/", true},
        {"http://127.12.0.1/", true},
        // Numeric forms the transfer library reads as 127.0.0.1 are loopback too.
        {"http://127.1/", true},
        {"http://content.inkwell-games.example/", false},
        {"http://127.0.0.1.evil.com/", false},
        {"http://localhost@evil.com/", false},
        {"http://127.0.0.1\\@evil.com/", false},
        {"http://evil.com#@127.0.0.1/", false},
        {"https://user:secret@content.inkwell-games.example/", false},
        {"http://user@127.0.0.1/", false},
        {"ftp://127.0.0.1/", false},
        {"file:///etc/passwd", false},
        {"127.0.0.1/files", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Url::IsAllowedServerAddress(c.text), c.allowed);
    }
}
