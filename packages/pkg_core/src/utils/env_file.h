#pragma once
// Reader of key=value environment files: blank lines and "#" comments are
// skipped, an "export " prefix is allowed, values may be quoted.

#include <QHash>
#include <QString>
#include <QStringView>
#include <utility>
#include <vector>

class EnvFile {
public:
    // One pass over the lines; a later definition of a key replaces the earlier one.
    static EnvFile parse(const QString& content);

    bool isDefined(const QString& key) const;
    QString value(const QString& key) const;  // empty when undefined
    // In the order of each key's last definition; views into this reader's
    // own copy of the content, valid while it lives.
    const std::vector<std::pair<QStringView, QStringView>>& entries() const { return m_entries; }

private:
    // Shared, never changed: the views below stay valid in every copy.
    QString m_content;
    std::vector<std::pair<QStringView, QStringView>> m_entries;
    QHash<QStringView, std::size_t> m_index;
};
