#pragma once
// The licence list shown from the about box: the program's own entry (added
// at start-up) and the licences of the fonts and icon sets it ships.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

struct QVLicenseEntry {
    QStringList packages; // what the licence covers, e.g. {"RobotoMono"}
    QString text;

    friend bool operator==(const QVLicenseEntry&, const QVLicenseEntry&) = default;
};

namespace QVLicenses {

// Adds an entry after those added before.
void addLicense(QVLicenseEntry entry);
// Adds a source asked at each listing, for packages that hold their licence texts themselves.
void addLicenseSource(std::function<std::vector<QVLicenseEntry>()> source);

// The entries added, then those of the sources, in the order added.
std::vector<QVLicenseEntry> licenses();

// Forgets everything added (tests).
void reset();

} // namespace QVLicenses
