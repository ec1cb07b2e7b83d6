// The library index on its own: the reading rules, malformed and hostile input, the exact writer.
#include "library/LibIndex.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

// One line per tab and component, so that a failing case shows what was read.
std::string Dump(const std::vector<TIndexTab>& tabs) {
    QString out;
    for (const TIndexTab& tab : tabs) {
        out += QStringLiteral("[%1:%2]").arg(tab.Name).arg(tab.Id);
        for (const TIndexComponent& c : tab.Components)
            out +=
                QStringLiteral("(%1,%2,%3,%4)").arg(c.ClassName).arg(c.Show).arg(c.Key, c.TabName);
    }
    return out.toStdString();
}

struct TReadCase {
    const char* What;
    const char* Xml;
    const char* Expected;
};

const TReadCase kReadCases[] = {
    {"as the writer writes it",
     "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n  <Wirebook>\r\n    <Tab>\r\n"
     "      <Name><![CDATA[Gates]]></Name>\r\n      <Show>True</Show>\r\n      <Component>\r\n"
     "        <ClassName><![CDATA[TAnd]]></ClassName>\r\n        <Show>True</Show>\r\n"
     "        <Key><![CDATA[k1]]></Key>\r\n      </Component>\r\n    </Tab>\r\n  </Wirebook>\r\n",
     "[Gates:1](TAnd,1,k1,Gates)"},
    {"Show is True only with that exact case",
     "<L><Tab><Name>A</Name><Show>true</Show><Component><ClassName>TX</ClassName>"
     "<Show>TRUE</Show><Key>k</Key></Component></Tab></L>",
     "[A:0](TX,0,k,A)"},
    {"Show with blanks around True is not True",
     "<L><Tab><Name>A</Name><Show> True </Show></Tab></L>", "[A:0]"},
    {"absent Show means hidden",
     "<L><Tab><Name>A</Name><Component><ClassName>TX</ClassName><Key>k</Key></Component></Tab></L>",
     "[A:0](TX,0,k,A)"},
    {"any document element; only its Tab children make tabs",
     "<?xml version=\"1.0\"?>\n<!-- c --><Root>\n  <!-- note -->\n  "
     "<Other><Tab><Name>Inner</Name></Tab></Other>\n"
     "  <?pi data?>\n  <Tab>\n    <Name>A</Name>\n    <Show>True</Show>\n  </Tab>\n</Root>\n<!-- "
     "end -->",
     "[A:1]"},
    {"element names are compared exactly",
     "<R><tab><Name>x</Name></tab><Tab><name>x</name><Name>y</Name><show>True</show>"
     "<component><ClassName>TZ</ClassName></component></Tab></R>",
     "[y:0]"},
    {"a Component takes the tab name read so far",
     "<R><Tab><Component><ClassName>TA</ClassName></Component><Name>Late</Name></Tab></R>",
     "[Late:0](TA,0,,)"},
    {"a later Name renames the tab for the components after it",
     "<R><Tab><Name>A</Name><Component><ClassName>T1</ClassName></Component><Name>B</Name>"
     "<Component><ClassName>T2</ClassName></Component></Tab></R>",
     "[B:0](T1,0,,A)(T2,0,,B)"},
    {"text of child elements is not part of an element's text",
     "<R><Tab><Name>ab<b>zz<c>yy</c></b>cd</Name></Tab></R>", "[abcd:0]"},
    {"entities and character references", "<R><Tab><Name>a&amp;b&#65;&lt;</Name></Tab></R>",
     "[a&bA<:0]"},
    {"CDATA holding markup", "<R><Tab><Name><![CDATA[<x>&amp;]]></Name></Tab></R>", "[<x>&amp;:0]"},
    {"an empty document element", "<Wirebook/>", ""},
    {"unknown children of a Component are skipped",
     "<R><Tab><Name>A</Name><Component><Extra><Key>no</Key></Extra><Key>yes</Key>"
     "<ClassName>TQ</ClassName></Component></Tab></R>",
     "[A:0](TQ,0,yes,A)"},
    {"non-ASCII names in UTF-8", "<R><Tab><Name>G\xC3\xA4tter</Name></Tab></R>",
     "[G\xC3\xA4tter:0]"},
};

TEST(LibIndexRead, FollowsTheReadingRules) {
    for (const TReadCase& c : kReadCases) {
        std::vector<TIndexTab> tabs;
        QString error;
        EXPECT_TRUE(ReadLibIndex(QByteArray(c.Xml), tabs, &error))
            << c.What << ": " << error.toStdString();
        EXPECT_EQ(Dump(tabs), c.Expected) << c.What;
    }
}

TEST(LibIndexRead, RefusesInputThatIsNotWellFormed) {
    const char* cases[] = {
        "",
        "   \r\n",
        "just text",
        "<?xml version=\"1.0\"?>",
        "<Wirebook>",
        "<Wirebook><Tab><Name>A</Name></Wirebook>",
        "<A></B>",
        "<A/><B/>",
        "<A>&undefined;</A>",
        "<A><Tab><Name><![CDATA[x]]</Name></Tab></A>",
        "\xEF\xBB\xBF<R><Tab><Name>\xFF\xFE</Name></Tab></R>",
    };
    for (const char* xml : cases) {
        std::vector<TIndexTab> tabs(1);
        QString error;
        EXPECT_FALSE(ReadLibIndex(QByteArray(xml), tabs, &error)) << xml;
        EXPECT_FALSE(error.isEmpty()) << xml;
        EXPECT_TRUE(tabs.empty()) << xml;
    }
}

