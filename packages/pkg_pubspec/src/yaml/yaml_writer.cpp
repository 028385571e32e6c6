/*
 * Writes a YamlValue as block-style YAML text. Writer collects lines: map entries as "key: value",
 * list items after "- ", non-empty nested lists and maps on the following lines two spaces deeper,
 * and empty ones as "{}" and "[]". Texts are written plain, as literal blocks when multi-line and
 * printable, or double-quoted when they would break the syntax or read back as another kind. write
 * joins the lines and adds a final newline; map keys must be texts.
 */
#include "pkg_pubspec/src/yaml/yaml_writer.h"

#include "pkg_pubspec/src/yaml/yaml_exception.h"
#include "pkg_pubspec/src/yaml/yaml_reader.h"

#include <QStringList>

namespace YamlWriter {

namespace {

// Characters that plain and literal scalars cannot carry as they are.
bool isSpecial(QChar c) {
    // C0 controls other than the newline (so tab counts), DEL, C1 controls, the line and paragraph
    // separators, and the byte order mark.
    const char16_t u = c.unicode();
    return (u < 0x20 && u != u'\n') || u == 0x7F || (u >= 0x80 && u <= 0x9F) || u == 0x2028 || u == 0x2029 ||
           u == 0xFEFF;
}

bool hasSpecial(const QString& text) {
    for (QChar c : text)
        if (isSpecial(c)) return true;
    return false;
}

// Readers take a key on the same line as its ":" only up to 1024 characters;
// longer keys are written in the explicit form "? key" and ": value".
constexpr qsizetype kMaxImplicitKey = 1000;

QString indentOf(int n) { return QString(n, u' '); }

// A text with line breaks can be a literal block when its content survives
// it: printable characters, and a first non-empty line that does not start
// with a blank (which would be taken for indentation).
bool fitsLiteralBlock(const QString& text) {
    // Needs at least one line break and no special character. Only the first non-empty line is
    // checked, so "  x\ny" fails, and a text made only of line breaks fails too.
    if (!text.contains(u'\n') || hasSpecial(text)) return false;
    for (const QString& line : text.split(u'\n')) {
        if (line.isEmpty()) continue;
        return !line.startsWith(u' ');
    }
    return false;
}

// Lists and maps give the empty text; callers handle those kinds before reaching here.
QString scalarText(const YamlValue& value) {
    switch (value.kind()) {
    case YamlValue::Kind::null: return QStringLiteral("null");
    case YamlValue::Kind::boolean:
    case YamlValue::Kind::integer:
    case YamlValue::Kind::real: return value.textForm();
    case YamlValue::Kind::text: {
        const QString& text = value.asText();
        return needsQuotes(text) ? doubleQuoted(text) : text;
    }
    case YamlValue::Kind::list:
    case YamlValue::Kind::map: break;
    }
    return {};
}

QString keyText(const YamlValue& key) {
    // A key of another kind, such as the integer 1, fails here instead of being written as text.
    if (!key.isText())
        throw YamlException(QStringLiteral("map key %1 '%2' is not a text").arg(key.kindName(), key.textForm().left(80)));
    return scalarText(key);
}

class Writer {
public:
    QStringList lines;

    void map(const YamlMap& m, int indent) {
        for (const auto& [key, value] : m) {
            const QString k = keyText(key);
            // The length is counted in UTF-8 bytes of the key as written, quotes and escapes
            // included.
            if (k.toUtf8().size() <= kMaxImplicitKey) {
                entry(indentOf(indent) + k + u':', value, indent);
            } else {
                lines << indentOf(indent) + QStringLiteral("? ") + k;
                entry(indentOf(indent) + u':', value, indent);
            }
        }
    }

    // A non-empty nested item is first written two spaces deeper, and then its first line's
    // indentation is replaced by the dash. At indent 0, {a: 1, b: 2} gives "- a: 1" and "  b: 2".
    void list(const YamlList& l, int indent) {
        for (const YamlValue& item : l) {
            const QString dash = indentOf(indent) + QStringLiteral("- ");
            if ((item.isMap() && !item.asMap().isEmpty()) || (item.isList() && !item.asList().empty())) {
                // The first nested line goes on the dash's line.
                const qsizetype first = lines.size();
                nested(item, indent + 2);
                lines[first] = dash + lines[first].mid(indent + 2);
            } else {
                // The trailing blank is chopped because inlineValue adds its own space after the
                // head.
                inlineValue(dash.chopped(1), item, indent);
            }
        }
    }

