/*
 * Turns YAML text into one YamlValue by driving yaml-cpp's event parser. Builder keeps a stack of
 * open lists and maps and places each finished value into its parent, alternating key and value
 * for maps. It keeps the root once the stack is empty. Scalars are typed by resolvePlain and
 * checked against explicit core-schema tags. Builder also enforces the depth and size limits,
 * rejects duplicate keys and unterminated quotes, and expands aliases as copies of their anchors.
 * load reads the first document, rejects a second, and rewraps library errors as YamlException.
 */
#include "pkg_pubspec/src/yaml/yaml_reader.h"

#include "pkg_pubspec/src/yaml/yaml_exception.h"

#include <QRegularExpression>
#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/yaml.h>

#include <charconv>
#include <limits>
#include <map>
#include <optional>
#include <sstream>

namespace {

// Guards against documents nested or expanded (by aliases) beyond reason.
constexpr int kMaxDepth = 1000;
// Each placed value counts once, and an alias counts its anchor's full size. For example, take a
// list of ten scalars, then a list of ten aliases to it, and so on. The sizes grow 11, 111, 1111,
// 11111, 111111, so the fifth such list passes the limit.
constexpr qsizetype kMaxValues = 100000;

// Core-schema tags as the parser reports them once the "!!" shorthand is expanded; scalar checks
// each one against the resolved kind.
const QString kTagStr = QStringLiteral("tag:yaml.org,2002:str");
const QString kTagNull = QStringLiteral("tag:yaml.org,2002:null");
const QString kTagBool = QStringLiteral("tag:yaml.org,2002:bool");
const QString kTagInt = QStringLiteral("tag:yaml.org,2002:int");
const QString kTagFloat = QStringLiteral("tag:yaml.org,2002:float");

// An optional sign, then decimal digits only. "+007" and "-0" count; "1_000" and "1.0" do not.
bool isDecimalInt(const QString& s) {
    static const QRegularExpression re(QStringLiteral("^[-+]?[0-9]+$"));
    return re.match(s).hasMatch();
}

// Accepts ".5", "1.", "2.5e-3" and "1e3". resolvePlain tests integers first, so "12" becomes an
// int, not a real.
bool isCoreFloat(const QString& s) {
    static const QRegularExpression re(QStringLiteral("^[-+]?(\\.[0-9]+|[0-9]+(\\.[0-9]*)?)([eE][-+]?[0-9]+)?$"));
    return re.match(s).hasMatch();
}

// Reads an already matched number with std::from_chars, which takes no leading '+', so one is
// skipped.
std::optional<double> toReal(const QString& s) {
    const QByteArray bytes = s.toLatin1();
    const char* begin = bytes.constData();
    const char* end = begin + bytes.size();
    if (begin != end && *begin == '+') ++begin;
    double value = 0;
    const auto r = std::from_chars(begin, end, value);
    // Out of range still gives the nearest representable infinity or zero.
    if (r.ec == std::errc::result_out_of_range) {
        const bool negative = *begin == '-';
        // The result is chosen by the exponent's sign, because from_chars stores no value here:
        // "1e-400" gives 0.0 and "-1e400" gives negative infinity.
        const bool tiny = s.contains(QLatin1String("e-")) || s.contains(QLatin1String("E-"));
        value = tiny ? (negative ? -0.0 : 0.0)
                     : (negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity());
        return value;
    }
    // Any other error, or characters left after the number, means the text is no real.
    if (r.ec != std::errc() || r.ptr != end) return std::nullopt;
    return value;
}

// Whole numbers beyond 64 bits become reals rather than failing.
YamlValue integer(const QString& digits, int base, const QString& original) {
    // A signed 64-bit read comes first. A decimal that overflows is read as a real from the
    // original text, sign included. An octal or hex one is read as unsigned 64-bit and widened to
    // double, else it stays text; "0xFFFFFFFFFFFFFFFF" thus becomes 18446744073709551615.0.
    bool ok = false;
    const qlonglong n = digits.toLongLong(&ok, base);
    if (ok) return YamlValue(std::int64_t(n));
    if (base == 10) {
        if (const auto d = toReal(original)) return YamlValue(*d);
    }
    bool okU = false;
    const qulonglong u = digits.toULongLong(&okU, base);
    return okU ? YamlValue(double(u)) : YamlValue(original);
}

// Quoted scalars (tag "!") and "!!str" stay texts without resolving. Otherwise the text is
// resolved as a plain scalar, and an explicit null, bool or int tag must agree with the result. If
// not, YamlException names the 1-based line and up to 80 characters.
YamlValue scalar(const YAML::Mark& mark, const std::string& rawTag, const std::string& raw) {
    const QString text = QString::fromStdString(raw);
    const QString tag = QString::fromStdString(rawTag);
    if (tag == QLatin1String("!") || tag == kTagStr) return YamlValue(text);
    const YamlValue value = YamlReader::resolvePlain(text);
    auto require = [&](bool ok) {
        if (!ok)
            throw YamlException(
                QStringLiteral("'%1' does not fit its tag %2 at line %3").arg(text.left(80), tag).arg(mark.line + 1));
        return value;
    };
    if (tag == kTagNull) return require(value.isNull());
    if (tag == kTagBool) return require(value.isBool());
    if (tag == kTagInt) return require(value.isInt());
    // "!!float" also takes whole numbers and widens them, so "!!float 3" gives 3.0.
    if (tag == kTagFloat) {
        if (value.isInt()) return YamlValue(double(value.asInt()));
        return require(value.isReal());
    }
    // Any other tag keeps the resolved value unchecked.
    return value;
}

// Builds one document's value from the parser's events. Aliases become
// copies of their anchor's value, counted against the size limit.
// Whether the quoted scalar opening at pos closes before the text ends. The
// library takes the end of the text as the close, which would swallow every
// later key into the value.
bool quoteCloses(const std::string& source, std::size_t pos) {
    // Looks for the first matching quote anywhere in the rest of the source. Inside double quotes
    // a backslash skips the next character; inside single quotes a doubled quote is escaped, so
    // 'it''s' closes only at its last quote.
    const char quote = source[pos];
    for (std::size_t i = pos + 1; i < source.size(); ++i) {
        const char c = source[i];
        if (quote == '"' && c == '\\') {
            ++i;
        } else if (c == quote) {
            if (quote == '\'' && i + 1 < source.size() && source[i + 1] == '\'') ++i;
            else return true;
        }
    }
    return false;
}

// Receives one document's events. Only a reference to the source is kept, so the source must
// outlive the builder; OnScalar reads the raw text through it.
class Builder : public YAML::EventHandler {
public:
    // The value placed while no list or map is open, which is the document's top value.
    YamlValue root;

