#pragma once
// Reader of key=value environment files: blank lines and "#" comments are
// skipped, an "export " prefix is allowed, values may be quoted.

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
    std::vector<std::pair<QStringView, QStringView>> entries() const;

private:
    // The last definition of key, or null.
    const std::pair<QStringView, QStringView>* find(QStringView key) const;

    // Shared, never changed: the views below stay valid in every copy.
    QString m_content;
    // Every definition in the file's order. A program asks for a handful of
    // keys: finding each from the end costs less than indexing every line.
    std::vector<std::pair<QStringView, QStringView>> m_definitions;
};
