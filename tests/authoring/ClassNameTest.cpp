/*
 * Pins down the naming rules for component classes: a table of names is run through
 * CheckClassName, and two plain tests fix how a class name is built from a spaced name and cut
 * back again.
 */
#include "authoring/ClassName.h"

#include <gtest/gtest.h>

namespace {

struct TNameCase {
    const char16_t* Name;
    bool Valid;
};

class CheckClassNameTest : public ::testing::TestWithParam<TNameCase> {};

TEST_P(CheckClassNameTest, FollowsTheRule) {
    const QString name = QString::fromUtf16(GetParam().Name);
    EXPECT_EQ(CheckClassName(name), GetParam().Valid) << name.toStdString();
}

// A valid name is T or t plus at least one letter, digit or underscore. Letters beyond ASCII pass,
// as in TÄpfelΩ, but the Arabic digit in T٣ does not.
INSTANTIATE_TEST_SUITE_P(
    Names, CheckClassNameTest,
    ::testing::Values(TNameCase{u"T", false}, TNameCase{u"", false}, TNameCase{u"T1", true},
                      TNameCase{u"t_x", true}, TNameCase{u"TAdder", true},
                      TNameCase{u"TFull Adder", false}, TNameCase{u"Adder", false},
                      TNameCase{u"XAdder", false}, TNameCase{u" TAdder", false},
                      TNameCase{u"TAdder ", false}, TNameCase{u"TÄpfelΩ", true},
                      TNameCase{u"TA-B", false}, TNameCase{u"TA.B", false}, TNameCase{u"T٣", false},
                      TNameCase{u"T__9", true}));

TEST(ClassNameTest, ProposedNameDropsBlanksAndAddsT) {
    EXPECT_EQ(ProposedClassName(QStringLiteral("Full Adder 2")), QStringLiteral("TFullAdder2"));
    EXPECT_EQ(ProposedClassName(QStringLiteral("New 1")), QStringLiteral("TNew1"));
}

// The cut goes by position, so a lower-case t is dropped too.
TEST(ClassNameTest, ComponentNameIsTheClassNameWithoutItsFirstCharacter) {
    EXPECT_EQ(ComponentNameOf(QStringLiteral("TAdder")), QStringLiteral("Adder"));
    EXPECT_EQ(ComponentNameOf(QStringLiteral("t_x")), QStringLiteral("_x"));
}

} // namespace
