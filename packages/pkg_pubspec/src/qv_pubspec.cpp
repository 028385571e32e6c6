/*
 * Reads a pubspec-style YAML manifest into a QVPubspec, writes it back as YAML, and derives the
 * names of installer files. PubspecParse reads the root map one known key at a time and records
 * each key it handles. The root's other text keys are kept in unparsed, and toJson appends them
 * after the known fields. Parsing throws nothing: any failure is printed with the directory, and
 * the document keeps the fields that were filled before it. toString runs the YAML writer and then
 * removes the quotes a value does not need, except inside literal blocks. getInstallerFile throws
 * when a field it needs is unset.
 */
#include "pkg_pubspec/src/qv_pubspec.h"

#include "pkg_core/src/exceptions/not_implemented_exception.h"
#include "pkg_core/src/extensions/string_extension.h"
#include "pkg_pubspec/src/semver/version_constraint.h"
#include "pkg_pubspec/src/vo/git_dependency.h"
#include "pkg_pubspec/src/vo/hosted_dependency.h"
#include "pkg_pubspec/src/vo/path_dependency.h"
#include "pkg_pubspec/src/vo/sdk_dependency.h"
#include "pkg_pubspec/src/yaml/yaml_exception.h"
#include "pkg_pubspec/src/yaml/yaml_reader.h"
#include "pkg_pubspec/src/yaml/yaml_writer.h"

#include <QRegularExpression>
#include <QStringList>
#include <iostream>

namespace {

// ---- reading rules -------------------------------------------------------

[[noreturn]] void refuse() { throw NotImplementedException(); }

// The message gives the expected kind, the key and the found kind, with at most 80 characters of
// the value's text form.
[[noreturn]] void mismatch(const YamlValue& value, const QString& wanted, const QString& where) {
    throw YamlTypeError(QStringLiteral("expected %1 for \"%2\", found %3 '%4'")
                            .arg(wanted, where, value.kindName(), value.textForm().left(80)));
}

// Null gives an empty optional, a text gives itself, and any other kind throws.
std::optional<QString> textOrNull(const YamlValue& value, const QString& where) {
    if (value.isNull()) return std::nullopt;
    if (!value.isText()) mismatch(value, QStringLiteral("text or null"), where);
    return value.asText();
}

// Unlike textOrNull, null is an error here as well.
QString text(const YamlValue& value, const QString& where) {
    if (!value.isText()) mismatch(value, QStringLiteral("text"), where);
    return value.asText();
}

// True only for a value whose text is exactly "true" (not "yes", not null).
bool flag(const YamlValue& value) { return value.textForm() == QLatin1String("true"); }

// Items for which isText is false are dropped without an error.
QStringList textItems(const YamlList& list) {
    QStringList out;
    for (const YamlValue& item : list)
        if (item.isText()) out << item.asText();
    return out;
}

// Texts that UriReference::tryParse rejects are dropped as well.
std::vector<UriReference> addressItems(const YamlList& list) {
    std::vector<UriReference> out;
    for (const QString& item : textItems(list))
        if (auto address = UriReference::tryParse(item)) out.push_back(std::move(*address));
    return out;
}

// A value of the wrong shape throws NotImplementedException.
const YamlList& listOrRefuse(const YamlValue& value) {
    if (!value.isList()) refuse();
    return value.asList();
}

const YamlMap& mapOrRefuse(const YamlValue& value) {
    if (!value.isMap()) refuse();
    return value.asMap();
}

// ---- the parser ----------------------------------------------------------

class PubspecParse {
public:
    // Keeps a reference to the document; every parse step writes into it.
    explicit PubspecParse(QVPubspec& document) : document(document) {}

