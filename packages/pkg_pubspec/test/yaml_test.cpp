/*
 * Tests YamlReader::load and YamlWriter against each other. For the reader, it covers how scalars
 * are typed, map order and key kinds, and refusal of broken, looping, exploding or deeply nested
 * input. For the writer, it covers block layout, quoting, long keys and escapes. Several writer
 * tests load their own output again and compare it with the source value, so the two must
 * round-trip. Errors are expected as YamlException, with YamlTypeError for access to the wrong
 * kind.
 */
#include "pkg_pubspec/src/yaml/yaml_exception.h"
#include "pkg_pubspec/src/yaml/yaml_reader.h"
#include "pkg_pubspec/src/yaml/yaml_writer.h"
#include "test_printers.h"

#include <gtest/gtest.h>

namespace {

using Kind = YamlValue::Kind;

// Reads the scalar as the value of key v in a one-entry map, so each case is parsed in value
// position; an empty line reads as null.
YamlValue valueOf(const QString& scalarLine) {
    return YamlReader::load(QStringLiteral("v: ") + scalarLine).asMap().value(QStringLiteral("v"));
}

struct ScalarCase {
    const char* source;
    Kind kind;
    const char* text;
};

TEST(YamlReaderTest, ScalarsAreTypedByTheCoreSchema) {
    // Only true and false, in lower, title or upper case, are boolean; yes, no and on stay text.
    // Quotes or !!str force text. Numbers are rendered again: "+" drops, 017 reads as 17 and 0o17
    // as 15, and reals gain a fractional digit. An integer too large becomes a real, 1e400
    // overflows to .inf, a local tag like !custom is ignored, and text with underscores or colons
    // stays text.
    const std::vector<ScalarCase> cases = {
        {"yes", Kind::text, "yes"},          {"no", Kind::text, "no"},           {"on", Kind::text, "on"},
        {"1.0", Kind::real, "1.0"},          {"\"1.0\"", Kind::text, "1.0"},     {"'1.0'", Kind::text, "1.0"},
        {"700", Kind::integer, "700"},       {"\"700\"", Kind::text, "700"},     {"-5", Kind::integer, "-5"},
        {"+5", Kind::integer, "5"},          {"017", Kind::integer, "17"},       {"0o17", Kind::integer, "15"},
        {"0x1F", Kind::integer, "31"},       {"1e3", Kind::real, "1000.0"},      {".5", Kind::real, "0.5"},
        {"-2.50", Kind::real, "-2.5"},       {"5.", Kind::real, "5.0"},          {".inf", Kind::real, ".inf"},
        {"-.Inf", Kind::real, "-.inf"},      {".NaN", Kind::real, ".nan"},       {"~", Kind::null, "null"},
        {"null", Kind::null, "null"},        {"NULL", Kind::null, "null"},       {"", Kind::null, "null"},
        {"\"null\"", Kind::text, "null"},    {"\"\"", Kind::text, ""},           {"true", Kind::boolean, "true"},
        {"True", Kind::boolean, "true"},     {"FALSE", Kind::boolean, "false"},  {"tRUE", Kind::text, "tRUE"},
        {"!!str 12", Kind::text, "12"},      {"!!str", Kind::text, ""},          {"!!int 12", Kind::integer, "12"},
        {"!!float 1", Kind::real, "1.0"},    {"!!bool true", Kind::boolean, "true"}, {"!custom 12", Kind::integer, "12"},
        {"1.2.3", Kind::text, "1.2.3"},      {"^1.0.0", Kind::text, "^1.0.0"},   {"\">=1.0.0 <2.0.0\"", Kind::text, ">=1.0.0 <2.0.0"},
        {"12:30", Kind::text, "12:30"},      {"0x", Kind::text, "0x"},           {"1_000", Kind::text, "1_000"},
        {"99999999999999999999", Kind::real, "1e+20"}, {"-9223372036854775808", Kind::integer, "-9223372036854775808"},
        {"1e400", Kind::real, ".inf"},       {"\"a\\tb\"", Kind::text, "a\tb"},  {"[1, a]", Kind::list, "[1, a]"},
        {"{a: 1}", Kind::map, "{a: 1}"},     {"{}", Kind::map, "{}"},            {"[]", Kind::list, "[]"},
    };
    // The text form is normalised too, so 1e3 gives 1000.0 and a 20-digit integer gives 1e+20.
    for (const ScalarCase& c : cases) {
        const YamlValue value = valueOf(QString::fromUtf8(c.source));
        EXPECT_EQ(value.kind(), c.kind) << c.source;
        EXPECT_EQ(value.textForm(), QString::fromUtf8(c.text)) << c.source;
    }
}

// Iteration follows document order, not key order; the key 42 is an integer, so lookup by
// YamlValue(42) finds it, and a missing key gives null rather than throwing.
TEST(YamlReaderTest, MapsKeepDocumentOrderAndKeysOfAnyKind) {
    const YamlValue root = YamlReader::load("zeta: 1\nalpha: 2\n42: x\nmid:\n  b: 1\n  a: 2\n");
    QStringList keys;
    for (const auto& [key, value] : root.asMap()) keys << key.textForm();
    EXPECT_EQ(keys, QStringList({"zeta", "alpha", "42", "mid"}));
    EXPECT_TRUE(root.asMap().find(YamlValue(42))->isText());
    EXPECT_EQ(root.asMap().value("mid").textForm(), "{b: 1, a: 2}");
    EXPECT_TRUE(root.asMap().value("absent").isNull());
}

// A stream with no document, whether empty, only a comment or a bare start marker, loads as null;
// a lone scalar loads as the root.
TEST(YamlReaderTest, EmptyTextHasNoDocument) {
    EXPECT_TRUE(YamlReader::load("").isNull());
    EXPECT_TRUE(YamlReader::load("# only a comment\n").isNull());
    EXPECT_TRUE(YamlReader::load("---\n").isNull());
    EXPECT_EQ(YamlReader::load("just text").textForm(), "just text");
}

TEST(YamlReaderTest, RefusesBrokenOrAmbiguousDocuments) {
    const char* bad[] = {
        "a: [1, 2",                     // unclosed flow sequence
        "a: 'open",                     // unclosed quote
        "a: b\n  c: d\n e",             // bad indentation
        "---\na: 1\n---\nb: 2\n",       // two documents
        "a: 1\na: 2\n",                 // duplicate key
        "{1: a, 1: b}",                 // duplicate non-text key
        "&a [*a]",                      // an alias inside its own anchor
        "a: *nowhere",                  // unknown alias
        "v: !!int abc",                 // content does not fit its tag
        "v: !!bool yes",
        "v: !!null x",
        "\t- a",                        // tab indentation
        // Texts on which the library's own document loop never ends.
        ",",
        "\n,\n",
        "!,",
        "&a ,",
        ",ame: a\nversion: 1.0.0\ndescription: d\n",
        "d: \"open\nversion: 0.0.2\n", // quotes that never close
        "d: 'open\n",
        "\"key: 1\n",
        "d: \"ends in an escaped quote\\\"\n",
    };
    for (const char* text : bad) EXPECT_THROW(YamlReader::load(QString::fromUtf8(text)), YamlException) << text;
}

// Quotes that close on a later line are folded: the break and the indentation become one space, an
// escaped double quote or a doubled single quote gives one quote, and the next key reads normally.
TEST(YamlReaderTest, ClosedQuotesSpanningLinesStillRead) {
    const YamlValue v = YamlReader::load(QStringLiteral("a: \"one\n  two \\\" three\"\nb: 'it''s\n  here'\nc: x\n"));
    EXPECT_EQ(v.asMap().value(QStringLiteral("a")).textForm(), QStringLiteral("one two \" three"));
    EXPECT_EQ(v.asMap().value(QStringLiteral("b")).textForm(), QStringLiteral("it's here"));
    EXPECT_EQ(v.asMap().value(QStringLiteral("c")).textForm(), QStringLiteral("x"));
}

// Each level lists the one below ten times plus one x, so level i holds 10 times level i-1 plus
// one scalar: 10, 101, 1011 and so on, about a billion at a8; the loader must refuse this.
TEST(YamlReaderTest, AliasesThatExpandBeyondReasonAreRefused) {
    QString bomb = QStringLiteral("a0: &a0 [x, x, x, x, x, x, x, x, x, x]\n");
    for (int i = 1; i < 9; ++i) {
        bomb += QStringLiteral("a%1: &a%1 [").arg(i);
        for (int j = 0; j < 10; ++j) bomb += QStringLiteral("*a%1, ").arg(i - 1);
        bomb += QStringLiteral("x]\n");
    }
    EXPECT_THROW(YamlReader::load(bomb), YamlException);
    // A few aliases are fine and read as copies.
    const YamlValue root = YamlReader::load("base: &b {k: 1}\ncopy: *b\n");
    EXPECT_EQ(root.asMap().value("copy"), root.asMap().value("base"));
}

// 5000 nested flow lists and 3000 nested block maps, each map one space deeper, must end in
// YamlException rather than exhausting the stack.
TEST(YamlReaderTest, DeepNestingIsRefusedNotACrash) {
    EXPECT_THROW(YamlReader::load(QString(5000, u'[') + QString(5000, u']')), YamlException);
    QString deepMap;
    for (int i = 0; i < 3000; ++i) deepMap += QString(i, u' ') + QStringLiteral("a:\n");
    EXPECT_THROW(YamlReader::load(deepMap), YamlException);
}

// The message names the wanted kind and the found kind, then gives the value's text form.
TEST(YamlReaderTest, TypeErrorsNameTheKinds) {
    try {
        YamlValue(1.5).asText();
        FAIL();
    } catch (const YamlTypeError& e) {
        EXPECT_EQ(e.message(), "TypeError: expected text, found double '1.5'");
    }
}

// Builds a map with text keys in the given order; the writer tests rely on output following that
// insertion order.
YamlMap mapOf(std::initializer_list<std::pair<const char*, YamlValue>> entries) {
    YamlMap m;
    for (const auto& [k, v] : entries) m.set(QString::fromUtf8(k), v);
    return m;
}

TEST(YamlWriterTest, WritesBlockStyle) {
    YamlList fonts;
    fonts.emplace_back(mapOf({{"family", "Roboto"}, {"fonts", YamlList{mapOf({{"asset", "a.ttf"}, {"weight", 700}})}}}));
    fonts.emplace_back(YamlMap());
    // Text that would read as another kind or that starts with ">" is double-quoted. Empty
    // containers use flow form, and a list inside a list starts on the same "- " line. Multi-line
    // text becomes a literal block: "|" for one final newline, "|-" for none, "|+" for more. Text
    // starting with a newline stays quoted, and a key that needs quotes gets them too.
    const YamlMap root = mapOf({
        {"name", "my_tool"},
        {"version", "1.2.3"},
        {"sdk", ">=3.0.0 <4.0.0"},
        {"weight", "700"},
        {"empty", ""},
        {"flag", false},
        {"none", YamlValue()},
        {"ratio", 0.5},
        {"list", YamlList{"B", YamlList{"x", "y"}, YamlList{}}},
        {"nested", mapOf({{"inner", mapOf({{"k", "v"}})}, {"blank", YamlMap()}})},
        {"fonts", fonts},
        {"plain", "say \"hi\" \\ back"},
        {"quote", "\"hi\": \\ back"},
        {"multi", "line one\nline two\n"},
        {"strip", "a\n\nb"},
        {"keep", "a\n\n"},
        {"lead", "\n  indented"},
        {"has: colon", "x #y"},
    });
    const QString expected = QStringLiteral(
        "name: my_tool\n"
        "version: 1.2.3\n"
        "sdk: \">=3.0.0 <4.0.0\"\n"
        "weight: \"700\"\n"
        "empty: \"\"\n"
        "flag: false\n"
        "none: null\n"
        "ratio: 0.5\n"
        "list:\n"
        "  - B\n"
        "  - - x\n"
        "    - y\n"
        "  - []\n"
        "nested:\n"
        "  inner:\n"
        "    k: v\n"
        "  blank: {}\n"
        "fonts:\n"
        "  - family: Roboto\n"
        "    fonts:\n"
        "      - asset: a.ttf\n"
        "        weight: 700\n"
        "  - {}\n"
        "plain: say \"hi\" \\ back\n"
        "quote: \"\\\"hi\\\": \\\\ back\"\n"
        "multi: |\n"
        "  line one\n"
        "  line two\n"
        "strip: |-\n"
        "  a\n"
        "\n"
        "  b\n"
        "keep: |+\n"
        "  a\n"
        "\n"
        "lead: \"\\n  indented\"\n"
        "\"has: colon\": \"x #y\"\n");
    EXPECT_EQ(YamlWriter::write(YamlValue(root)), expected);
    // What it writes reads back as the same values.
    EXPECT_EQ(YamlReader::load(expected), YamlValue(root));
}

// A 1100-character key is written explicitly as "? key" with its value after ": ", and a list
// value after a lone ":" starts on the next line; YAML caps implicit keys at 1024 characters.
TEST(YamlWriterTest, LongKeysAreWrittenExplicitly) {
    const QString longKey(1100, u'k');
    YamlMap inner;
    inner.set(longKey, YamlValue(YamlList{"x"}));
    inner.set(QStringLiteral("short"), YamlValue("v"));
    YamlMap root;
    root.set(longKey, YamlValue("plain"));
    root.set(QStringLiteral("list"), YamlValue(YamlList{inner}));
    const QString text = YamlWriter::write(YamlValue(root));
    EXPECT_EQ(text, QStringLiteral("? %1\n: plain\nlist:\n  - ? %1\n    :\n      - x\n    short: v\n").arg(longKey));
    EXPECT_EQ(YamlReader::load(text), YamlValue(root));
}

// Empty roots use flow form, and a non-text key anywhere, even nested, makes write throw.
TEST(YamlWriterTest, EmptyRootsAndNonTextKeys) {
    EXPECT_EQ(YamlWriter::write(YamlValue(YamlMap())), "{}\n");
    EXPECT_EQ(YamlWriter::write(YamlValue(YamlList())), "[]\n");
    YamlMap bad;
    bad.set(YamlValue(42), YamlValue("x"));
    EXPECT_THROW(YamlWriter::write(YamlValue(mapOf({{"outer", bad}}))), YamlException);
}

TEST(YamlWriterTest, QuotesExactlyWhatWouldNotReadBackAsTheSameText) {
    // Each plain text must not need quotes and must read back as itself both after "v: " and after
    // "- ", covering map and list positions.
    for (const char* plain : {"abc", "my_tool", "1.2.3", "a:b", "C:\\dir", "x-y", "yes", "Counts things.", "a#b",
                              "-x", "?x", ":x", "say \"hi\"", "it's", "a, b", "x]"}) {
        const QString text = QString::fromUtf8(plain);
        EXPECT_FALSE(YamlWriter::needsQuotes(text)) << plain;
        EXPECT_EQ(YamlReader::load(QStringLiteral("v: ") + text).asMap().value("v"), YamlValue(text)) << plain;
        EXPECT_EQ(YamlReader::load(QStringLiteral("- ") + text).asList().front(), YamlValue(text)) << plain;
    }
    // Each of these would read as another kind, start an indicator or comment, lose a leading or
    // trailing space, or holds a tab; doubleQuoted must make it read back exactly.
    for (const char* quoted : {"", "700", "1.0", "true", "null", "~", "-", "- x", "?", ": x", "#c", "a: b", "a #b",
                               "b:", " a", "a ", "*ref", "&anchor", "!tag", "|", ">=1.0.0", "[x", "{x", "]x", "'q",
                               "\"q", "%x", "@x", "`x", ",x", "---", "...", "a\tb", ".inf", "0x1F"}) {
        const QString text = QString::fromUtf8(quoted);
        EXPECT_TRUE(YamlWriter::needsQuotes(text)) << quoted;
        EXPECT_EQ(YamlReader::load(QStringLiteral("v: ") + YamlWriter::doubleQuoted(text)).asMap().value("v"),
                  YamlValue(text))
            << quoted;
    }
    // Control characters survive as escapes.
    const QString odd = QStringLiteral("a\u0001b\u2028c\r");
    YamlMap m;
    m.set(QStringLiteral("k"), odd);
    EXPECT_EQ(YamlWriter::write(YamlValue(m)), "k: \"a\\x01b\\u2028c\\r\"\n");
    EXPECT_EQ(YamlReader::load(YamlWriter::write(YamlValue(m))).asMap().value("k").asText(), odd);
}

} // namespace
