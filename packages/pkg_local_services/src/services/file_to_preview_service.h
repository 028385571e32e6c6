#pragma once
// Previews of documents and pictures through MuPDF's `mutool` (1.24.0 or newer)
// or ImageMagick (`convert`, or `magick` for version 7); either will do.

#include "pkg_local_services/src/interfaces/abstract_service.h"
#include "pkg_local_services/src/services/tool_lookup.h"

#include <QString>
#include <optional>

class FileToPreviewService : public AbstractService {
public:
    explicit FileToPreviewService(ToolLookup lookup = ToolLookup::current());
    // The calling thread's instance.
    static FileToPreviewService& instance();

    // Throws the hint when neither a recent `mutool` nor ImageMagick is found;
    // throws ProcessException when a version probe cannot be started.
    bool isPresent() override;

    const std::optional<bool>& present() const { return m_present; }
    // `mutool`, empty when missing or too old.
    const QString& path() const { return m_path; }
    // `convert` or `magick`, empty when missing.
    const QString& convertPath() const { return m_convertPath; }

private:
    ToolLookup m_lookup;
    std::optional<bool> m_present;
    QString m_path;
    QString m_convertPath;
};

namespace MutoolVersion {

// Whether `mutool draw -v` output (standard output then standard error) names a
// version older than 1.24.0. Output without a readable version is not too old.
bool isTooOld(const QString& output);

} // namespace MutoolVersion