    QVPubspec& parse(const QString& source) {
        try {
            const YamlValue root = YamlReader::load(source);
            // A root that is not a map leaves the document untouched, and nothing is reported.
            if (!root.isMap()) return document;
            read(root.asMap());
        } catch (const QVException& e) {
            report(e.message());
        } catch (const std::exception& e) {
            report(QString::fromLocal8Bit(e.what()));
        } catch (...) {
            report(QStringLiteral("Unknown error"));
        }
        return document;
    }

private:
    void report(const QString& failure) {
        std::cerr << document.directory.toStdString() << '\n' << failure.toStdString() << std::endl;
    }

    // Each step reads one key into its field. Afterwards, every text key that no step marked as
    // handled is copied into unparsed, so toJson can write it back.
    void read(const YamlMap& root) {
        QStringList handled;
        parseName(root, handled);
        parseVersion(root, handled);
        parseDescription(root, handled);
        parseEnvironment(root, handled);
        parseAddress(root, handled, document.publish_to);
        parseAddress(root, handled, document.homepage);
        parseAddress(root, handled, document.repository);
        parseAddress(root, handled, document.issue_tracker);
        parseAddress(root, handled, document.documentation);
        parseAddressList(root, handled, document.funding);
        parseDependencies(root, handled, document.dependencies);
        parseDependencies(root, handled, document.dev_dependencies);
        parseDependencies(root, handled, document.dependency_overrides);
        parseExecutables(root, handled);
        parsePlatforms(root, handled);
        parseAddressList(root, handled, document.false_secrets);
        parseScreenshots(root, handled);
        parseTextList(root, handled, document.topics);
        parseTextList(root, handled, document.ignored_advisories);
        parseTextList(root, handled, document.qv_package_authors);
        parseStatus(root, handled);
        parseToolkit(root, handled);
        parseTextList(root, handled, document.qv_formatting);
        parseMsixConfig(root, handled);
        parseDependencies(root, handled, document.qv_dependencies);
        parseDependencies(root, handled, document.qv_dev_dependencies);
        parseDependencies(root, handled, document.qv_dependency_overrides);
        parseTextList(root, handled, document.qv_after_analyze);
        parseTextList(root, handled, document.qv_after_generate);
        parseTextList(root, handled, document.qv_after_make);
        parseTextList(root, handled, document.qv_before_analyze);
        parseTextList(root, handled, document.qv_before_generate);
        parseTextList(root, handled, document.qv_before_make);

        YamlMap unparsed;
        // Keys that are not texts are neither handled nor kept.
        for (const auto& [key, value] : root)
            if (key.isText() && !handled.contains(key.asText())) unparsed.set(key, value);
        document.unparsed = std::move(unparsed);
    }

    // Runs read on the key's value when the root map has the key, then
    // counts the key as handled.
    template <typename Read>
    static void readKey(const YamlMap& root, QStringList& handled, const QString& key, Read read) {
        // An absent key leaves the field unchanged and is not marked. A read that throws also
        // leaves its key unmarked, but the throw ends parse anyway.
        const YamlValue* value = root.find(key);
        if (!value) return;
        read(*value);
        handled << key;
    }

    void parseText(const YamlMap& root, QStringList& handled, KeyValue<QString>& holder) {
        // A null value unsets the field, and a value of any kind other than text or null throws.
        readKey(root, handled, holder.key, [&](const YamlValue& value) { holder.value = textOrNull(value, holder.key); });
    }

    void parseName(const YamlMap& root, QStringList& handled) { parseText(root, handled, document.name); }
    void parseDescription(const YamlMap& root, QStringList& handled) { parseText(root, handled, document.description); }
    void parseStatus(const YamlMap& root, QStringList& handled) { parseText(root, handled, document.qv_status); }

    // An absent or empty version is 0.0.0.
    void parseVersion(const YamlMap& root, QStringList& handled) {
        // The version key is always marked as handled: an absent key or "version: ~" both give
        // 0.0.0.
        QString versionText = QStringLiteral("0.0.0");
        if (const YamlValue* value = root.find(document.version.key))
            versionText = textOrNull(*value, document.version.key).value_or(versionText);
        document.version.value = Version::parse(versionText);
        handled << document.version.key;
    }

