#pragma once
// QVMonospaceFont sets the kit's monospaced font family for everything below
// it; size, weight and colour stay those inherited. The family is the
// "RobotoMono" font shipped with this package (regular and bold), registered
// with Qt on first use; where it cannot be loaded, DejaVu Sans Mono or the
// system's fixed font stands in.

#include <QFont>
#include <QWidget>

class QVMonospaceFont : public QWidget {
    Q_OBJECT

public:
    explicit QVMonospaceFont(QWidget* child = nullptr, QWidget* parent = nullptr);

    QWidget* child() const { return m_child; }

    // The family name the font registered under.
    static QString family();
    // base with only its family replaced.
    static QFont apply(const QFont& base);
    // The font's licence text, for the about dialog's licence list.
    static QString licenseText();
    static constexpr const char* licensePackage = "RobotoMono";

private:
    QWidget* m_child;
};