    void OnDocumentStart(const YAML::Mark&) override {}
    void OnDocumentEnd() override {}

    void OnNull(const YAML::Mark& mark, YAML::anchor_t anchor) override { add(mark, YamlValue(), anchor, 1); }

    // An anchor is recorded only when its node is placed, so an alias inside its own anchored list
    // or map finds nothing. The copy is placed without an anchor but counted at the anchor's full
    // size.
    void OnAlias(const YAML::Mark& mark, YAML::anchor_t anchor) override {
        const auto it = m_anchors.find(anchor);
        if (it == m_anchors.end())
            throw YamlException(QStringLiteral("alias at line %1 refers to a node that contains it").arg(mark.line + 1));
        add(mark, it->second.first, 0, it->second.second);
    }

    explicit Builder(const std::string& source) : m_source(source) {}

    void OnScalar(const YAML::Mark& mark, const std::string& tag, YAML::anchor_t anchor,
                  const std::string& value) override {
        // mark.pos is the scalar's byte offset in the UTF-8 source; it is checked against the
        // bounds before the first character is read.
        const auto pos = std::size_t(mark.pos);
        if (mark.pos >= 0 && pos < m_source.size() && (m_source[pos] == '"' || m_source[pos] == '\'') &&
            !quoteCloses(m_source, pos))
            throw YamlException(QStringLiteral("unterminated quoted value at line %1").arg(mark.line + 1));
        add(mark, scalar(mark, tag, value), anchor, 1);
    }

