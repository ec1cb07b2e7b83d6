// The library index on its own: the reading rules, malformed and hostile input, the exact writer.
#include "library/LibIndex.h"
#include "support/TestUtil.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

// One line per tab and component, so that a failing case shows what was read.
std::string Dump(const std::vector<TIndexTab>& tabs) {
    // A tab reads as [name:id], followed by (class,show,key,tab name) for each of its components.
    // A shown tab A with one hidden component TX and key k gives "[A:1](TX,0,k,A)"; no tabs give
    // an empty string.
    QString out;
    for (const TIndexTab& tab : tabs) {
        out += QStringLiteral("[%1:%2]").arg(tab.Name).arg(tab.Id);
        // TabName is printed as stored in the component, because it can differ from the name the
        // tab ends up with.
        for (const TIndexComponent& c : tab.Components)
            out +=
                QStringLiteral("(%1,%2,%3,%4)").arg(c.ClassName).arg(c.Show).arg(c.Key, c.TabName);
    }
    return out.toStdString();
}

// One document and what it must read as. A new reading rule needs only another row in the table
// below.
struct TReadCase {
    const char* What;
    const char* Xml;
    // The result in the format of Dump, so a field that Dump does not print is not checked.
    const char* Expected;
};

// The rows are plain C strings and end at the first zero byte, so UTF-16 input cannot be put here.
// An empty place in an expected text is an empty field: "(TA,0,,)" is a component read before its
// tab had a name, with no key either, and it keeps that empty tab name after the tab has become
// Late.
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
        // A fresh list for each row, so that tabs left from the row before cannot hide a missing
        // one.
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
        // The list starts with one tab on purpose: it is empty afterwards only if the reader
        // clears it when it fails.
        std::vector<TIndexTab> tabs(1);
        QString error;
        EXPECT_FALSE(ReadLibIndex(QByteArray(xml), tabs, &error)) << xml;
        EXPECT_FALSE(error.isEmpty()) << xml;
        EXPECT_TRUE(tabs.empty()) << xml;
    }
}

TEST(LibIndexRead, DeepNestingNeitherCrashesNorRecurses) {
    const int depth = 60000;
    // The Name holds "a", 60000 nested elements and "z". Text inside child elements does not
    // count, so the name is "az". A reader that called itself once per level would need 60000
    // stack frames here.
    QByteArray deepName = "<R><Tab><Name>a";
    for (int i = 0; i < depth; ++i)
        deepName += "<b>";
    for (int i = 0; i < depth; ++i)
        deepName += "</b>";
    deepName += "z</Name></Tab>";
    // The copy is taken while R is still open. deepOther goes on to be completed, while deepName
    // stays unclosed for the last check.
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
    // Each entity holds the one before it ten times: a0 is 10 characters, a1 is 100, and a9 would
    // be 10^10 characters from a document of under a thousand bytes or so.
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
    // The values are class name, Show, key and tab name. The tab name stays empty, and the
    // expected text has no line for it: a component belongs to the tab element around it.
    tabs[0].Components = {{QStringLiteral("TAnd"), 1, QStringLiteral("K1"), {}},
                          {QStringLiteral("TOr"), 0, QStringLiteral("K2"), {}}};
    tabs[1].Name = QStringLiteral("Empty");
    tabs[1].Id = 0;
    // The comparison is byte for byte, so the byte order mark, the CRLF line ends and the
    // indentation are part of the format. A change to any of them in the writer has to be made
    // here as well.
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
    // Without tabs the document element is still written as an opening and a closing line, not in
    // the short form.
    EXPECT_EQ(LibIndexBytes({}), QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                                            "\r\n  <Wirebook>\r\n  </Wirebook>\r\n"));
}

TEST(LibIndexWrite, TabShownWhenIdIsNotZeroItemOnlyWhenShowIsOne) {
    std::vector<TIndexTab> tabs(1);
    // The same number 2 is used for both fields and gives opposite results: a tab is shown for any
    // Id but 0, a component only for a Show of exactly 1.
    tabs[0].Id = 2;
    tabs[0].Components = {{QStringLiteral("TX"), 2, {}, {}}};
    const QByteArray bytes = LibIndexBytes(tabs);
    // The six blanks of this pattern also occur within the eight of a component line. The next
    // check settles it: the only component says False, so the True found here belongs to the tab.
    EXPECT_TRUE(bytes.contains("      <Show>True</Show>\r\n"));
    EXPECT_TRUE(bytes.contains("        <Show>False</Show>\r\n"));
}

