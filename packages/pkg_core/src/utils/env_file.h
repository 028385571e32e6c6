#pragma once
// Reader of key=value environment files: blank lines and "#" comments are
// skipped, an "export " prefix is allowed, values may be quoted.

#include <QString>
#include <utility>
#include <vector>

class EnvFile {
public:
    static EnvFile parse(const QString& content);
    // Throws FileSystemException when the file cannot be read.
    static EnvFile load(const QString& path);

    bool isDefined(const QString& key) const;
    QString value(const QString& key) const;  // empty when undefined
    const std::vector<std::pair<QString, QString>>& entries() const { return m_entries; }

private:
    std::vector<std::pair<QString, QString>> m_entries;
};