    void parseEnvironment(const YamlMap& root, QStringList& handled) {
        Environment& holder = document.environment;
        readKey(root, handled, holder.key, [&](const YamlValue& value) {
            const YamlMap& section = mapOrRefuse(value);
            for (KeyValue<VersionConstraint>* entry : {&holder.sdk, &holder.toolkit}) {
                // Only a constraint that is not null is parsed, and it must be a text, so sdk and
                // toolkit can each be set on its own.
                const YamlValue constraint = section.value(entry->key);
                if (!constraint.isNull()) entry->value = VersionConstraint::parse(text(constraint, entry->key));
            }
        });
    }

    // Null counts as the empty text; a text that is no address leaves the value unset.
    void parseAddress(const YamlMap& root, QStringList& handled, KeyValue<UriReference>& holder) {
        readKey(root, handled, holder.key, [&](const YamlValue& value) {
            // Null is parsed as the empty text, and whatever tryParse returns, even nothing,
            // replaces the earlier value.
            holder.value = UriReference::tryParse(textOrNull(value, holder.key).value_or(QString()));
        });
    }

    void parseAddressList(const YamlMap& root, QStringList& handled, KeyList<UriReference>& holder) {
        readKey(root, handled, holder.key,
                [&](const YamlValue& value) { holder.value = addressItems(listOrRefuse(value)); });
    }

    void parseTextList(const YamlMap& root, QStringList& handled, KeyList<QString>& holder) {
        readKey(root, handled, holder.key, [&](const YamlValue& value) {
            const QStringList items = textItems(listOrRefuse(value));
            // Copies the QStringList into the vector type that the field holds.
            holder.value = std::vector<QString>(items.begin(), items.end());
        });
    }

    void parseExecutables(const YamlMap& root, QStringList& handled) {
        Executables& holder = document.executables;
        readKey(root, handled, holder.key, [&](const YamlValue& value) {
            std::vector<Executable> items;
            // Each executable is named by its key, and a null script leaves its value unset.
            // Errors quote the executable's name rather than "executables".
            auto add = [&](const QString& name, const YamlValue& script) {
                items.emplace_back(name);
                items.back().value = textOrNull(script, name);
            };
            // In list form only map items count, and each one gives just its first pair: "- foo:
            // bin/foo" becomes foo. An empty map item throws.
            if (value.isList()) {
                for (const YamlValue& item : value.asList()) {
                    if (!item.isMap()) continue;
                    if (item.asMap().isEmpty())
                        throw QVException(QStringLiteral("Bad state: an entry of \"executables\" has no name"));
                    const auto& [name, script] = *item.asMap().begin();
                    add(text(name, holder.key), script);
                }
            } else if (value.isMap()) {
                // In map form, names that are not texts are skipped.
                for (const auto& [name, script] : value.asMap())
                    if (name.isText()) add(name.asText(), script);
            } else {
                refuse();
            }
            holder.value = std::move(items);
        });
    }

    // Only the names count; the values of a map are ignored.
    void parsePlatforms(const YamlMap& root, QStringList& handled) {
        Platforms& holder = document.platforms;
        readKey(root, handled, holder.key, [&](const YamlValue& value) {
            std::vector<TargetPlatform> items;
            if (value.isMap()) {
                // In map form, a value such as "linux: ~" is read only for its name, linux.
                for (const auto& [name, ignored] : value.asMap())
                    if (name.isText()) items.emplace_back(name.asText());
            } else if (value.isList()) {
                for (const QString& name : textItems(value.asList())) items.emplace_back(name);
            } else {
                refuse();
            }
            holder.value = std::move(items);
        });
    }

