#pragma once
// An absolute or relative URI reference read leniently from a text.

#include <QString>
#include <optional>

class UriReference {
public:
    // Nothing when the text is no URI reference; the empty text gives the
    // empty reference.
    static std::optional<UriReference> tryParse(const QString& text);

    // The reference in its encoded form (characters a URI may not hold
    // percent-encoded).
    const QString& toString() const { return m_text; }

    friend bool operator==(const UriReference& a, const UriReference& b) { return a.m_text == b.m_text; }

private:
    explicit UriReference(QString text) : m_text(std::move(text)) {}

    QString m_text;
};
