/*
 * Tests LocalServices::require: which install hints it gathers for missing tools and how it joins
 * them, the crash service that throws once per thread, a process failure that ends the check, and
 * how LocalService values map to service instances. requireWith runs each check on a fresh thread,
 * because service instances and the current lookup are per thread there, and points that thread's
 * lookup at a FakeTools folder only.
 */
#include "pkg_local_services/src/local_services.h"

#include "fake_tools.h"
#include "pkg_local_services/src/exceptions/local_service_not_present_exception.h"
#include "pkg_local_services/src/exceptions/process_exception.h"
#include "pkg_local_services/src/services/crash_service.h"
#include "pkg_local_services/src/services/pdf_to_jpg_service.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

const QString kPoppler = QStringLiteral("Use 'brew install poppler' to install Poppler PDF utilities.");
const QString kLibreOffice = QStringLiteral("Use 'brew install --cask libreoffice' to install LibreOffice.");

// require() on a fresh thread whose services look only at the fake tools.
// Gives "" when it returned true, else the message it threw.
QString requireWith(const FakeTools& tools, const QList<LocalService>& services) {
    // message stays empty when require returns, so "" means success.
    QString message;
    runOnFreshThread([&] {
        // The lookup is set inside the new thread, as the current lookup is per thread.
        ToolLookup::setCurrent(tools.lookup());
        try {
            EXPECT_TRUE(LocalServices::require(services));
        } catch (const LocalServiceNotPresentException& e) {
            message = e.message();
            // An exception with an empty message is given a marker, so it cannot pass for success.
            if (message.isEmpty()) message = QStringLiteral("<empty message>");
        }
    });
    return message;
}

} // namespace

// The table pins the joining rule: two hints are separated by a blank line and have no final
// newline, while a single hint ends with one newline. A hint shared by two missing tools appears
// once, even when another hint comes between them. A missing brew alone gives no message.
TEST(LocalServices, GathersTheInstallHintsOfMissingTools) {
    struct Case {
        const char* name;
        QStringList installed;
        QList<LocalService> required;
        QString message;
    } cases[] = {
        {"empty list", {}, {}, {}},
        {"both missing", {}, {LocalService::pdfInfo, LocalService::spreadsheet},
         kPoppler + QStringLiteral("\n\n") + kLibreOffice},
        {"soffice missing", {QStringLiteral("pdfinfo")}, {LocalService::pdfInfo, LocalService::spreadsheet},
         kLibreOffice + QStringLiteral("\n")},
        {"all there", {QStringLiteral("pdfinfo"), QStringLiteral("soffice")},
         {LocalService::pdfInfo, LocalService::spreadsheet}, {}},
        {"same hint once", {}, {LocalService::pdfInfo, LocalService::pdfToText}, kPoppler + QStringLiteral("\n")},
        {"same hint apart", {}, {LocalService::pdfInfo, LocalService::spreadsheet, LocalService::pdfCustomColors},
         kPoppler + QStringLiteral("\n\n") + kLibreOffice},
        {"homebrew missing", {}, {LocalService::brew}, {}},
        {"uname missing", {}, {LocalService::cpuArchitecture}, QStringLiteral("Use 'brew install uname' to install.\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeTools tools;
        // Each installed tool is a fake that prints nothing and exits 0, which is enough to count
        // as present.
        for (const QString& tool : c.installed) tools.addPrinting(tool, {});
        EXPECT_EQ(requireWith(tools, c.required), c.message);
    }
}

TEST(LocalServices, MultiLineHintsKeepEachLineOnce) {
    FakeTools tools;
    // Both hints start with an address line; the second "Use ..." line differs.
    const QString message =
        requireWith(tools, {LocalService::exif, LocalService::removeBackground, LocalService::sqlQuery});
    // Three hints, the last without a final newline; inside a hint, its lines stay in order.
    EXPECT_EQ(message, QStringLiteral("https://exiftool.org\n"
                                      "Use 'brew install exiftool' to install Exiftool.\n"
                                      "\n"
                                      "https://github.com/danielgatis/rembg\n"
                                      "Use 'pip install rembg[cli]' to install rembg,\n"
                                      "or 'pip install rembg[gpu,cli]' to install rembg with CUDA support.\n"
                                      "Go to 'https://www.mono-project.com' and follow the directions to install "
                                      "the Mono .NET framework."));
}

TEST(LocalServices, CrashThrowsOnlyTheFirstTimeOnEachThread) {
    FakeTools tools;
    // Two threads show that the crash state starts over on each fresh thread.
    for (int thread = 0; thread < 2; ++thread) {
        runOnFreshThread([&] {
            try {
                LocalServices::require({LocalService::crash});
                ADD_FAILURE() << "the first check must throw";
            } catch (const LocalServiceNotPresentException& e) {
                EXPECT_TRUE(e.message().startsWith(
                    QStringLiteral("Crash service should always throw the first time.\nLook here: http")));
                EXPECT_TRUE(e.message().endsWith(QLatin1Char('\n')));
                // Exactly two newlines: one after the first sentence and one at the end.
                EXPECT_EQ(e.message().count(QLatin1Char('\n')), 2);
            }
            // The second check on the same thread returns true, and present() then holds false
            // rather than staying unset.
            EXPECT_TRUE(LocalServices::require({LocalService::crash}));
            EXPECT_EQ(CrashService::instance().present(), std::optional<bool>(false));
        });
    }
}

TEST(LocalServices, OtherFailuresEndTheCheckAndDropTheHints) {
    FakeTools tools;
    // `convert` is found, but its version probe cannot be started.
    const QString convert = QDir(tools.folder()).filePath(QStringLiteral("convert"));
    // The shebang names an interpreter that does not exist, so starting convert fails.
    writeText(convert, QStringLiteral("#!/nonexistent/interpreter\n"));
    QFile::setPermissions(convert, QFile::permissions(convert) | QFile::ExeOwner);
    // The ProcessException gets out instead of a not-present message with the hints gathered for
    // pdfInfo and spreadsheet.
    EXPECT_THROW(runOnFreshThread([&] {
                     ToolLookup::setCurrent(tools.lookup());
                     LocalServices::require({LocalService::pdfInfo, LocalService::pdfToJpg, LocalService::spreadsheet});
                 }),
                 ProcessException);
}

TEST(LocalServices, ValuesMapToTheirServicesPerThread) {
    EXPECT_EQ(LocalServiceInfo::values().size(), 20);
    // Index 11 fixes the order of values().
    EXPECT_EQ(LocalServiceInfo::values()[11], LocalService::pdfInfo);
    EXPECT_EQ(LocalServiceInfo::toString(LocalService::pdfInfo), QStringLiteral("LocalService.pdfInfo"));
    EXPECT_EQ(LocalServiceInfo::toString(LocalService::xmlValidator), QStringLiteral("LocalService.xmlValidator"));
    EXPECT_EQ(LocalServiceInfo::toString(LocalService::brew), QStringLiteral("LocalService.brew"));

    // pdfToJpg and pdfToPng share one instance, so 20 values give 19 distinct instances.
    EXPECT_EQ(&localServiceInstance(LocalService::pdfToJpg), &localServiceInstance(LocalService::pdfToPng));
    EXPECT_EQ(&localServiceInstance(LocalService::pdfToJpg), &PdfToJpgService::instance());
    EXPECT_NE(&localServiceInstance(LocalService::fileToPreview), &localServiceInstance(LocalService::fileToThumbnail));
    QSet<AbstractService*> distinct;
    for (const LocalService value : LocalServiceInfo::values()) distinct.insert(&localServiceInstance(value));
    EXPECT_EQ(distinct.size(), 19);
}