    void OnSequenceStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                         YAML::EmitterStyle::value) override {
        open(mark, YamlValue(YamlList()), anchor);
    }
    void OnSequenceEnd() override { close(); }

    void OnMapStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                    YAML::EmitterStyle::value) override {
        open(mark, YamlValue(YamlMap()), anchor);
    }
    void OnMapEnd() override { close(); }

private:
    // A list or map still open. Items gather in list or map according to isMap, and a map holds
    // each key in pendingKey until its value arrives.
    struct Frame {
        YAML::Mark mark;
        YamlList list;
        YamlMap map;
        bool isMap = false;
        std::optional<YamlValue> pendingKey;
        // Where the pending key began, for the duplicate-key message.
        YAML::Mark keyMark;
        YAML::anchor_t anchor = 0;
        qsizetype size = 1; // values inside, itself included
    };

    // The depth check runs before pushing, so at most kMaxDepth lists and maps are open at once.
    // The container counts one value now; its contents are counted as they are added.
    void open(const YAML::Mark& mark, const YamlValue& kind, YAML::anchor_t anchor) {
        if (m_stack.size() >= size_t(kMaxDepth)) throw YamlException(QStringLiteral("document nested too deeply"));
        count(1);
        Frame frame;
        frame.mark = mark;
        frame.isMap = kind.isMap();
        frame.anchor = anchor;
        m_stack.push_back(std::move(frame));
    }

    // Calls place rather than add because the container and its contents are already counted.
    // frame.size hands the whole subtree's size to the parent and to any anchor.
    void close() {
        Frame frame = std::move(m_stack.back());
        m_stack.pop_back();
        YamlValue value = frame.isMap ? YamlValue(std::move(frame.map)) : YamlValue(std::move(frame.list));
        place(frame.mark, std::move(value), frame.anchor, frame.size);
    }

    void add(const YAML::Mark& mark, YamlValue value, YAML::anchor_t anchor, qsizetype size) {
        // Counting first makes an oversized document fail before the value is stored.
        count(size);
        place(mark, std::move(value), anchor, size);
    }

    void count(qsizetype size) {
        m_total += size;
        if (m_total > kMaxValues) throw YamlException(QStringLiteral("document too large (aliases expand too far)"));
    }

    // An anchor keeps a copy of the finished value with its size, for later aliases. Adding size
    // to the parent keeps each open frame's size equal to its values plus its own one. In a map
    // the values alternate: the first becomes the pending key and the next becomes its value.
    void place(const YAML::Mark& mark, YamlValue value, YAML::anchor_t anchor, qsizetype size) {
        if (anchor != 0) m_anchors[anchor] = {value, size};
        if (m_stack.empty()) {
            root = std::move(value);
            return;
        }
        Frame& top = m_stack.back();
        top.size += size;
        if (!top.isMap) {
            top.list.push_back(std::move(value));
        } else if (!top.pendingKey) {
            top.pendingKey = std::move(value);
            top.keyMark = mark;
        } else {
            // Keys of any kind are compared, so a second "a" fails, while the text "1" and the
            // integer 1 are distinct keys.
            if (top.map.contains(*top.pendingKey))
                throw YamlException(QStringLiteral("duplicate mapping key '%1' at line %2")
                                        .arg(top.pendingKey->textForm().left(80))
                                        .arg(top.keyMark.line + 1));
            top.map.set(std::move(*top.pendingKey), std::move(value));
            top.pendingKey.reset();
        }
    }

    // The raw UTF-8 text that the marks' offsets point into.
    const std::string& m_source;
    std::vector<Frame> m_stack;
    // Maps each anchor id to the anchored value and its expanded size.
    std::map<YAML::anchor_t, std::pair<YamlValue, qsizetype>> m_anchors;
    qsizetype m_total = 0;
};