    void parseScreenshots(const YamlMap& root, QStringList& handled) {
        Screenshots& holder = document.screenshots;
        readKey(root, handled, holder.key, [&](const YamlValue& value) {
            std::vector<Screenshot> items;
            // Items that are not maps are skipped. In each item the path must be a text and the
            // description may be null; errors quote the "screenshots" key.
            for (const YamlValue& item : listOrRefuse(value)) {
                if (!item.isMap()) continue;
                const YamlMap& fields = item.asMap();
                Screenshot& screenshot = items.emplace_back();
                screenshot.description.value = textOrNull(fields.value(screenshot.description.key), holder.key);
                screenshot.path.value = UriReference::tryParse(text(fields.value(screenshot.path.key), holder.key));
            }
            holder.value = std::move(items);
        });
    }

    void parseToolkit(const YamlMap& root, QStringList& handled) {
        ToolkitSection& holder = document.toolkit;
        readKey(root, handled, holder.key, [&](const YamlValue& value) {
            // A null section leaves every field unset, yet the key is still marked as handled.
            if (value.isNull()) return;
            const YamlMap& section = mapOrRefuse(value);
            for (KeyValue<bool>* entry : {&holder.uses_material_design, &holder.generate})
                if (const YamlValue* v = section.find(entry->key)) entry->value = flag(*v);
            if (const YamlValue* assets = section.find(holder.assets.key))
                holder.assets.value = addressItems(listOrRefuse(*assets));
            if (const YamlValue* fonts = section.find(holder.fonts.key)) {
                std::vector<FontFamily> families;
                // Every item must be a map or the reading is refused. Families without a name key
                // are left out.
                for (const YamlValue& item : listOrRefuse(*fonts))
                    if (auto family = fontFamily(item)) families.push_back(std::move(*family));
                holder.fonts.value = std::move(families);
            }
        });
    }

    // Returns nothing when the family key is absent. A family without a fonts key is still
    // returned, with its font list unset.
    static std::optional<FontFamily> fontFamily(const YamlValue& item) {
        const YamlMap& entry = mapOrRefuse(item);
        FontFamily family;
        const YamlValue* name = entry.find(family.family.key);
        if (!name) return std::nullopt;
        family.family.value = textOrNull(*name, family.family.key);
        if (const YamlValue* fonts = entry.find(family.fonts.key)) {
            std::vector<FontAsset> assets;
            for (const YamlValue& font : listOrRefuse(*fonts)) {
                if (!font.isMap()) continue;
                const YamlMap& fields = font.asMap();
                FontAsset asset;
                asset.asset.value =
                    UriReference::tryParse(textOrNull(fields.value(asset.asset.key), asset.asset.key).value_or(QString()));
                // Style and weight keep the text form of any value that is not null, so a number
                // such as 700 is kept as text.
                for (KeyValue<QString>* holder : {&asset.style, &asset.weight}) {
                    const YamlValue v = fields.value(holder->key);
                    if (!v.isNull()) holder->value = v.textForm();
                }
                assets.push_back(std::move(asset));
            }
            family.fonts.value = std::move(assets);
        }
        return family;
    }

    void parseMsixConfig(const YamlMap& root, QStringList& handled) {
        MsixConfig& holder = document.msix_config;
        readKey(root, handled, holder.key, [&](const YamlValue& value) {
            const YamlMap& section = mapOrRefuse(value);
            // textEntries yields pointers to the text members of MsixConfig, and holder.*entry
            // selects one of them in this section.
            for (auto entry : MsixConfig::textEntries()) {
                KeyValue<QString>& field = holder.*entry;
                if (const YamlValue* v = section.find(field.key)) field.value = textOrNull(*v, field.key);
            }
            if (const YamlValue* v = section.find(holder.install_certificate.key))
                holder.install_certificate.value = flag(*v);
        });
    }

