/*
 * Checks how each tool-backed service decides it is present, using FakeTools folders of scripted
 * executables and the ToolLookup they produce. hintOf turns the LocalServiceNotPresentException
 * thrown by isPresent into its message, and make adapts each service's constructor for the
 * table-driven test. The tests show the common rule: absence is looked up again on every call,
 * while a found tool is kept. They also cover the order of tool folders and search path, the
 * exceptions for ffmpeg, ImageMagick 7 and old mutool versions, and the mounted-volume check.
 */
#include "fake_tools.h"
#include "pkg_local_services/src/exceptions/local_service_not_present_exception.h"
#include "pkg_local_services/src/services/exif_service.h"
#include "pkg_local_services/src/services/file_to_preview_service.h"
#include "pkg_local_services/src/services/file_to_thumbnail_service.h"
#include "pkg_local_services/src/services/font_info_service.h"
#include "pkg_local_services/src/services/image_info_service.h"
#include "pkg_local_services/src/services/images_to_movie_service.h"
#include "pkg_local_services/src/services/lumaro_mount_service.h"
#include "pkg_local_services/src/services/pdf_custom_colors_service.h"
#include "pkg_local_services/src/services/pdf_info_service.h"
#include "pkg_local_services/src/services/pdf_to_jpg_service.h"
#include "pkg_local_services/src/services/pdf_to_text_service.h"
#include "pkg_local_services/src/services/png_optimize_service.h"
#include "pkg_local_services/src/services/remove_background_service.h"
#include "pkg_local_services/src/services/spreadsheet_service.h"
#include "pkg_local_services/src/services/xml_validator_service.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

// Returns an empty text both when isPresent succeeds and when it returns false without throwing.
QString hintOf(AbstractService& service) {
    try {
        service.isPresent();
    } catch (const LocalServiceNotPresentException& e) {
        return e.message();
    }
    return {};
}

// Gives every service in the table the same factory signature over its ToolLookup constructor.
template <class Service>
std::unique_ptr<ToolService> make(const ToolLookup& lookup) {
    return std::make_unique<Service>(lookup);
}

} // namespace

