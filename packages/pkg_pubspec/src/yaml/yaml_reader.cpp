#include "pkg_pubspec/src/yaml/yaml_reader.h"

#include "pkg_pubspec/src/yaml/yaml_exception.h"

#include <QRegularExpression>
#include <yaml-cpp/yaml.h>

#include <charconv>
#include <limits>

namespace {

// yaml-cpp refuses nesting deeper than a few hundred levels by itself; the
// limits here guard the conversion against alias cycles and alias bombs.
constexpr int kMaxDepth = 1000;
constexpr qsizetype kMaxValues = 100000;

const QString kTagStr = QStringLiteral("tag:yaml.org,2002:str");
const QString kTagNull = QStringLiteral("tag:yaml.org,2002:null");
const QString kTagBool = QStringLiteral("tag:yaml.org,2002:bool");
const QString kTagInt = QStringLiteral("tag:yaml.org,2002:int");
const QString kTagFloat = QStringLiteral("tag:yaml.org,2002:float");

bool isDecimalInt(const QString& s) {
    static const QRegularExpression re(QStringLiteral("^[-+]?[0-9]+$"));
    return re.match(s).hasMatch();
}

bool isCoreFloat(const QString& s) {
    static const QRegularExpression re(QStringLiteral("^[-+]?(\\.[0-9]+|[0-9]+(\\.[0-9]*)?)([eE][-+]?[0-9]+)?$"));
    return re.match(s).hasMatch();
}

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
        const bool tiny = s.contains(QLatin1String("e-")) || s.contains(QLatin1String("E-"));
        value = tiny ? (negative ? -0.0 : 0.0)
                     : (negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity());
        return value;
    }
    if (r.ec != std::errc() || r.ptr != end) return std::nullopt;
    return value;
}

// Whole numbers beyond 64 bits become reals rather than failing.
YamlValue integer(const QString& digits, int base, const QString& original) {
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

struct Converter {
    qsizetype budget = kMaxValues;

    YamlValue convert(const YAML::Node& node, int depth) {
        if (depth > kMaxDepth) throw YamlException(QStringLiteral("document nested too deeply"));
        if (--budget < 0) throw YamlException(QStringLiteral("document too large (aliases expand too far)"));
        switch (node.Type()) {
        case YAML::NodeType::Undefined:
        case YAML::NodeType::Null: return YamlValue();
        case YAML::NodeType::Scalar: return scalar(node);
        case YAML::NodeType::Sequence: {
            YamlList list;
            list.reserve(node.size());
            for (const YAML::Node& item : node) list.push_back(convert(item, depth + 1));
            return YamlValue(std::move(list));
        }
        case YAML::NodeType::Map: break;
        }
        YamlMap map;
        for (auto it = node.begin(); it != node.end(); ++it) {
            YamlValue key = convert(it->first, depth + 1);
            if (map.contains(key))
                throw YamlException(QStringLiteral("duplicate mapping key '%1' at line %2")
                                        .arg(key.textForm().left(80))
                                        .arg(it->first.Mark().line + 1));
            map.set(std::move(key), convert(it->second, depth + 1));
        }
        return YamlValue(std::move(map));
    }

    static YamlValue scalar(const YAML::Node& node) {
        const QString text = QString::fromStdString(node.Scalar());
        const QString tag = QString::fromStdString(node.Tag());
        if (tag == QLatin1String("!") || tag == kTagStr) return YamlValue(text);
        const YamlValue value = YamlReader::resolvePlain(text);
        auto require = [&](bool ok) {
            if (!ok)
                throw YamlException(QStringLiteral("'%1' does not fit its tag %2 at line %3")
                                        .arg(text.left(80), tag)
                                        .arg(node.Mark().line + 1));
            return value;
        };
        if (tag == kTagNull) return require(value.isNull());
        if (tag == kTagBool) return require(value.isBool());
        if (tag == kTagInt) return require(value.isInt());
        if (tag == kTagFloat) {
            if (value.isInt()) return YamlValue(double(value.asInt()));
            return require(value.isReal());
        }
        return value;
    }
};

} // namespace

namespace YamlReader {

YamlValue resolvePlain(const QString& s) {
    if (s.isEmpty() || s == QLatin1String("~") || s == QLatin1String("null") || s == QLatin1String("Null") ||
        s == QLatin1String("NULL"))
        return YamlValue();
    if (s == QLatin1String("true") || s == QLatin1String("True") || s == QLatin1String("TRUE")) return YamlValue(true);
    if (s == QLatin1String("false") || s == QLatin1String("False") || s == QLatin1String("FALSE"))
        return YamlValue(false);
    if (isDecimalInt(s)) {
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

YamlValue load(const QString& text) {
    std::vector<YAML::Node> documents;
    try {
        documents = YAML::LoadAll(text.toStdString());
    } catch (const YAML::Exception& e) {
        throw YamlException(QString::fromStdString(e.what()));
    }
    if (documents.empty()) return YamlValue();
    if (documents.size() > 1)
        throw YamlException(QStringLiteral("expected a single document, found %1").arg(documents.size()));
    try {
        return Converter().convert(documents.front(), 0);
    } catch (const YAML::Exception& e) {
        throw YamlException(QString::fromStdString(e.what()));
    }
}

} // namespace YamlReader
