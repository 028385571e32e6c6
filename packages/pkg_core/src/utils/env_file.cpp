#include "pkg_core/src/utils/env_file.h"

#include <QStringTokenizer>

EnvFile EnvFile::parse(const QString& content) {
    // Keys and values are views into the content: a long file costs no
    // allocation per line.
    EnvFile env;
    env.m_content = content;
    std::vector<bool> replaced;
    for (QStringView line : QStringTokenizer(QStringView(env.m_content), QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        if (line.startsWith(QLatin1String("export "))) line = line.mid(7).trimmed();
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0) continue;
        const QStringView key = line.left(eq).trimmed();
        QStringView value = line.mid(eq + 1).trimmed();
        if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
            value.back() == value.front()) {
            value = value.mid(1, value.size() - 2);
        } else if (const qsizetype hash = value.indexOf(QLatin1String(" #")); hash >= 0) {
            value = value.left(hash).trimmed();
        }
        // A later definition replaces the earlier one and takes its place at the end.
        if (const auto slot = env.m_index.find(key); slot != env.m_index.end()) {
            replaced[*slot] = true;
            *slot = env.m_entries.size();
        } else {
            env.m_index.insert(key, env.m_entries.size());
        }
        env.m_entries.emplace_back(key, value);
        replaced.push_back(false);
    }
    if (env.m_index.size() != qsizetype(env.m_entries.size())) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < env.m_entries.size(); ++i) {
            if (replaced[i]) continue;
            env.m_index[env.m_entries[i].first] = kept;
            env.m_entries[kept++] = env.m_entries[i];
        }
        env.m_entries.resize(kept);
    }
    return env;
}

bool EnvFile::isDefined(const QString& key) const { return m_index.contains(QStringView(key)); }

QString EnvFile::value(const QString& key) const {
    const auto it = m_index.constFind(QStringView(key));
    return it == m_index.cend() ? QString() : m_entries[*it].second.toString();
}