// Takes a further document's events without keeping them.
class Discard : public YAML::EventHandler {
public:
    void OnDocumentStart(const YAML::Mark&) override {}
    void OnDocumentEnd() override {}
    void OnNull(const YAML::Mark&, YAML::anchor_t) override {}
    void OnAlias(const YAML::Mark&, YAML::anchor_t) override {}
    void OnScalar(const YAML::Mark&, const std::string&, YAML::anchor_t, const std::string&) override {}
    void OnSequenceStart(const YAML::Mark&, const std::string&, YAML::anchor_t, YAML::EmitterStyle::value) override {}
    void OnSequenceEnd() override {}
    void OnMapStart(const YAML::Mark&, const std::string&, YAML::anchor_t, YAML::EmitterStyle::value) override {}
    void OnMapEnd() override {}
};

} // namespace

namespace YamlReader {

// Tries the forms in this order: the empty text and the null words, the three spellings each of
// true and false, decimal integers, "0o" octal, "0x" hex, floats, infinities and NaN. Anything
// else is text. "0x1F" gives 31 and "0o17" gives 15, while "0X1F", "yes" and "1_000" stay texts.
YamlValue resolvePlain(const QString& s) {
    if (s.isEmpty() || s == QLatin1String("~") || s == QLatin1String("null") || s == QLatin1String("Null") ||
        s == QLatin1String("NULL"))
        return YamlValue();
    if (s == QLatin1String("true") || s == QLatin1String("True") || s == QLatin1String("TRUE")) return YamlValue(true);
    if (s == QLatin1String("false") || s == QLatin1String("False") || s == QLatin1String("FALSE"))
        return YamlValue(false);
    if (isDecimalInt(s)) {
        // A leading '+' is dropped from the digits, but the original keeps it for the fallback to
        // a real.
        const QString digits = s.startsWith(u'+') ? s.mid(1) : s;
        return integer(digits, 10, s);
    }
    static const QRegularExpression octal(QStringLiteral("^0o[0-7]+$"));
    static const QRegularExpression hex(QStringLiteral("^0x[0-9a-fA-F]+$"));
    if (octal.match(s).hasMatch()) return integer(s.mid(2), 8, s);
    if (hex.match(s).hasMatch()) return integer(s.mid(2), 16, s);
    if (isCoreFloat(s)) {
        if (const auto d = toReal(s)) return YamlValue(*d);
    }
    static const QRegularExpression inf(QStringLiteral("^[-+]?\\.(inf|Inf|INF)$"));
    if (inf.match(s).hasMatch())
        return YamlValue(s.startsWith(u'-') ? -std::numeric_limits<double>::infinity()
                                            : std::numeric_limits<double>::infinity());
    if (s == QLatin1String(".nan") || s == QLatin1String(".NaN") || s == QLatin1String(".NAN"))
        return YamlValue(std::numeric_limits<double>::quiet_NaN());
    return YamlValue(s);
}

// The parser is driven document by document rather than through LoadAll,
// which never ends on some malformed texts (a leading ","): reading stops at
// the second document.
YamlValue load(const QString& text) {
    // source holds the UTF-8 text and stays alive through both parses for Builder's reference.
    const std::string source = text.toStdString();
    std::istringstream input(source);
    try {
        YAML::Parser parser(input);
        Builder builder(source);
        // A text with no document at all, such as the empty text, gives null.
        if (!parser.HandleNextDocument(builder)) return YamlValue();
        Discard rest;
        // Only whether a second document exists matters; its content is not kept.
        if (parser.HandleNextDocument(rest)) throw YamlException(QStringLiteral("expected one document, found more"));
        return std::move(builder.root);
    } catch (const YAML::Exception& e) {
        throw YamlException(QString::fromStdString(e.what()));
    }
}

} // namespace YamlReader
