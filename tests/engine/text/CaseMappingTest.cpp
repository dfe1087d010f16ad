/*
 * Checks upper, lower and first-letter mapping on UTF-8 text, including letters that change
 * length, damaged bytes and the ASCII-only variants.
 */
#include "engine/text/CaseMapping.h"

#include <gtest/gtest.h>

using stage::CaseMapping;

TEST(CaseMapping, UpperAndLowerInEveryLanguageOfTheGame) {
    struct Case { const char* lower; const char* upper; };
    const Case cases[] = {
        {"привет", "ПРИВЕТ"},
        {"ёлка и щука", "ЁЛКА И ЩУКА"},
        {"élève", "ÉLÈVE"},
        {"garçon où", "GARÇON OÙ"},
        {"città perché", "CITTÀ PERCHÉ"},
        {"niño señor", "NIÑO SEÑOR"},
        {"ação coração", "AÇÃO CORAÇÃO"},
        {"äpfel über", "ÄPFEL ÜBER"},
        {"key 7", "KEY 7"},
        {"열쇠", "열쇠"},                 // no case: unchanged
        {"かぎ カギ", "かぎ カギ"},
        {"钥匙", "钥匙"},
    };
    // Each row is checked in both directions, so it must survive the round trip. Words such as
    // "straße", whose upper form does not lead back, belong in the next test.
    for (const auto& c : cases) {
        EXPECT_EQ(CaseMapping::ToUpper(c.lower), c.upper) << c.lower;
        EXPECT_EQ(CaseMapping::ToLower(c.upper), c.lower) << c.upper;
    }
}

// One code point can become two here: ß turns into SS and the ligature into FI, so the result may
// have more code points than the input.
TEST(CaseMapping, SharpSAndLigaturesUseTheFullMapping) {
    EXPECT_EQ(CaseMapping::ToUpper("straße"), "STRASSE");
    EXPECT_EQ(CaseMapping::ToUpper("ﬁn"), "FIN");
    EXPECT_EQ(CaseMapping::ToLower("Äpfel"), "äpfel");
    EXPECT_EQ(CaseMapping::ToLower("STRASSE"), "strasse");
    EXPECT_EQ(CaseMapping::ToLower("ẞ"), "ß");
}

TEST(CaseMapping, CapitalizeFirstTitleCasesOnlyTheFirstCodePoint) {
    struct Case { const char* in; const char* out; };
    const Case cases[] = {
        {"élève", "Élève"},
        {"привет мир", "Привет мир"},
        {"äPFEL", "ÄPFEL"},       // the rest is left as it is
        {"key", "Key"},
        {"Key", "Key"},
        {"ǆungla", "ǅungla"},     // a digraph takes its title form, not its upper form
        {"ßtraße", "Sstraße"},
        {"열쇠", "열쇠"},
        {"7 keys", "7 keys"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(CaseMapping::CapitalizeFirst(c.in), c.out) << c.in;
}

TEST(CaseMapping, MalformedBytesComeOutAsReplacementCharacters) {
    // The literal is split because a following b would be read as part of the hex escape. The bad
    // byte becomes U+FFFD, and its neighbours are still mapped.
    EXPECT_EQ(CaseMapping::ToUpper("a\xFF" "b"), "A\xEF\xBF\xBD" "B");
    EXPECT_EQ(CaseMapping::ToLower("\xD0"), "\xEF\xBF\xBD");
    EXPECT_EQ(CaseMapping::CapitalizeFirst("\x80x"), "\xEF\xBF\xBDx");
}

TEST(CaseMapping, AsciiFoldingLeavesOtherBytesAlone) {
    EXPECT_EQ(CaseMapping::ToUpperAscii("pt-br"), "PT-BR");
    EXPECT_EQ(CaseMapping::ToLowerAscii("EN"), "en");
    // Both bytes of é lie outside ASCII and pass through, so only the last three letters change.
    EXPECT_EQ(CaseMapping::ToUpperAscii("élan"), "éLAN");
}