    // The kind of each entry: "hosted" first, then "path" (unless beside a
    // "url"), "sdk", "git", and a bare "url" as git. A section without
    // entries stays unset.
    void parseDependencies(const YamlMap& root, QStringList& handled, DependencyList& list) {
        readKey(root, handled, list.key, [&](const YamlValue& value) {
            // A null section stays unset but still counts as handled.
            if (value.isNull()) return;
            std::vector<std::unique_ptr<Dependency>> entries;
            for (const auto& [nameValue, entry] : mapOrRefuse(value)) {
                const QString name = text(nameValue, list.key);
                // An entry written as "foo:" with no value is dropped. Its name is still checked
                // first, so a name that is not a text throws.
                if (entry.isNull()) continue;
                entries.push_back(dependency(name, entry));
            }
            // Leaving the section unset when it had no entries keeps the unset and empty cases the
            // same.
            if (!entries.empty()) list.value = std::move(entries);
        });
    }

    static std::unique_ptr<Dependency> dependency(const QString& name, const YamlValue& entry) {
        // A plain text entry is a hosted dependency whose text is the constraint: "http: ^1.0.0".
        if (entry.isText()) {
            auto hosted = std::make_unique<HostedDependency>(name);
            hosted->value = VersionConstraint::parse(entry.asText());
            return hosted;
        }
        if (!entry.isMap()) refuse();
        const YamlMap& v = entry.asMap();
        // Hosted is checked first, so an entry that also has path or git is still hosted.
        if (const YamlValue* h = v.find(QStringLiteral("hosted"))) {
            auto hosted = std::make_unique<HostedDependency>(name);
            QString constraint;
            // In map form, "url" must be a text. The version inside hosted wins over the entry's
            // own version, and one of the two must be a text or the reading throws.
            if (h->isMap()) {
                hosted->hosted.value = addressOf(h->asMap(), name);
                const YamlValue inner = h->asMap().value(QStringLiteral("version"));
                constraint = text(inner.isNull() ? v.value(QStringLiteral("version")) : inner, name);
            } else if (h->isText()) {
                hosted->hosted.value = UriReference::tryParse(h->asText());
                constraint = text(v.value(QStringLiteral("version")), name);
            } else {
                refuse();
            }
            hosted->value = VersionConstraint::parse(constraint);
            return hosted;
        }
        // A path beside a url is not a path dependency; the entry falls through to the sdk, git
        // and url checks.
        if (v.contains(QStringLiteral("path")) && !v.contains(QStringLiteral("url"))) {
            auto path = std::make_unique<PathDependency>(name);
            path->value = UriReference::tryParse(text(v.value(QStringLiteral("path")), name));
            return path;
        }
        if (const YamlValue* sdkName = v.find(QStringLiteral("sdk"))) {
            auto sdk = std::make_unique<SdkDependency>(name);
            sdk->value = textOrNull(*sdkName, name);
            return sdk;
        }
        if (const YamlValue* g = v.find(QStringLiteral("git"))) {
            // With a git map, url, ref and path all come from that map. With git as a text, ref
            // and path come from the entry itself.
            if (g->isMap()) return git(name, addressOf(g->asMap(), name), g->asMap());
            if (g->isText()) return git(name, UriReference::tryParse(g->asText()), v);
            refuse();
        }
        // A bare url with no git key is read as git, and its ref and path come from the same
        // entry.
        if (v.contains(QStringLiteral("url"))) return git(name, addressOf(v, name), v);
        // An entry matching none of the kinds is refused.
        refuse();
    }

    // The lenient address of a map's "url", which must be a text.
    static std::optional<UriReference> addressOf(const YamlMap& fields, const QString& name) {
        // A url that is null or not a text throws, while a text that tryParse rejects just gives
        // an empty address.
        return UriReference::tryParse(text(fields.value(QStringLiteral("url")), name));
    }

    // A git entry; "ref" and "path" come from fields.
    static std::unique_ptr<GitDependency> git(const QString& name, std::optional<UriReference> url,
                                              const YamlMap& fields) {
        auto dependency = std::make_unique<GitDependency>(name);
        dependency->value = std::move(url);
        dependency->ref.value = textOrNull(fields.value(dependency->ref.key), name);
        dependency->path.value = textOrNull(fields.value(dependency->path.key), name);
        return dependency;
    }