    // head is "key:" or "-" (with its indentation); the value follows it.
    void entry(const QString& head, const YamlValue& value, int indent) {
        // A non-empty list or map goes on the following lines under head; anything else goes on
        // the head's line.
        if ((value.isMap() && !value.asMap().isEmpty()) || (value.isList() && !value.asList().empty())) {
            lines << head;
            nested(value, indent + 2);
        } else {
            inlineValue(head, value, indent);
        }
    }

    void nested(const YamlValue& value, int indent) {
        if (value.isMap())
            map(value.asMap(), indent);
        else
            list(value.asList(), indent);
    }

    void inlineValue(const QString& head, const YamlValue& value, int indent) {
        if (value.isMap()) {
            lines << head + QStringLiteral(" {}");
        } else if (value.isList()) {
            lines << head + QStringLiteral(" []");
        } else if (value.isText() && fitsLiteralBlock(value.asText())) {
            literal(head, value.asText(), indent + 2);
        } else {
            lines << head + u' ' + scalarText(value);
        }
    }

    // Chomping follows the trailing line breaks. None gives "|-", exactly one gives "|" and more
    // give "|+". So "a\nb\n" gives "|" over the lines "a" and "b". Empty lines are written with no
    // indentation.
    void literal(const QString& head, const QString& text, int indent) {
        QString body = text;
        QString chomp = QStringLiteral("-");
        if (body.endsWith(u'\n')) {
            body.chop(1);
            chomp = body.endsWith(u'\n') || body.isEmpty() ? QStringLiteral("+") : QString();
        }
        lines << head + QStringLiteral(" |") + chomp;
        for (const QString& line : body.split(u'\n')) lines << (line.isEmpty() ? QString() : indentOf(indent) + line);
    }
};

} // namespace

// True when the text can be written unquoted without being misread as syntax.
bool isPlainSafe(const QString& text) {
    if (text.isEmpty() || hasSpecial(text) || text.contains(u'\n') || text.contains(u'\t')) return false;
    if (text.front().isSpace() || text.back().isSpace()) return false;
    static const QString neverFirst = QStringLiteral(",[]{}#&*!|>'\"%@`");
    if (neverFirst.contains(text.front())) return false;
    // "-", "?" and ":" start a plain text only when something other than a blank follows.
    if (QStringLiteral("-?:").contains(text.front()) && (text.size() == 1 || text[1] == u' ')) return false;
    // ": " would start a mapping, " #" a comment, and a final ':' would turn the text into a key.
    if (text.contains(QLatin1String(": ")) || text.contains(QLatin1String(" #")) || text.endsWith(u':')) return false;
    // These two texts would be read as document markers.
    return text != QLatin1String("---") && text != QLatin1String("...");
}

// Quoting is also needed for texts that would resolve to another kind, such as "true", "null",
// "12" or "1.0".
bool needsQuotes(const QString& text) { return !isPlainSafe(text) || !YamlReader::resolvePlain(text).isText(); }

QString doubleQuoted(const QString& text) {
    QString out = QStringLiteral("\"");
    for (QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'\\': out += QStringLiteral("\\\\"); break;
        case u'"': out += QStringLiteral("\\\""); break;
        case u'\n': out += QStringLiteral("\\n"); break;
        case u'\t': out += QStringLiteral("\\t"); break;
        case u'\r': out += QStringLiteral("\\r"); break;
        case 0: out += QStringLiteral("\\0"); break;
        default:
            if (isSpecial(c))
                out += u <= 0xFF ? QStringLiteral("\\x%1").arg(uint(u), 2, 16, QLatin1Char('0'))
                                 : QStringLiteral("\\u%1").arg(uint(u), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out + u'"';
}

QString write(const YamlValue& root) {
    Writer w;
    // A root text with a line break is double-quoted instead of written as a literal block. Other
    // scalars take one line, and the result always ends with a newline.
    if (root.isMap() && !root.asMap().isEmpty())
        w.map(root.asMap(), 0);
    else if (root.isList() && !root.asList().empty())
        w.list(root.asList(), 0);
    else if (root.isMap())
        w.lines << QStringLiteral("{}");
    else if (root.isList())
        w.lines << QStringLiteral("[]");
    else if (root.isText() && root.asText().contains(u'\n'))
        w.lines << doubleQuoted(root.asText());
    else
        w.lines << scalarText(root);
    return w.lines.join(u'\n') + u'\n';
}

} // namespace YamlWriter