TEST(LibIndexWrite, AwkwardTextsReadBackUnchanged) {
    // "]]>" would close a CDATA section early; markup, blanks and non-ASCII stay as they are.
    const QString texts[] = {QStringLiteral("a]]>b"), QStringLiteral("]]>"),
                             QStringLiteral("x]]]]>>y]]"), QStringLiteral("<&> \"'"),
                             QString::fromUtf8("G\xC3\xA4tter \xE2\x82\xAC")};
    // "x]]]]>>y]]" has extra brackets in front of the terminator and ends in "]]", directly
    // against the closing "]]>" of the writer's own section, so a split at the wrong place would
    // lose or add a bracket.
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

// Whatever a name or key holds when it is read, writing it and reading it again gives it back.
std::vector<TIndexTab> OneTabOf(const QString& text) {
    std::vector<TIndexTab> tabs(1);
    tabs[0].Name = text;
    tabs[0].Id = 1;
    // The tab name is left empty here; ExpectReadsBackAs does not compare it.
    tabs[0].Components = {{text, 1, text, {}}};
    return tabs;
}

// Expects the same text as tab name, class name and key, so tabs should come from OneTabOf with
// that text. A failed ASSERT leaves only this helper, and the caller's loop goes on to its next
// text.
void ExpectReadsBackAs(const std::vector<TIndexTab>& tabs, const QString& text, const char* what) {
    std::vector<TIndexTab> back;
    QString error;
    ASSERT_TRUE(ReadLibIndex(LibIndexBytes(tabs), back, &error))
        << what << ": " << error.toStdString();
    ASSERT_EQ(back.size(), 1u) << what;
    EXPECT_EQ(back[0].Name, text) << what;
    ASSERT_EQ(back[0].Components.size(), 1u) << what;
    EXPECT_EQ(back[0].Components[0].ClassName, text) << what;
    EXPECT_EQ(back[0].Components[0].Key, text) << what;
}

TEST(LibIndexWrite, CarriageReturnsReadBackUnchanged) {
    // The file the fuzzer found: a carriage return reaches a name through "&#13;".
    std::vector<TIndexTab> tabs;
    ASSERT_TRUE(
        ReadLibIndex(ReadAll(SourceDir() + "/tests/data/fuzz/xml-roundtrip-cr-charref.xml"), tabs));
    ASSERT_EQ(tabs.size(), 1u);
    // An XML parser turns a plain carriage return in the file into a line feed. Only a character
    // reference brings one through, so this confirms that the input really delivers it before the
    // writer is tested.
    ASSERT_EQ(tabs[0].Name, QStringLiteral("a\rb"));
    const QByteArray written = LibIndexBytes(tabs);
    std::vector<TIndexTab> back;
    ASSERT_TRUE(ReadLibIndex(written, back));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].Name, QStringLiteral("a\rb"));
    // Writing what was read back gives the same bytes, so repeated load and save does not change
    // the file.
    EXPECT_EQ(LibIndexBytes(back), written);

    // Line ends of every kind, next to the split of "]]>" and at both ends of the text.
    const char* texts[] = {"\r",    "\r\n",  "\n\r",  "\r\r",        "a\r\nb\nc\rd",
                           "]]>\r", "\r]]>", "]]\r>", "\r\n]]>\r\n", "\t\r\t"};
    // "]]\r>" is not a terminator, since the carriage return stands between its parts, while
    // "]]>\r" and "\r]]>" need both the split and the carriage return kept, side by side.
    for (const char* t : texts)
        ExpectReadsBackAs(OneTabOf(QString::fromLatin1(t)), QString::fromLatin1(t), t);
}

TEST(LibIndexWrite, EveryCharacterTheReaderCanReturnReadsBack) {
    // All of the Basic Multilingual Plane that XML allows, in one text, and characters beyond it
    // as surrogate pairs.
    QString all;
    // Moves by 1 up to 0xFFFF and then by 0x7FF, which takes 512 samples from the range above
    // instead of more than a million. It starts at 1 because XML has no character 0.
    for (char32_t c = 1; c <= 0x10FFFF; c = c < 0xFFFF ? c + 1 : c + 0x7FF) {
        // The character range of XML 1.0: tab, line feed and carriage return are the only control
        // characters below 0x20, and surrogates, 0xFFFE and 0xFFFF are left out.
        const bool xml = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
                         (c >= 0xE000 && c <= 0xFFFD) || c >= 0x10000;
        if (!xml) continue;
        const char32_t one[] = {c};
        all += QString::fromUcs4(one, 1);
    }
    // The last sample of the loop is 0xFFFF + 512 * 0x7FF = 0x10FDFF, so the highest character has
    // to be added by itself.
    all += QString::fromUcs4(U"\U0010FFFF", 1);
    // The check that guards the writer has to accept whatever the reader can return, or an index
    // that was read could not be saved again.
    EXPECT_TRUE(IsIndexText(all));
    ExpectReadsBackAs(OneTabOf(all), all, "every character");
}