// For each service: the hint is thrown on every call while the tool is missing, the path is kept
// once the tool appears, and the true answer survives the tool's removal.
TEST(ToolPresence, CommonCheckLooksUpUntilFoundThenKeepsTheAnswer) {
    struct Case {
        const char* command;
        std::function<std::unique_ptr<ToolService>(const ToolLookup&)> make;
        QString hint;
    } cases[] = {
        {"exiftool", make<ExifService>,
         QStringLiteral("https://exiftool.org\nUse 'brew install exiftool' to install Exiftool.")},
        {"fc-query", make<FontInfoService>, QStringLiteral("Use 'brew install fontconfig' to install font query utility.")},
        {"identify", make<ImageInfoService>, QStringLiteral("Use 'brew install imagemagick' to install ImageMagick.")},
        {"pdftops", make<PdfCustomColorsService>,
         QStringLiteral("Use 'brew install poppler' to install Poppler PDF utilities.")},
        {"pdfinfo", make<PdfInfoService>, QStringLiteral("Use 'brew install poppler' to install Poppler PDF utilities.")},
        {"pdftotext", make<PdfToTextService>,
         QStringLiteral("Use 'brew install poppler' to install Poppler PDF utilities.")},
        {"pngquant", make<PngOptimizeService>,
         QStringLiteral("Use 'brew install pngquant' to install PNG image optimizing utility.")},
        {"rembg", make<RemoveBackgroundService>,
         QStringLiteral("https://github.com/danielgatis/rembg\nUse 'pip install rembg[cli]' to install rembg,\n"
                        "or 'pip install rembg[gpu,cli]' to install rembg with CUDA support.")},
        {"soffice", make<SpreadsheetService>, QStringLiteral("Use 'brew install --cask libreoffice' to install LibreOffice.")},
        {"xmllint", make<XmlValidatorService>, QStringLiteral("Use 'brew install libxml2' to install XML toolkit.")},
        {"ffmpeg", make<ImagesToMovieService>, QStringLiteral("Use 'brew install ffmpeg to install ffmpeg.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        FakeTools tools;
        const auto service = c.make(tools.lookup());
        EXPECT_EQ(hintOf(*service), c.hint);
        // The same hint comes again, because an absent tool is not remembered: present() stays
        // empty.
        EXPECT_EQ(hintOf(*service), c.hint); // looked up again
        EXPECT_FALSE(service->present().has_value());

        const QString tool = tools.addPrinting(QString::fromLatin1(c.command), {});
        EXPECT_TRUE(service->isPresent());
        EXPECT_EQ(service->path(), tool);
        QFile::remove(tool);
        // No second lookup, so deleting the tool does not turn the answer false.
        EXPECT_TRUE(service->isPresent()); // no second lookup
    }
}

// Both folders hold "soffice", and the copy in the tool folder wins over the search path.
TEST(ToolPresence, ToolFoldersComeBeforeTheSearchPath) {
    FakeTools first;
    FakeTools later;
    first.addPrinting(QStringLiteral("soffice"), {});
    const QString onPath = later.addPrinting(QStringLiteral("soffice"), {});
    ToolLookup lookup = first.lookup();
    lookup.searchPath = QStringList{later.folder()};
    SpreadsheetService service(lookup);
    ASSERT_TRUE(service.isPresent());
    EXPECT_EQ(service.path(), QDir(first.folder()).filePath(QStringLiteral("soffice")));

    // Only on the search path: found there too; a plain file that is not executable is not a tool.
    ToolLookup pathOnly = later.lookup();
    pathOnly.toolFolders = {first.emptyFolder()};
    pathOnly.searchPath = QStringList{later.folder()};
    writeText(QDir(first.emptyFolder()).filePath(QStringLiteral("soffice")), QStringLiteral("not a program"));
    SpreadsheetService second(pathOnly);
    ASSERT_TRUE(second.isPresent());
    EXPECT_EQ(second.path(), onPath);
}

// ImagesToMovieService reverses the usual order: the search path copy wins over the tool folder.
TEST(ToolPresence, ImagesToMoviePrefersTheSearchPath) {
    FakeTools toolFolder;
    FakeTools searchPath;
    toolFolder.addPrinting(QStringLiteral("ffmpeg"), {});
    const QString onPath = searchPath.addPrinting(QStringLiteral("ffmpeg"), {});
    ToolLookup lookup = toolFolder.lookup();
    lookup.searchPath = QStringList{searchPath.folder()};
    ImagesToMovieService service(lookup);
    ASSERT_TRUE(service.isPresent());
    EXPECT_EQ(service.path(), onPath);
}

// convert reports ImageMagick 7, so the service warns once on standard error and switches its path
// to magick. Across two checks convert runs once, and magick is only located, never run.
TEST(ToolPresence, PdfToJpgSwitchesToMagickForImageMagick7) {
    FakeTools tools;
    tools.addPrinting(QStringLiteral("convert"), QStringLiteral("Version: ImageMagick 7.1.1-15 Q16-HDRI\n"));
    const QString magick = tools.addPrinting(QStringLiteral("magick"), {});
    PdfToJpgService service(tools.lookup());
    CaptureStderr();
    EXPECT_TRUE(service.isPresent());
    EXPECT_TRUE(service.isPresent());
    EXPECT_EQ(GetCapturedStderr(), "[WARNING] ImageMagick 7 detected\n");
    EXPECT_EQ(service.path(), magick);
    EXPECT_EQ(tools.calls(QStringLiteral("convert")), 1);
    EXPECT_EQ(tools.calls(QStringLiteral("magick")), 0);
}

// With version 7 but no magick, the answer is false without a hint. That false is kept in
// present(), and the path stays empty.
TEST(ToolPresence, PdfToJpgWithImageMagick7WithoutMagickIsAbsentWithoutHint) {
    FakeTools tools;
    tools.addPrinting(QStringLiteral("convert"), QStringLiteral("Version: ImageMagick 7.0.0\n"));
    PdfToJpgService service(tools.lookup());
    CaptureStderr();
    EXPECT_FALSE(service.isPresent());
    GetCapturedStderr();
    EXPECT_EQ(service.present(), std::optional<bool>(false));
    EXPECT_EQ(service.path(), QString());

    FakeTools six;
    // Version 6 keeps convert itself as the path.
    const QString convert = six.addPrinting(QStringLiteral("convert"), QStringLiteral("Version: ImageMagick 6.9.11\n"));
    PdfToJpgService older(six.lookup());
    EXPECT_TRUE(older.isPresent());
    EXPECT_EQ(older.path(), convert);
}

// The cases trace the preview rule. mutool is kept at 1.24.0 or later, even when the version text
// sits on the next line or is missing entirely. Versions below 1.24.0 and pre-release versions are
// rejected, and then convert alone can make the service present, with an empty path. With neither
// tool the service throws the hint.
TEST(ToolPresence, FileToPreviewNeedsRecentMutoolOrImageMagick) {
    struct Case {
        const char* name;
        const char* mutoolOutput; // nullptr: no mutool
        bool withConvert;
        bool present; // false: throws the hint
        bool keepsMutool;
    } cases[] = {
        {"mutool 1.23.10 only", "mutool version 1.23.10\n", false, false, false},
        {"mutool 1.24.0", "mutool version 1.24.0\n", false, true, true},
        {"mutool 1.25.2 over two lines", "usage: mutool draw\nmutool version\n1.25.2\n", false, true, true},
        {"mutool pre-release", "mutool version 1.24.0-rc1\n", false, false, false},
        {"mutool without version text", "usage: mutool draw [options]\n", false, true, true},
        {"old mutool and convert", "mutool version 1.18.0\n", true, true, false},
        {"convert only", nullptr, true, true, false},
        {"nothing", nullptr, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeTools tools;
        const QString mutool = c.mutoolOutput ? tools.addPrinting(QStringLiteral("mutool"), QString::fromUtf8(c.mutoolOutput))
                                              : QString();
        const QString convert = c.withConvert ? tools.addPrinting(QStringLiteral("convert"), QStringLiteral("ImageMagick 6.9\n"))
                                              : QString();
        FileToPreviewService service(tools.lookup());
        if (!c.present) {
            EXPECT_EQ(hintOf(service), QStringLiteral("Use 'brew install mupdf-tools ffmpeg imagemagick' to install "
                                                      "MuPDF, ffmpeg and ImageMagick."));
            EXPECT_FALSE(service.present().has_value());
            continue;
        }
        EXPECT_TRUE(service.isPresent());
        EXPECT_EQ(service.path(), c.keepsMutool ? mutool : QString());
        EXPECT_EQ(service.convertPath(), convert);
        if (c.mutoolOutput) {
            // mutool is run exactly once to read its version.
            EXPECT_EQ(tools.calls(QStringLiteral("mutool")), 1);
        }
    }
}

// The thumbnail service applies the same rule and probes mutool once. Its instance() is a
// different object from the preview service's, so their kept answers stay apart.
TEST(ToolPresence, FileToThumbnailFollowsThePreviewRuleWithItsOwnCache) {
    FakeTools tools;
    tools.addPrinting(QStringLiteral("mutool"), QStringLiteral("mutool version 1.24.0\n"));
    FileToThumbnailService service(tools.lookup());
    EXPECT_TRUE(service.isPresent());
    EXPECT_TRUE(service.isPresent());
    EXPECT_EQ(tools.calls(QStringLiteral("mutool")), 1); // probed once
    EXPECT_NE(static_cast<FileToPreviewService*>(&FileToThumbnailService::instance()), &FileToPreviewService::instance());
}

// Only a full three-part number after the word "version" is judged against 1.24.0. Trailing words
// or a "+build" suffix do not matter. "1.24", or text without "version", is not judged and gives
// false.
TEST(ToolPresence, MutoolVersionReading) {
    EXPECT_TRUE(MutoolVersion::isTooOld(QStringLiteral("mutool version 1.23.10")));
    EXPECT_TRUE(MutoolVersion::isTooOld(QStringLiteral("x version 0.99.99 extra words")));
    EXPECT_FALSE(MutoolVersion::isTooOld(QStringLiteral("mutool version 1.24.0")));
    EXPECT_FALSE(MutoolVersion::isTooOld(QStringLiteral("mutool version 2.0.0+build5")));
    EXPECT_FALSE(MutoolVersion::isTooOld(QStringLiteral("mutool version 1.24"))); // unreadable: not judged
    EXPECT_FALSE(MutoolVersion::isTooOld(QStringLiteral("mutool 1.2.3")));
}

// The volume folder must exist and hold at least one entry, and a hidden file counts. A missing
// folder and an empty folder give the same hint. Once the check is true it is kept, even after the
// folder is removed.
TEST(ToolPresence, LumaroMountNeedsAnEntryInTheVolume) {
    FakeTools tools;
    LumaroMountService service(tools.lookup());
    const QString hint = QStringLiteral("Be sure to mount the Lumaro volume on local path: %1.").arg(service.folder());
    EXPECT_EQ(hintOf(service), hint); // missing
    ASSERT_TRUE(QDir().mkpath(service.folder()));
    EXPECT_EQ(hintOf(service), hint); // empty
    EXPECT_EQ(hintOf(service), hint);
    EXPECT_FALSE(service.present().has_value());

    writeText(QDir(service.folder()).filePath(QStringLiteral(".hidden")), QStringLiteral("x"));
    EXPECT_TRUE(service.isPresent());
    QDir(service.folder()).removeRecursively();
    EXPECT_TRUE(service.isPresent()); // kept

    // With an empty ToolLookup the folder is "/Volumes/media".
    EXPECT_EQ(LumaroMountService(ToolLookup{}).folder(), QStringLiteral("/Volumes/media"));
}
