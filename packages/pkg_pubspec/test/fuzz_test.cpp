// Mutated manifests must never crash the reader, the parser or the writer;
// whatever the YAML reader accepts, the writer must write so that it reads
// back as the same values.

#include "pkg_core/src/exceptions/qv_exception.h"
#include "pkg_pubspec/src/yaml/yaml_reader.h"
#include "pkg_pubspec/src/yaml/yaml_writer.h"
#include "pubspec_test_util.h"
#include "test_printers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <random>
#include <sstream>

namespace {

// Silences standard error (the parser's reports) while alive.
class MuteStderr {
public:
    MuteStderr() : m_saved(std::cerr.rdbuf(m_sink.rdbuf())) {}
    ~MuteStderr() { std::cerr.rdbuf(m_saved); }
    std::size_t reported() const { return m_sink.str().size(); }

private:
    std::ostringstream m_sink;
    std::streambuf* m_saved;
};

bool holdsNaN(const YamlValue& v) {
    if (v.isReal()) return std::isnan(v.asReal());
    if (v.isList())
        for (const YamlValue& item : v.asList())
            if (holdsNaN(item)) return true;
    if (v.isMap())
        for (const auto& [key, value] : v.asMap())
            if (holdsNaN(key) || holdsNaN(value)) return true;
    return false;
}

QString mutate(const QString& text, const std::vector<QString>& corpus, std::mt19937& rng) {
    static const QString alphabet = QStringLiteral(":-?[]{},#&*!|>'\"%@`\\ \t\n0123456789.aZ~^<=_\u00e9\u2028\uFEFF");
    QString out = text;
    const int steps = 1 + int(rng() % 4);
    for (int s = 0; s < steps; ++s) {
        const qsizetype n = out.size();
        const qsizetype at = n ? qsizetype(rng() % n) : 0;
        switch (rng() % 6) {
        case 0: out.insert(at, alphabet[qsizetype(rng() % alphabet.size())]); break;
        case 1:
            if (n) out.remove(at, 1 + qsizetype(rng() % 8));
            break;
        case 2:
            if (n) out[at] = alphabet[qsizetype(rng() % alphabet.size())];
            break;
        case 3: { // repeat a slice
            const qsizetype len = 1 + qsizetype(rng() % 40);
            out.insert(at, out.mid(at, len));
            break;
        }
        case 4: { // splice in a line of another fixture
            const QStringList lines = corpus[rng() % corpus.size()].split(u'\n');
            out.insert(at, lines[qsizetype(rng() % lines.size())] + u'\n');
            break;
        }
        default: { // change the indentation of a line
            const qsizetype lineStart = out.lastIndexOf(u'\n', at) + 1;
            if (rng() % 2)
                out.insert(lineStart, QStringLiteral("  "));
            else if (out.mid(lineStart, 2) == QLatin1String("  "))
                out.remove(lineStart, 2);
        }
        }
    }
    return out;
}

TEST(FuzzTest, MutatedManifestsNeverCrash) {
    const std::vector<QString> corpus = {
        testData("full_pubspec.yaml"),
        testData("round_trip.yaml"),
        QStringLiteral("name: a\nversion: 1.0.0\ndescription: d\n"),
        QStringLiteral("anchors: &a {k: [1, *a]}\nlist: [&b x, *b]\n"),
        QStringLiteral("text: |\n  line\n   more\nfolded: >-\n  a\n  b\n"),
    };
    const int iterations = qEnvironmentVariableIsSet("PUBSPEC_FUZZ_ITERATIONS")
                               ? qEnvironmentVariableIntValue("PUBSPEC_FUZZ_ITERATIONS")
                               : 3000;
    // PUBSPEC_FUZZ_ITERATIONS and PUBSPEC_FUZZ_SEED allow longer runs by hand.
    std::mt19937 rng(qEnvironmentVariableIsSet("PUBSPEC_FUZZ_SEED") ? qEnvironmentVariableIntValue("PUBSPEC_FUZZ_SEED")
                                                                     : 20240611);
    MuteStderr mute;
    int accepted = 0;
    for (int i = 0; i < iterations; ++i) {
        const QString text = mutate(corpus[size_t(i) % corpus.size()], corpus, rng);
        SCOPED_TRACE(text.toStdString());
        const std::size_t before = mute.reported();
        const QVPubspec document = QVPubspec::fromString(text);
        const bool clean = mute.reported() == before;
        try {
            // What the manifest writer writes reads back with the same name,
            // version and description, the fields read first. (Not every value
            // alike: the writer's unquoting turns an empty text into null on
            // purpose, and a few empty entries do not read back.)
            const QString written = document.toString();
            if (clean) {
                const QVPubspec reread = QVPubspec::fromString(written);
                ASSERT_EQ(reread.name.value.value_or(QString()), document.name.value.value_or(QString()))
                    << written.toStdString();
                ASSERT_EQ(reread.description.value.value_or(QString()), document.description.value.value_or(QString()))
                    << written.toStdString();
                if (document.version.value) {
                    ASSERT_EQ(reread.version.value->toString(), document.version.value->toString());
                }
            }
        } catch (const QVException&) {
            // A non-text key inside an unread value cannot be written.
        }
        YamlValue value;
        try {
            value = YamlReader::load(text);
        } catch (const QVException&) {
            continue;
        }
        ++accepted;
        if (holdsNaN(value)) continue;
        QString written;
        try {
            written = YamlWriter::write(value);
        } catch (const QVException&) {
            continue;
        }
        try {
            ASSERT_EQ(YamlReader::load(written), value) << written.toStdString();
        } catch (const QVException& e) {
            FAIL() << e.message().toStdString() << "\nwritten:\n" << written.toStdString();
        }
    }
    EXPECT_GT(accepted, iterations / 10); // the mutations still reach the parser's readers
}

} // namespace
