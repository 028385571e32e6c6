/*
 * Decides whether previews can be made and which commands make them. isPresent looks up `mutool`
 * and `convert` on the plain search path first and in the tool folders second. It drops a `mutool`
 * whose `draw -v` output names a version below 1.24.0, and lets imageMagickCommand swap `convert`
 * for `magick`. The answer is kept in m_present and returned on later calls without probing again;
 * path() and convertPath() then give what it found. Each thread has its own instance.
 */
#include "pkg_local_services/src/services/file_to_preview_service.h"

#include "pkg_core/src/extensions/string_extension.h"
#include "pkg_local_services/src/exceptions/local_service_not_present_exception.h"
#include "pkg_local_services/src/services/image_magick.h"
#include "pkg_local_services/src/services/process_runner.h"
#include "pkg_local_services/src/services/tool_service.h"

#include <QRegularExpression>
#include <tuple>

namespace MutoolVersion {

bool isTooOld(const QString& output) {
    QString joined = output;
    // Line ends become spaces so that a version on the next line still follows " version "; "\r\n"
    // is replaced first so that no lone carriage return is left behind.
    joined.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QLatin1String marker(" version ");
    if (!joined.contains(marker)) return false;
    // The semantic version right after the first " version "; words after it are ignored.
    const QString text = StringExtension::afterFirst(joined, marker).trimmed().section(QLatin1Char(' '), 0, 0);
    thread_local const QRegularExpression semantic(
        QStringLiteral("^(\\d+)\\.(\\d+)\\.(\\d+)(-[0-9A-Za-z.-]+)?(\\+[0-9A-Za-z.-]+)?$"));
    const QRegularExpressionMatch m = semantic.match(text);
    if (!m.hasMatch()) return false;
    const auto version = std::make_tuple(m.captured(1).toULongLong(), m.captured(2).toULongLong(),
                                         m.captured(3).toULongLong());
    const auto minimum = std::make_tuple(1ULL, 24ULL, 0ULL);
    // A pre-release comes before its release.
    return version < minimum || (version == minimum && m.capturedLength(4) > 0);
}

} // namespace MutoolVersion

namespace {

QString plainThenToolFolders(const ToolLookup& lookup, const QString& command) {
    const QString found = lookup.plain(command);
    return found.isEmpty() ? lookup.withToolFolders(command) : found;
}

} // namespace

FileToPreviewService::FileToPreviewService(ToolLookup lookup) : m_lookup(std::move(lookup)) {}

FileToPreviewService& FileToPreviewService::instance() {
    thread_local FileToPreviewService service;
    return service;
}

bool FileToPreviewService::isPresent() {
    if (m_present) return *m_present;
    m_path = plainThenToolFolders(m_lookup, QStringLiteral("mutool"));
    m_convertPath = plainThenToolFolders(m_lookup, QStringLiteral("convert"));

    if (!m_path.isEmpty()) {
        const ProcessResult probe = ProcessRunner::run(m_path, {QStringLiteral("draw"), QStringLiteral("-v")});
        if (MutoolVersion::isTooOld(probe.standardOutput + probe.standardError)) m_path.clear();
    }
    // Throwing leaves m_present empty, so the next call searches and probes again.
    if (m_path.isEmpty() && m_convertPath.isEmpty()) {
        throw LocalServiceNotPresentException(QStringLiteral(
            "Use 'brew install mupdf-tools ffmpeg imagemagick' to install MuPDF, ffmpeg and ImageMagick."));
    }
    if (!m_convertPath.isEmpty()) m_convertPath = imageMagickCommand(m_lookup, m_convertPath);

    m_present = fileExistsAt(m_path) || fileExistsAt(m_convertPath);
    return *m_present;
}