    QVPubspec& document;
};

// ---- writing -------------------------------------------------------------

QString trimmedRight(const QString& line) {
    // Only trailing whitespace is removed; the indentation stays.
    qsizetype end = line.size();
    while (end > 0 && line[end - 1].isSpace()) --end;
    return line.left(end);
}

// Removes the quotes around a one-line value again, unless the value starts
// with ">" (a lower-bound constraint) or holds a quote character. Only a
// value quoted as a whole counts: the quotes open right after the
// indentation, a "- " or a "key: ", and close at the end of the line. Quotes
// that are needed to read the line back at all (": ", " #", escapes, blanks
// at the ends) stay; so values lose only the quotes that kept them texts.
QString unquote(const QString& line) {
    // Allows spaces, then any number of "- ", then an optional key without quote characters that
    // ends in ": ".
    static const QRegularExpression valueStart(QStringLiteral("^ *(- )*([^\"']*: )?$"));
    const QString t = trimmedRight(line);
    // Only a line whose last visible character is a quote can change, and that character sets
    // which quote is sought.
    if (!t.endsWith(u'"') && !t.endsWith(u'\'')) return line;
    const QChar q = t.back();
    const qsizetype first = t.indexOf(q);
    const QString rest = t.mid(first + 1);
    const qsizetype next = rest.indexOf(q);
    // The value runs from the first quote of that kind to the next one, or to the end when no
    // second quote follows.
    const QString v = next < 0 ? rest : rest.left(next);
    if (v.startsWith(u'>') || v.contains(u'"') || v.contains(u'\'')) return line;
    const QString p = t.left(first);
    // The closing quote must be the last character. Example: in `  name: "foo"` the first quote is
    // at index 8 and the next follows 3 characters later, at 12 = 13 - 1. The prefix "  name: "
    // matches, so the result is "  name: foo", with trailing blanks dropped.
    if (next < 0 || first + 1 + next != t.size() - 1 || !valueStart.match(p).hasMatch()) return line;
    if (!v.isEmpty() && (!YamlWriter::isPlainSafe(v) || v.contains(u'\\'))) return line;
    return p + v;
}

// Thrown by getInstallerFile when a field it needs is unset.
[[noreturn]] void missing(const QString& what) {
    throw QVException(QStringLiteral("Missing value: the manifest has no %1").arg(what));
}

} // namespace

QVPubspec::QVPubspec(QString directory) : directory(std::move(directory)) {}

QVPubspec QVPubspec::fromString(const QString& text) {
    // Uses "." as the directory named in failure reports. Since parse throws nothing, the result
    // may be only partly filled.
    QVPubspec document(QStringLiteral("."));
    PubspecParse(document).parse(text);
    return document;
}

// The output order is fixed here and differs from the reading order. The unparsed keys come last
// and are not among the keys handled above.
YamlMap QVPubspec::toJson() const {
    YamlMap map;
    name.toJson(map);
    version.toJson(map);
    description.toJson(map);
    publish_to.toJson(map);
    homepage.toJson(map);
    repository.toJson(map);
    issue_tracker.toJson(map);
    documentation.toJson(map);
    funding.toJson(map);
    environment.toJson(map);
    executables.toJson(map);
    platforms.toJson(map);
    false_secrets.toJson(map);
    screenshots.toJson(map);
    topics.toJson(map);
    ignored_advisories.toJson(map);
    dependencies.toJson(map);
    dev_dependencies.toJson(map);
    dependency_overrides.toJson(map);
    toolkit.toJson(map);
    msix_config.toJson(map);
    qv_dependencies.toJson(map);
    qv_dev_dependencies.toJson(map);
    qv_dependency_overrides.toJson(map);
    qv_package_authors.toJson(map);
    qv_status.toJson(map);
    qv_formatting.toJson(map);
    qv_after_analyze.toJson(map);
    qv_after_generate.toJson(map);
    qv_after_make.toJson(map);
    qv_before_analyze.toJson(map);
    qv_before_generate.toJson(map);
    qv_before_make.toJson(map);
    for (const auto& [key, value] : unparsed) map.set(key, value);
    return map;
}