TEST(LibIndexWrite, TextsTheIndexCannotHoldAreNamed) {
    // Control characters, the two excluded values at the end of the plane, and surrogates in the
    // three wrong ways: alone, in reverse order, and a first half at the end of the text with
    // nothing after it.
    const QString bad[] = {QString(QChar(0)),
                           QStringLiteral("a\x01"),
                           QString(QChar(0x1F)),
                           QString(QChar(0xFFFE)),
                           QString(QChar(0xFFFF)),
                           QString(QChar(0xD800)),
                           QString(QChar(0xDC00)) + QChar(0xD800),
                           QStringLiteral("x") + QChar(0xDBFF)};
    for (const QString& text : bad) {
        // Only the length is printed on failure, because these texts may not be printable.
        EXPECT_FALSE(IsIndexText(text)) << text.size();
        std::vector<TIndexTab> tabs(1);
        tabs[0].Name = QStringLiteral("Tab");
        tabs[0].Components = {{QStringLiteral("TX"), 1, text, {}}};
        // The tab name is good at this point, so the message must point to the key and name the
        // component by its class.
        EXPECT_EQ(
            UnwritableIndexText(tabs),
            QStringLiteral("the key of \"TX\" holds a character the library index cannot hold"));
        // The key is still bad, so the next check also shows that the tab name is reported ahead
        // of its components.
        tabs[0].Name = text;
        EXPECT_TRUE(UnwritableIndexText(tabs).startsWith(QStringLiteral("the tab name")))
            << text.size();
    }
    // Carriage return and line feed are control characters too, but the index can hold them, so no
    // message is given.
    EXPECT_TRUE(UnwritableIndexText(OneTabOf(QStringLiteral("fine\r\n"))).isEmpty());
}

