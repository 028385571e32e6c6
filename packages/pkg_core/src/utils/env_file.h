#pragma once
// Reader of key=value environment files: blank lines and "#" comments are
// skipped, an "export " prefix is allowed, values may be quoted.

#include <QHash>
#include <QString>
#include <utility>
#include <vector>

class EnvFile {
public:
    // One pass over the lines; a later definition of a key replaces the earlier one.
    static EnvFile parse(const QString& content);

    bool isDefined(const QString& key) const;
    QString value(const QString& key) const;  // empty when undefined
    // In the order of each key's last definition.
    const std::vector<std::pair<QString, QString>>& entries() const { return m_entries; }

private:
    std::vector<std::pair<QString, QString>> m_entries;
    QHash<QString, std::size_t> m_index;
};
