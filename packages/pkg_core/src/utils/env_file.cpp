#include "pkg_core/src/utils/env_file.h"

EnvFile EnvFile::parse(const QString& content) {
    std::vector<std::pair<QString, QString>> all;
    QHash<QString, std::size_t> last;
    for (QString line : content.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        if (line.startsWith(QLatin1String("export "))) line = line.mid(7).trimmed();
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0) continue;
        const QString key = line.left(eq).trimmed();
        QString value = line.mid(eq + 1).trimmed();
        if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
            value.back() == value.front()) {
            value = value.mid(1, value.size() - 2);
        } else if (const qsizetype hash = value.indexOf(QLatin1String(" #")); hash >= 0) {
            value = value.left(hash).trimmed();
        }
        last.insert(key, all.size());
        all.emplace_back(key, std::move(value));
    }
    EnvFile env;
    env.m_entries.reserve(last.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (last.value(all[i].first) != i) continue;
        env.m_index.insert(all[i].first, env.m_entries.size());
        env.m_entries.push_back(std::move(all[i]));
    }
    return env;
}

bool EnvFile::isDefined(const QString& key) const { return m_index.contains(key); }

QString EnvFile::value(const QString& key) const {
    const auto it = m_index.constFind(key);
    return it == m_index.cend() ? QString() : m_entries[*it].second;
}