TEST(LibIndexRead, ASurrogateWithoutItsPartnerIsDamaged) {
    // UTF-16 input whose text holds half of a surrogate pair: the XML reader passes it through,
    // but it is no character, and the index could not be written back.
    const auto utf16 = [](const QString& s) {
        // Copies the 16-bit units as they lie in memory, two bytes each. That matches the FF FE
        // mark put in front of them on a little-endian machine.
        return QByteArray(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
    };
    // 00 DB is the unit 0xDB00, the first half of a pair, followed directly by "<". The length 2
    // has to be given because the first byte is zero and would end the string.
    const QByteArray made = QByteArray("\xFF\xFE") + utf16(QStringLiteral("<R><Tab><Name>a")) +
                            QByteArray("\x00\xDB", 2) + utf16(QStringLiteral("</Name></Tab></R>"));
    const QByteArray found = ReadAll(SourceDir() + "/tests/data/fuzz/xml-utf16-lone-surrogate.xml");
    ASSERT_FALSE(found.isEmpty());
    for (const QByteArray& bytes : {made, found}) {
        std::vector<TIndexTab> tabs;
        QString error;
        EXPECT_FALSE(ReadLibIndex(bytes, tabs, &error));
        EXPECT_TRUE(tabs.empty());
        // The wording is checked because a refusal for some other reason, such as a wrongly
        // detected encoding, would also leave the list empty.
        EXPECT_TRUE(error.contains(QStringLiteral("a character XML does not allow")))
            << error.toStdString();
    }
    // A whole pair is a character like any other.
    const QByteArray pair = QByteArray("\xFF\xFE") + utf16(QStringLiteral("<R><Tab><Name>a")) +
                            QByteArray("\x3D\xD8\x00\xDE", 4) +
                            utf16(QStringLiteral("</Name></Tab></R>"));
    // 3D D8 00 DE are the units 0xD83D and 0xDE00. They combine to 0x10000 + (0x3D << 10) + 0x200
    // = 0x1F600, the character expected below.
    std::vector<TIndexTab> tabs;
    ASSERT_TRUE(ReadLibIndex(pair, tabs));
    ASSERT_EQ(tabs.size(), 1u);
    EXPECT_EQ(tabs[0].Name, QStringLiteral("a") + QString::fromUcs4(U"\U0001F600", 1));
}

TEST(LibIndexRead, AnElementWithAbsurdlyManyAttributesIsDamaged) {
    // The reader's time grows with the square of one element's attributes; the index has none,
    // so a few are read as usual and a flood is refused before parsing, in every encoding the
    // reader detects by itself, wherever the attributes come from: a start tag, an entity's
    // text, or attribute-list declarations (which parameter entities could repeat).
    const auto attributes = [](int n, const char* value) {
        // Two attributes with the value v give ' a0="v" a1="v"'. The numbers keep the names
        // distinct, since an element with a repeated attribute is not well-formed and would be
        // refused for that instead.
        QString xml;
        for (int i = 0; i < n; ++i)
            xml += QStringLiteral(" a%1=\"%2\"").arg(i).arg(QLatin1String(value));
        return xml;
    };
    const auto index = [&](int n, const char* value) {
        // The attributes sit on the start tag of the only Tab, so the document still reads as one
        // tab when their number is accepted.
        return QStringLiteral("<R><Tab") + attributes(n, value) +
               QStringLiteral("><Name>A</Name></Tab></R>");
    };
    // Declares n attributes for Tab in one list or in n lists. For n = 2 the first form is
    // "<!ATTLIST Tab a0 CDATA 'v' a1 CDATA 'v'>", the second "<!ATTLIST Tab a0 CDATA 'v'><!ATTLIST
    // Tab a1 CDATA 'v'>". The defaults put the attributes on an element whose own tag shows none.
    const auto declared = [](int n, bool oneList) {
        QString xml = QStringLiteral("<!DOCTYPE R [");
        for (int i = 0; i < n; ++i)
            xml += (oneList && i > 0 ? QString() : QStringLiteral("<!ATTLIST Tab")) +
                   QStringLiteral(" a%1 CDATA 'v'").arg(i) +
                   (oneList && i + 1 < n ? QString() : QStringLiteral(">"));
        return xml + QStringLiteral("]><R><Tab><Name>A</Name></Tab></R>");
    };
    // Shared by the rows where attributes appear inside other text, and it must stay above
    // kIndexAttributeLimit. Its values use double quotes, so it fits into the entity text, which
    // is enclosed in single quotes.
    const QString flood = attributes(1000, "");
    // Text that only looks like a tag, in a comment or a CDATA section, must not be counted. The
    // lone apostrophes in comments check that they are not taken for the start of a quoted value,
    // which would hide what follows.
    struct Case {
        const char* What;
        QString Xml;
        bool Reads;
    } cases[] = {
        {"a few", index(3, ""), true},
        {"at the limit", index(kIndexAttributeLimit, "v"), true},
        {"one over", index(kIndexAttributeLimit + 1, "v"), false},
        {"a flood", index(20000, ""), false},
        {"values holding markup", index(20000, "&gt;'<!--"), false},
        {"in a comment and a CDATA section",
         QStringLiteral("<!-- <x") + flood +
             QStringLiteral("> --><R><!-- ' --><Tab><Name><![CDATA[<x") + flood +
             QStringLiteral(">]]></Name></Tab></R>"),
         true},
        {"a few declared in one list", declared(10, true), true},
        {"a few declared in lists of their own", declared(10, false), true},
        {"a flood declared in one list", declared(1000, true), false},
        {"a flood declared in lists of their own", declared(1000, false), false},
        {"a flood in an entity's text",
         QStringLiteral("<!DOCTYPE R [<!-- ' --><!ENTITY e '<Tab") + flood +
             QStringLiteral("/>'>]><R>&e;</R>"),
         false},
        {"a parameter entity",
         QStringLiteral("<!DOCTYPE R [<!ENTITY % p \"<!ATTLIST Tab a CDATA 'x'>\"> %p;]><R/>"),
         false},
    };
    for (const Case& c : cases) {
        // The same text as UTF-8 without a mark and as UTF-16 with one. The count is made before
        // parsing, so it has to recognise the encoding itself and reach the same verdict for both.
        const QByteArray encodings[] = {
            c.Xml.toUtf8(),
            QByteArray("\xFF\xFE") +
                QByteArray(reinterpret_cast<const char*>(c.Xml.utf16()), c.Xml.size() * 2)};
        for (const QByteArray& bytes : encodings) {
            std::vector<TIndexTab> tabs;
            QString error;
            EXPECT_EQ(ReadLibIndex(bytes, tabs, &error), c.Reads)
                << c.What << ": " << error.toStdString();
            if (c.Reads) {
                // The documents that may be read contain exactly one Tab outside comments and
                // CDATA sections.
                ASSERT_EQ(tabs.size(), 1u) << c.What;
            } else {
                EXPECT_TRUE(tabs.empty()) << c.What;
                // Either message shows that the refusal came from the attribute rules and not from
                // an ordinary syntax error. The second belongs to the parameter entity, which is
                // refused although it declares a single attribute.
                EXPECT_TRUE(error.contains(QStringLiteral("attributes")) ||
                            error.contains(QStringLiteral("parameter entity")))
                    << c.What << ": " << error.toStdString();
            }
        }
    }
}

} // namespace
