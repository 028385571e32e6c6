#include "pkg_core/src/utils/env_file.h"

#include <QHash>

#include <algorithm>

namespace {

// QStringView::indexOf(QChar) goes through the general substring search; for
// the short lines of a settings file a plain scan is several times faster.
qsizetype indexOf(QStringView text, char16_t c, qsizetype from = 0) {
    const char16_t* begin = text.utf16();
    const char16_t* end = begin + text.size();
    const char16_t* at = std::find(begin + std::min(from, text.size()), end, c);
    return at == end ? -1 : at - begin;
}

bool isLineEnd(QChar c) { return c == u'\n' || c == u'\r'; }

// Where text holds " #" (a comment after a value), or -1.
qsizetype commentAt(QStringView text) {
    for (qsizetype from = 1;;) {
        const qsizetype hash = indexOf(text, u'#', from);
        if (hash < 0) return -1;
        if (text[hash - 1] == QLatin1Char(' ')) return hash - 1;
        from = hash + 1;
    }
}

} // namespace

EnvFile EnvFile::parse(const QString& content) {
    // Keys and values are views into the content: a long file costs no
    // allocation per line.
    EnvFile env;
    env.m_content = content;
    const QStringView all(env.m_content);
    // Growing the list line by line costs more than the lines themselves:
    // every step copies it all into fresh memory.
    env.m_definitions.reserve(std::size_t(std::count_if(all.begin(), all.end(), isLineEnd)) + 1);
    for (qsizetype start = 0; start <= all.size();) {
        // LF, CR LF and a lone CR each end a line (the LF of a CR LF ends an empty one).
        const qsizetype end = std::find_if(all.begin() + start, all.end(), isLineEnd) - all.begin();
        QStringView line = all.mid(start, end - start).trimmed();
        start = end + 1;
        if (line.isEmpty() || line.front() == QLatin1Char('#')) continue;
        if (line.front() == u'e' && line.startsWith(QLatin1String("export "))) line = line.mid(7).trimmed();
        const qsizetype eq = indexOf(line, u'=');
        if (eq <= 0) continue;
        const QStringView key = line.left(eq).trimmed();
        QStringView value = line.mid(eq + 1).trimmed();
        if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
            value.back() == value.front()) {
            value = value.mid(1, value.size() - 2);
        } else if (const qsizetype hash = commentAt(value); hash >= 0) {
            value = value.left(hash).trimmed();
        }
        env.m_definitions.emplace_back(key, value);
    }
    return env;
}

const std::pair<QStringView, QStringView>* EnvFile::find(QStringView key) const {
    for (auto it = m_definitions.rbegin(); it != m_definitions.rend(); ++it) {
        if (it->first.size() == key.size() && it->first == key) return &*it;
    }
    return nullptr;
}

bool EnvFile::isDefined(const QString& key) const { return find(key) != nullptr; }

QString EnvFile::value(const QString& key) const {
    const auto* found = find(key);
    return found ? found->second.toString() : QString();
}

std::vector<std::pair<QStringView, QStringView>> EnvFile::entries() const {
    // A later definition replaces the earlier one and takes its place at the end.
    QHash<QStringView, std::size_t> last;
    for (std::size_t i = 0; i < m_definitions.size(); ++i) last.insert(m_definitions[i].first, i);
    std::vector<std::pair<QStringView, QStringView>> kept;
    kept.reserve(std::size_t(last.size()));
    for (std::size_t i = 0; i < m_definitions.size(); ++i) {
        if (last.value(m_definitions[i].first) == i) kept.push_back(m_definitions[i]);
    }
    return kept;
}