TEST(LibIndexRead, DeepNestingNeitherCrashesNorRecurses) {
    const int depth = 60000;
    QByteArray deepName = "<R><Tab><Name>a";
    for (int i = 0; i < depth; ++i)
        deepName += "<b>";
    for (int i = 0; i < depth; ++i)
        deepName += "</b>";
    deepName += "z</Name></Tab>";
    QByteArray deepOther = deepName;
    for (int i = 0; i < depth; ++i)
        deepOther += "<Tab>";
    for (int i = 0; i < depth; ++i)
        deepOther += "</Tab>";
    deepOther += "</R>";
    std::vector<TIndexTab> tabs;
    ASSERT_TRUE(ReadLibIndex(deepOther, tabs));
    ASSERT_EQ(tabs.size(), 2u); // the nested Tabs below the second one are not children of R
    EXPECT_EQ(tabs[0].Name, QStringLiteral("az"));

    // Never closed: an error, not a crash.
    EXPECT_FALSE(ReadLibIndex(deepName, tabs));
}

TEST(LibIndexRead, EntityExpansionIsBounded) {
    // A "billion laughs" document must be refused rather than expanded.
    QByteArray xml = "<?xml version=\"1.0\"?><!DOCTYPE R [<!ENTITY a0 \"xxxxxxxxxx\">";
    for (int i = 1; i < 10; ++i)
        xml +=
            QStringLiteral("<!ENTITY a%1 \"&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;\">")
                .arg(i)
                .arg(i - 1)
                .toUtf8();
    xml += "]><R><Tab><Name>&a9;</Name></Tab></R>";
    std::vector<TIndexTab> tabs;
    EXPECT_FALSE(ReadLibIndex(xml, tabs));
}

TEST(LibIndexWrite, WritesTheExactLines) {
    std::vector<TIndexTab> tabs(2);
    tabs[0].Name = QStringLiteral("Gates");
    tabs[0].Id = 1;
    tabs[0].Components = {{QStringLiteral("TAnd"), 1, QStringLiteral("K1"), {}},
                          {QStringLiteral("TOr"), 0, QStringLiteral("K2"), {}}};
    tabs[1].Name = QStringLiteral("Empty");
    tabs[1].Id = 0;
    const QByteArray expected = "\xEF\xBB\xBF"
                                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                "  <Wirebook>\r\n"
                                "    <Tab>\r\n"
                                "      <Name><![CDATA[Gates]]></Name>\r\n"
                                "      <Show>True</Show>\r\n"
                                "      <Component>\r\n"
                                "        <ClassName><![CDATA[TAnd]]></ClassName>\r\n"
                                "        <Show>True</Show>\r\n"
                                "        <Key><![CDATA[K1]]></Key>\r\n"
                                "      </Component>\r\n"
                                "      <Component>\r\n"
                                "        <ClassName><![CDATA[TOr]]></ClassName>\r\n"
                                "        <Show>False</Show>\r\n"
                                "        <Key><![CDATA[K2]]></Key>\r\n"
                                "      </Component>\r\n"
                                "    </Tab>\r\n"
                                "    <Tab>\r\n"
                                "      <Name><![CDATA[Empty]]></Name>\r\n"
                                "      <Show>False</Show>\r\n"
                                "    </Tab>\r\n"
                                "  </Wirebook>\r\n";
    EXPECT_EQ(LibIndexBytes(tabs), expected);
    EXPECT_EQ(LibIndexBytes({}), QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                                            "\r\n  <Wirebook>\r\n  </Wirebook>\r\n"));
}

TEST(LibIndexWrite, TabShownWhenIdIsNotZeroItemOnlyWhenShowIsOne) {
    std::vector<TIndexTab> tabs(1);
    tabs[0].Id = 2;
    tabs[0].Components = {{QStringLiteral("TX"), 2, {}, {}}};
    const QByteArray bytes = LibIndexBytes(tabs);
    EXPECT_TRUE(bytes.contains("      <Show>True</Show>\r\n"));
    EXPECT_TRUE(bytes.contains("        <Show>False</Show>\r\n"));
}

TEST(LibIndexWrite, AwkwardTextsReadBackUnchanged) {
    // "]]>" would close a CDATA section early; markup, blanks and non-ASCII stay as they are.
    const QString texts[] = {QStringLiteral("a]]>b"), QStringLiteral("]]>"),
                             QStringLiteral("x]]]]>>y]]"), QStringLiteral("<&> \"'"),
                             QString::fromUtf8("G\xC3\xA4tter \xE2\x82\xAC")};
    for (const QString& text : texts) {
        std::vector<TIndexTab> tabs(1);
        tabs[0].Name = text;
        tabs[0].Id = 1;
        tabs[0].Components = {{text, 1, text, {}}};
        std::vector<TIndexTab> back;
        ASSERT_TRUE(ReadLibIndex(LibIndexBytes(tabs), back)) << text.toStdString();
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(back[0].Name, text);
        ASSERT_EQ(back[0].Components.size(), 1u);
        EXPECT_EQ(back[0].Components[0].ClassName, text);
        EXPECT_EQ(back[0].Components[0].Key, text);
        EXPECT_EQ(back[0].Components[0].Show, 1);
    }
}

} // namespace