QString QVPubspec::toString() const {
    // The writer's output is split into lines so that each line can be unquoted on its own.
    QStringList lines = YamlWriter::write(YamlValue(toJson())).split(u'\n');
    // A literal block's body is text, not YAML: it is left as written.
    static const QRegularExpression blockHeader(QStringLiteral("(^|[ ])\\|[-+]?$"));
    qsizetype blockIndent = -1; // the header's indentation while inside a block body
    for (QString& line : lines) {
        // Counts the leading blanks as the length minus the trimmed length minus the trailing
        // blanks: "  a: b  " gives 8 - 4 - 2 = 2.
        const qsizetype indent = line.size() - line.trimmed().size() - (line.size() - trimmedRight(line).size());
        // Inside a block, blank lines and lines indented deeper than the header stay as written,
        // and the first line indented no deeper than the header ends the block.
        if (blockIndent >= 0 && (line.trimmed().isEmpty() || indent > blockIndent)) continue;
        blockIndent = -1;
        line = unquote(line);
        // The header line itself ends in a bar rather than a quote, so unquote left it unchanged
        // before its indentation is recorded.
        if (blockHeader.match(line).hasMatch()) blockIndent = indent;
    }
    return lines.join(u'\n');
}

QString QVPubspec::getInstallerFile(InstallerType type) const {
    // Every installer name contains the version, so the version is checked before anything else.
    if (!version.value) missing(QStringLiteral("version"));
    const QString& versionText = version.value->toString();
    // Both disk image kinds are named from the description without its trailing "." and pick the
    // suffix with isArm64, not with the type. "My App." and 1.2.3 on a machine that is not arm64
    // give "My App Installer-1.2.3.dmg".
    if (type == InstallerType::dmg || type == InstallerType::dmg64) {
        if (!description.value) missing(QStringLiteral("description"));
        const QString title = StringExtension::removeTrailing(*description.value, QStringLiteral("."));
        const QString installer = InstallerTypeInfo::isArm64() ? QStringLiteral(" Installer (arm64)-")
                                                               : QStringLiteral(" Installer-");
        return title + installer + versionText + QStringLiteral(".dmg");
    }
    if (!name.value) missing(QStringLiteral("name"));
    const QString& packageName = *name.value;
    // Only apk and deb use the dashed name. For my_app 1.2.3: "my-app_1.2.3.apk",
    // "my-app_1.2.3_all.deb" and "my_app-1.2.3.exe".
    QString dashed = packageName;
    dashed.replace(u'_', u'-');
    switch (type) {
    case InstallerType::apk: return dashed + u'_' + versionText + QStringLiteral(".apk");
    case InstallerType::deb: return dashed + u'_' + versionText + QStringLiteral("_all.deb");
    case InstallerType::exe: return packageName + u'-' + versionText + QStringLiteral(".exe");
    case InstallerType::msix: {
        const Version& v = *version.value;
        // Only major, minor and patch are used, with a fourth part of 0: 1.2.3 gives
        // "my_app-1.2.3.0.msix".
        return packageName + u'-' + QStringLiteral("%1.%2.%3.0.msix").arg(v.major()).arg(v.minor()).arg(v.patch());
    }
    case InstallerType::dmg:
    case InstallerType::dmg64:
    case InstallerType::zip: break;
    }
    // The zip name and the fallback after the switch: "my_app_1.2.3.zip".
    return packageName + u'_' + versionText + QStringLiteral(".zip");
}
