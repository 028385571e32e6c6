/*
 * Keeps a process-wide list of licence entries and of sources that produce entries. licenses()
 * builds a new list on every call: first the stored entries, then the RobotoMono font licence read
 * from the resources if the file can be opened, then the output of each source, called anew, in
 * the order the sources were added. reset() empties both lists.
 */
#include "pkg_widgets/src/common/qv_licenses.h"

#include <QFile>

namespace QVLicenses {

namespace {

struct Registry {
    std::vector<QVLicenseEntry> entries;
    std::vector<std::function<std::vector<QVLicenseEntry>()>> sources;
};

Registry& registry() {
    // A function-local static, so the registry exists before any start-up code adds to it.
    static Registry r;
    return r;
}

// A licence text shipped as a resource; nothing when the resource is absent.
void addResource(std::vector<QVLicenseEntry>& all, const QString& package, const QString& resource) {
    QFile file(resource);
    if (file.open(QIODevice::ReadOnly)) all.push_back({{package}, QString::fromUtf8(file.readAll())});
}

} // namespace

void addLicense(QVLicenseEntry entry) { registry().entries.push_back(std::move(entry)); }

void addLicenseSource(std::function<std::vector<QVLicenseEntry>()> source) {
    registry().sources.push_back(std::move(source));
}

std::vector<QVLicenseEntry> licenses() {
    // The stored entries are copied, so the resource and source entries appended below never build
    // up in the registry.
    std::vector<QVLicenseEntry> all = registry().entries;
    addResource(all, QStringLiteral("RobotoMono"), QStringLiteral(":/packages/pkg_widgets/fonts/RobotoMono-LICENSE.txt"));
    for (const auto& source : registry().sources) {
        for (auto& entry : source()) all.push_back(std::move(entry));
    }
    return all;
}

// Assigning a fresh Registry drops both the entries and the sources.
void reset() { registry() = {}; }

} // namespace QVLicenses
