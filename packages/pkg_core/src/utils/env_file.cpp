#include "pkg_core/src/utils/env_file.h"

#include "pkg_core/src/exceptions/file_system_exception.h"

#include <QFile>

EnvFile EnvFile::parse(const QString& content) {
    EnvFile env;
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
        // A later definition of a key replaces the earlier one.
        std::erase_if(env.m_entries, [&](const auto& e) { return e.first == key; });
        env.m_entries.emplace_back(key, value);
    }
    return env;
}

EnvFile EnvFile::load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw FileSystemException(QStringLiteral("Cannot open file: ") + file.errorString(), path);
    }
    return parse(QString::fromUtf8(file.readAll()));
}

bool EnvFile::isDefined(const QString& key) const {
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const auto& e) { return e.first == key; });
}

QString EnvFile::value(const QString& key) const {
    for (const auto& [k, v] : m_entries) {
        if (k == key) return v;
    }
    return {};
}
